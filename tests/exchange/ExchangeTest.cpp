// The exchange files: XLIFF and PO written (XLIFF valid against the OASIS 1.2 strict schema) and read back,
// read by their content in any of the encodings, the forms other tools write, and the readers' refusals,
// each at its line.
#include "exchange/Exchange.h"
#include "TestFiles.h"
#include "XliffSchema.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvale {
namespace {

using test::IsValidXliff;

// The three units cover the states that the writers treat differently: no entry at all, a
// translation in need of review, and an entry that exists but is empty. The tests quote exact
// pieces of the text written from them, so a change here has to be followed there.
TTransferFile Sample()
{
    TTransferFile file;
    file.Original = "german.lng";
    file.ReferenceFile = "english.lng";
    file.SourceLanguage = "en-US";
    file.TargetLanguage = "de-DE";
    TTransferUnit missing;
    missing.Key = {1, 0, 4};
    // This text holds what one format or the other must escape: quotes, &, < and > for XML;
    // quotes, backslash and tab for PO. The %d is what makes the PO writer add the c-format flag.
    missing.Source = "Save \"&As\" <now> \\ %d\ttab";
    missing.Note = "Missing in german.lng.";
    missing.ReferenceLine = 12;
    // nullopt records that the target file had no entry. It is written as "none" in the base
    // record.
    missing.Base = BaseRecordOf(missing.Key, std::nullopt);
    TTransferUnit outdated;
    outdated.Key = {3, 2, 1};
    outdated.Kind = TItemKind::Outdated;
    // Cyrillic letters take two bytes in UTF-8 and the emoji four. The emoji lies outside the
    // first plane, so the UTF-16 tests also meet a surrogate pair.
    outdated.Source = "\xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80";
    // The blanks on both sides belong to the translation, and a reader that trimmed the target
    // would lose them.
    outdated.Target = "  \xE4\xB8\xAD  ";
    outdated.OldSource = "Old";
    outdated.Unfinished = true;
    outdated.Note = "The English changed.";
    outdated.ReferenceLine = 40;
    // The base is the value as it stood in the .lng file, kept apart from Target. It has the
    // leading blanks but not the trailing ones, so a reader that mixed up the two would be
    // noticed.
    outdated.Base = BaseRecordOf(outdated.Key, TLngValue{0, u"  \u4E2D"});
    TTransferUnit blank;  // a suspicious item whose translation is empty
    blank.Key = {3, 2, 2};
    blank.Kind = TItemKind::Suspicious;
    blank.Source = "Blank";
    blank.Unfinished = true;
    blank.Note = "blank: the translation is empty";
    blank.ReferenceLine = 41;
    // An entry with an empty text differs from no entry: the base here is a value of type 0 with
    // no characters, not nullopt.
    blank.Base = BaseRecordOf(blank.Key, TLngValue{0, u""});
    file.Units = {missing, outdated, blank};
    return file;
}

// Kind, Note and OldSource are not compared, so a loss there has to be caught by the checks on the
// written text. The function returns void because ASSERT_EQ needs that, and a failed ASSERT_EQ
// leaves only this function, not the test that called it.
void ExpectSameUnits(const TTransferFile& read, const TTransferFile& written)
{
    EXPECT_EQ(read.TargetLanguage, written.TargetLanguage);
    ASSERT_EQ(read.Units.size(), written.Units.size());
    for (size_t k = 0; k < read.Units.size(); ++k) {
        EXPECT_EQ(read.Units[k].Key, written.Units[k].Key);
        EXPECT_EQ(read.Units[k].Source, written.Units[k].Source);
        EXPECT_EQ(read.Units[k].Target, written.Units[k].Target);
        // An empty target counts as unfinished whatever the flag says. The blank unit of Sample is
        // Unfinished, but PO writes it without the fuzzy mark, so the flag alone need not survive
        // the trip.
        EXPECT_EQ(read.Units[k].Unfinished || read.Units[k].Target.empty(),
                  written.Units[k].Unfinished || written.Units[k].Target.empty());
        EXPECT_EQ(read.Units[k].Base, written.Units[k].Base);
        EXPECT_EQ(read.Units[k].ReferenceLine, written.Units[k].ReferenceLine);
    }
}

// The other tests rely on IsValidXliff, and a check that accepted everything would make them pass
// for nothing. This one shows that it can say no, and that the only difference is the names put
// in.
TEST(XliffSchema, TellsAnInvalidFileFromAValidOne)
{
    if (test::XliffSchema().empty())
        GTEST_SKIP() << "xmllint or the XLIFF 1.2 schema is missing (tools/common.sh: install_xliff_schema)";
    // Two context groups of one name in one <file>, as an earlier export wrote them.
    std::string text = WriteXliff(Sample(), "1.1.0");
    // "<context-group " is 15 characters long, so the name goes in right after the blank, before
    // the attributes that are there. The step ++at moves past the match, or find would return the
    // same place forever.
    for (size_t at = 0; (at = text.find("<context-group ", at)) != std::string::npos; ++at)
        text.insert(at + 15, "name=\"location\" ");
    EXPECT_FALSE(IsValidXliff(text));
    EXPECT_TRUE(IsValidXliff(WriteXliff(Sample(), "1.1.0")));
}

TEST(ExchangeTest, XliffReadsBackWhatItWrote)
{
    const TTransferFile file = Sample();
    const std::string text = WriteXliff(file, "1.1.0");
    EXPECT_TRUE(IsValidXliff(text));
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\"")) << text;
    // The key is written as both id and resname. A reader that finds two different keys there
    // refuses the unit, as a case further down shows.
    EXPECT_NE(text.find("<trans-unit id=\"0001-0000-0004\" resname=\"0001-0000-0004\" xml:space=\"preserve\">"),
              std::string::npos);
    // An outdated translation keeps its text but is marked for review, while an empty one is
    // written as new with no text. The reader gets Unfinished back from such states.
    EXPECT_NE(text.find("<target state=\"needs-review-translation\">"), std::string::npos);
    EXPECT_NE(text.find("<target state=\"new\" />"), std::string::npos);
    // The base record travels as the last line of the developer note, so it survives in tools that
    // keep notes but know nothing of it.
    EXPECT_NE(text.find("<note from=\"developer\">Missing in german.lng.\n[quorvale-base 0001-0000-0004 none]</note>"),
              std::string::npos)
        << text;
    // This one call serves both formats. It tells them apart by the content, and the name is there
    // for messages.
    const TTransferFile read = ReadExchangeFile(text, "x.xlf");
    EXPECT_EQ(read.Original, "german.lng");
    EXPECT_EQ(read.SourceLanguage, "en-US");
    ExpectSameUnits(read, file);
    // The lines where the units stand, from one pass over the file.
    EXPECT_EQ(read.Units[0].Line, 8u);
    EXPECT_EQ(read.Units[1].Line, 18u);
}

TEST(ExchangeTest, PoReadsBackWhatItWrote)
{
    const TTransferFile file = Sample();
    const std::string text = WritePo(file, "1.1.0");
    // PO writes the language with an underscore, de_DE, and reading turns it back into the de-DE
    // that ExpectSameUnits compares.
    EXPECT_NE(text.find("\"Language: de_DE\\n\""), std::string::npos);
    EXPECT_NE(text.find("\"X-Generator: Quorvale 1.1.0\\n\"\n\"X-Accelerator-Marker: &\\n\"\n"), std::string::npos);
    // The whole head of the message is matched in one piece, because PO fixes the order: extracted
    // comments, reference, flags, then msgctxt, msgid and msgstr. The number after english.lng is
    // ReferenceLine, 12.
    EXPECT_NE(text.find("#. Missing in german.lng.\n#. [quorvale-base 0001-0000-0004 none]\n#: english.lng:12\n"
                        "#, c-format\nmsgctxt \"0001-0000-0004\"\n"
                        "msgid \"Save \\\"&As\\\" <now> \\\\ %d\\ttab\"\nmsgstr \"\""),
              std::string::npos)
        << text;
    // The lines with #| hold the earlier English, so a translator sees what the fuzzy translation
    // was made from.
    EXPECT_NE(text.find("#, fuzzy\n#| msgctxt \"0003-0002-0001\"\n#| msgid \"Old\"\n"), std::string::npos) << text;
    // Only a translation is fuzzy; the empty one is untranslated as it stands.
    EXPECT_NE(text.find("#: english.lng:41\nmsgctxt \"0003-0002-0002\"\nmsgid \"Blank\"\nmsgstr \"\""),
              std::string::npos)
        << text;
    const TTransferFile read = ReadExchangeFile(text, "x.po");
    ExpectSameUnits(read, file);
}

TEST(ExchangeTest, EveryEncodingIsKnownByTheContent)
{
    // The high byte goes first: 0x4E2D becomes 4E 2D. The parameter mark decides whether the byte
    // order mark FE FF stands in front.
    const auto bigEndian = [](std::u16string_view units, bool mark) {
        std::string bytes = mark ? "\xFE\xFF" : "";
        for (const char16_t u : units)
            bytes += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
        return bytes;
    };
    // One file of each format goes through five encodings: UTF-8 with a mark, and UTF-16 in both
    // byte orders with and without one.
    for (const std::string& utf8 : {WriteXliff(Sample(), "1"), WritePo(Sample(), "1")}) {
        const std::u16string units = test::Utf16(utf8);
        // Without a mark only the zero bytes give the order away: a leading < is 3C 00 in little
        // endian and 00 3C in big endian. The name "in.file" gives no hint of the format either.
        for (const std::string& bytes :
             {"\xEF\xBB\xBF" + utf8, test::Utf16LeBytes(units, true), test::Utf16LeBytes(units, false),
              bigEndian(units, true), bigEndian(units, false)})
            ExpectSameUnits(ReadExchangeFile(bytes, "in.file"), Sample());
    }
}

TEST(ExchangeTest, PoReaderTakesWhatGettextAndLconvertWrite)
{
    // The text puts together what the writer of this program does not produce: split strings,
    // octal and hex escapes, a fuzzy flag beside another flag, an obsolete message, and messages
    // without msgctxt. Several checks below count its lines, so a line added at the top moves the
    // expected numbers.
    const std::string text = "# comment\n"
                             "msgid \"\"\n"
                             "msgstr \"\"\n"
                             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                             "\"Language: sr@latin\\n\"\n"
                             "\n"
                             "#: english.lng:9\n"
                             "#, fuzzy, c-format\n"
                             "msgctxt \"0001-0000-0001\"\n"
                             "msgid \"\"\n"
                             "\"A \"\n"
                             "\"long one\"\n"
                             "msgstr \"Oct\\101l \\x41\"\n"
                             "\n"
                             "#~ msgctxt \"0009-0000-0000\"\n"
                             "#~ msgid \"gone\"\n"
                             "#~ msgstr \"weg\"\n"
                             "#: 0002-0000-0000\n"
                             "msgid \"By id\"\n"
                             "msgstr \"Nach id\"\n"
                             "\n"
                             "# Missing in german.lng.[quorvale-base 0003-0000-0000 none]\n"
                             "#. ts-id 0003-0000-0000\n"
                             "msgid \"By lconvert\"\n"
                             "msgstr \"Von lconvert\"\n";
    const TTransferFile read = ReadPo(text, "x.po");
    // The gettext modifier @latin becomes the script subtag Latn.
    EXPECT_EQ(read.TargetLanguage, "sr-Latn");
    // The header is no unit, and the obsolete message marked with #~ is passed over, which leaves
    // three.
    ASSERT_EQ(read.Units.size(), 3u);
    EXPECT_EQ(read.Units[0].Key, (TEntryKey{1, 0, 1}));
    EXPECT_EQ(read.Units[0].Source, "A long one");
    // \101 is octal for 65, the letter A, and ends after three digits, so the "l" stays. \x41 is
    // the same letter in hex.
    EXPECT_EQ(read.Units[0].Target, "OctAl A");
    EXPECT_TRUE(read.Units[0].Unfinished);
    EXPECT_EQ(read.Units[0].Line, 7u);
    EXPECT_EQ(read.Units[0].ReferenceLine, 9u);
    // Without a msgctxt there is no key of its own, which a Module of -1 tells. The key found in
    // the #: comment goes to ReferenceKey instead, so a caller can tell a stated key from a
    // deduced one.
    EXPECT_EQ(read.Units[1].Key.Module, -1);
    EXPECT_EQ(read.Units[1].ReferenceKey, (TEntryKey{2, 0, 0}));
    EXPECT_FALSE(read.Units[1].Unfinished);
    // Here the key comes from the ts-id comment. The base record is found although it follows the
    // note without a line break.
    EXPECT_EQ(read.Units[2].ReferenceKey, (TEntryKey{3, 0, 0}));
    EXPECT_EQ(read.Units[2].Base, BaseRecordOf({3, 0, 0}, std::nullopt));

    // lconvert names the language X-Language.
    EXPECT_EQ(ReadPo("msgid \"\"\nmsgstr \"\"\n\"X-Language: de_DE\\n\"\n\"X-Source-Language: en_US\\n\"\n", "x.po")
                  .TargetLanguage,
              "de-DE");
}

TEST(ExchangeTest, XliffReaderTakesWhatOtherToolsWrite)
{
    // lconvert's XLIFF of a PO: the key as a gettext context, the language in an element of its own; a
    // reference of characters and a CDATA section; units in groups; a second <file> of the same language.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" "
        "xmlns:trolltech=\"urn:trolltech:names:ts:document:1.0\">\n"
        "  <trolltech:po-header-language>de_DE</trolltech:po-header-language>\n"
        "  <file original=\"english.lng\" datatype=\"plaintext\" source-language=\"en\" target-language=\"\"><body>\n"
        "    <group><trans-unit id=\"_msg1\" approved=\"yes\">\n"
        "      <source xml:space=\"preserve\">Save &amp;As...</source>\n"
        "      <target xml:space=\"preserve\">Speichern &amp;unter&#x2026;<![CDATA[ <&> ]]></target>\n"
        "      <context-group><context context-type=\"x-gettext-msgctxt\">0001-0000-0004</context></context-group>\n"
        "    </trans-unit></group>\n"
        "  </body></file>\n"
        "  <file original=\"b\" datatype=\"plaintext\" source-language=\"en\" target-language=\"de\"><body>\n"
        "    <trans-unit id=\"7\"><source>Help</source><target>Hilfe</target>\n"
        "      <note from=\"developer\">x[quorvale-base 0002-0000-0000 none]</note></trans-unit>\n"
        "  </body></file>\n"
        "</xliff>\n";
    const TTransferFile read = ReadXliff(text, "x.xlf");
    EXPECT_EQ(read.TargetLanguage, "de-DE");
    ASSERT_EQ(read.Languages.size(), 2u);
    EXPECT_EQ(read.Languages[1].Tag, "de");
    EXPECT_EQ(read.Languages[1].Line, 11u);
    ASSERT_EQ(read.Units.size(), 2u);
    // The id "_msg1" is no key, so the key is taken from the gettext context and kept as
    // ReferenceKey.
    EXPECT_EQ(read.Units[0].ReferenceKey, (TEntryKey{1, 0, 4}));
    // &#x2026; is the ellipsis, E2 80 A6 in UTF-8. The CDATA section is taken as it stands, with
    // its <&> and the blanks around it.
    EXPECT_EQ(read.Units[0].Target, "Speichern &unter\xE2\x80\xA6 <&> ");
    EXPECT_EQ(read.Units[0].Line, 5u);
    // The id "7" is no key either, but the base record in the note names one. Without that note
    // such a unit is refused, as "unit without a key" below shows.
    EXPECT_EQ(read.Units[1].Base, BaseRecordOf({2, 0, 0}, std::nullopt));
}

TEST(ExchangeTest, BlanksOfATranslationStayAndThoseOfTheLayoutGo)
{
    // The argument goes into the <target> as raw markup. The line breaks and blanks around the
    // elements are layout and must not reach the result. The call at(0) throws if no unit was
    // read, so the test fails instead of reading past the end.
    const auto target = [](const std::string& inner) {
        return ReadXliff("<xliff version=\"1.2\"><file><body>\n  <trans-unit id=\"0001-0000-0000\">\n    "
                         "<source>a b</source>\n    <target>" +
                             inner + "</target>\n  </trans-unit>\n</body></file></xliff>",
                         "x.xlf")
            .Units.at(0)
            .Target;
    };
    // A target of blanks alone looks like layout, but it is the translation and is kept.
    EXPECT_EQ(target("  "), "  ");
    // The <g> tags fall away and their text stays. The blank between them belongs to the text,
    // although it stands alone between two elements.
    EXPECT_EQ(target("<g id=\"1\">a</g> <g id=\"2\">b</g>"), "a b");  // inline markup: the blank between
    EXPECT_EQ(target("<mrk mtype=\"protected\">a</mrk>\t<mrk mtype=\"x\">b</mrk>"), "a\tb");
}

// Line is the line the error must carry, counted from 1 in Text, and Message need only occur
// somewhere in the error's text.
struct TBadCase {
    const char* Name;
    std::string Text;
    uint64_t Line;
    const char* Message;  // a part of it
};

std::string Xliff(const std::string& target, const std::string& version = "1.2")
{
    return "<?xml version=\"1.0\"?>\n<xliff version=\"" + version +
           "\">\n<file original=\"g\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\"><body>\n"
           "<trans-unit id=\"0001-0000-0000\"><source>Save</source>\n<target>" +
           target + "</target></trans-unit>\n</body></file></xliff>\n";
}

std::string Po(const std::string& messages)
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + messages;
}

TEST(ExchangeTest, MalformedFilesNameTheLine)
{
    std::string deep = "<xliff version=\"1.2\">\n";
    for (int k = 0; k < 40; ++k)
        deep += "<g>";
    for (int k = 0; k < 40; ++k)
        deep += "</g>";
    deep += "\n</xliff>";
    const std::vector<TBadCase> cases = {
        {"unclosed element", "<?xml version=\"1.0\"?>\n<xliff>\n<file>\n</xliff>\n", 4, "malformed XML"},
        {"entity bomb",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>\n"
         "<xliff>&b;</xliff>",
         2, "document type"},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n<xliff>&e;</xliff>", 2,
         "document type"},
        {"deep nesting", deep, 2, "nests deeper"},
        {"no XLIFF", "<html/>", 1, "no XLIFF"},
        {"unit without a key",
         "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"7\"><source>a</source></trans-unit></body></file>"
         "</xliff>",
         2, "names no key"},
        // What a .lng text cannot carry, and what XML does not define.
        {"an entity of HTML", Xliff("Sichern&nbsp;unter"), 5, "&nbsp; is no entity that XML defines"},
        {"a bare ampersand", Xliff("Sichern & unter"), 5, "a bare & (an access key's & is written &amp; in XML)"},
        {"a bare ampersand in an attribute", "<xliff version=\"1.2\">\n<file original=\"a&b\"><body/></file></xliff>",
         2, "a bare &"},
        {"a reference to NUL, which cut the text", Xliff("Spei&#0;chern"), 5,
         "&#0; is no character that XML 1.0 allows"},
        {"a reference to a control character", Xliff("a&#x1;b"), 5, "&#x1; is no character"},
        {"a reference to U+FFFE", Xliff("&#xFFFE;"), 5, "&#xFFFE; is no character"},
        {"a reference to a surrogate", Xliff("&#xD800;"), 5, "&#xD800; is no character"},
        {"a raw control character", Xliff("a\x01z"), 5, "a character that XML 1.0 does not allow (U+0001)"},
        {"a raw U+FFFF", Xliff("a\xEF\xBF\xBFz"), 5, "(U+FFFF)"},
        {"a line break", Xliff("one\ntwo"), 5, "the translation of 0001-0000-0000 holds a line break"},
        {"a line break by reference", Xliff("one&#10;two"), 5, "holds a line break"},
        {"a placeholder of inline markup", Xliff("a <x id=\"1\"/> b"), 5, "an inline <x/>"},
        {"XLIFF 2.0", Xliff("a", "2.0"), 2, "this is XLIFF 2.0; Quorvale reads XLIFF 1.2, and 1.1 as"},
        {"no version", "<xliff>\n<file><body/></file></xliff>", 1, "names no version"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xliff version=\"1.2\"/>", 1,
         "the encoding 'ISO-8859-1'"},
        {"not UTF-8", "<xliff version=\"1.2\">\n\n<file original=\"\xE9\"/></xliff>", 3, "no valid UTF-8"},
        {"a lone surrogate in UTF-16", test::Utf16LeBytes(u"<xliff>\n\xD800</xliff>"), 2, "without its partner"},
        {"two ids",
         "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"0001-0000-0000\" resname=\"0002-0000-0000\">"
         "<source>a</source></trans-unit></body></file></xliff>",
         2, "two entries"},
        // PO, as msgfmt reads it.
        {"PO: unknown keyword", "msgid \"\"\nmsgstr \"\"\n\nmsgtxt \"a\"\n", 4, "unknown keyword"},
        {"PO: unquoted", "msgctxt \"0001-0000-0000\"\nmsgid a\nmsgstr \"\"\n", 2, "double quotes"},
        {"PO: no key", "\nmsgid \"a\"\nmsgstr \"b\"\n", 2, "no key"},
        {"PO: not UTF-8", "msgctxt \"0001-0000-0000\"\nmsgid \"\xE9\"\nmsgstr \"\"\n", 2, "msgconv"},
        {"PO: another charset", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1,
         "ISO-8859-1"},
        {"PO: bad escape", "msgctxt \"0001-0000-0000\"\nmsgid \"\\q\"\nmsgstr \"\"\n", 2, "escape"},
        {"PO: two msgstr", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n"), 8,
         "a second msgstr"},
        {"PO: no msgstr", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\n\nmsgctxt \"0001-0000-0001\"\n"), 5,
         "missing 'msgstr' section"},
        {"PO: a duplicate",
         Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"0001-0000-0000\"\n"
            "msgid \"a\"\nmsgstr \"c\"\n"),
         9, "duplicate message definition); the first is at line 5"},
        {"PO: #~ in part of a message", Po("#~ msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b\"\n"), 5,
         "inconsistent use of #~"},
        {"PO: msgstr[0] alone", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr[0] \"b\"\n"), 7,
         "missing 'msgid_plural' section"},
        {"PO: a plural message",
         Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n"
            "msgstr[1] \"bs\"\n"),
         5, "the plural message 0001-0000-0000 (msgid_plural): a .lng entry holds one text"},
        {"PO: an escaped NUL", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b\\0c\"\n"), 7,
         "the translation of 0001-0000-0000 holds the control character U+0000"},
        {"PO: a raw NUL", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b" + std::string(1, '\0') + "c\"\n"), 7,
         "holds the control character U+0000"},
        {"PO: a bell", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"\\a\"\n"), 7, "U+0007"},
        {"PO: a control character in hex", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"\"\n\"\\x01\"\n"), 7,
         "U+0001"},
        {"PO: a line break", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"b\\n\"\n"), 7, "a line break"},
        {"PO: an escape that is no UTF-8", Po("msgctxt \"0001-0000-0000\"\nmsgid \"a\"\nmsgstr \"\\xff\"\n"), 5,
         "no valid UTF-8"},
    };
    for (const TBadCase& c : cases) {
        // Each case has to throw EExchangeFormat. If nothing is thrown, ADD_FAILURE notes it and
        // the loop goes on to the next case, while an exception of another type leaves the loop
        // and fails the test.
        try {
            ReadExchangeFile(c.Text, "in.file");
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EExchangeFormat& error) {
            EXPECT_EQ(error.FileName, "in.file") << c.Name;
            // The case name and the full message are printed too, since all the cases share these
            // lines and a bare number would not tell which one failed.
            EXPECT_EQ(error.Line, c.Line) << c.Name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

TEST(ExchangeTest, TheFormatFollowsTheName)
{
    // The case of the extension does not matter, and directories before the name are ignored. An
    // extension that belongs to neither format gives nullopt and no default, so the caller has to
    // decide.
    EXPECT_EQ(ExchangeFormatFromFileName("a.XLF"), TExchangeFormat::Xliff);
    EXPECT_EQ(ExchangeFormatFromFileName("dir/a.xliff"), TExchangeFormat::Xliff);
    EXPECT_EQ(ExchangeFormatFromFileName("a.po"), TExchangeFormat::Po);
    EXPECT_EQ(ExchangeFormatFromFileName("a.lng"), std::nullopt);
}

}  // namespace
}  // namespace quorvale
