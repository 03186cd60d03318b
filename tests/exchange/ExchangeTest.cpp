#include "exchange/Exchange.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvale {
namespace {

TTransferFile Sample()
{
    TTransferFile file;
    file.Original = "german.lng";
    file.ReferenceFile = "english.lng";
    file.SourceLanguage = "en-US";
    file.TargetLanguage = "de-DE";
    TTransferUnit missing;
    missing.Key = {1, 0, 4};
    missing.Source = "Save \"&As\" <now> \\ %d\ttab";
    missing.Note = "Missing in german.lng.";
    missing.ReferenceLine = 12;
    TTransferUnit outdated;
    outdated.Key = {3, 2, 1};
    outdated.Kind = TItemKind::Outdated;
    outdated.Source = "\xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80";
    outdated.Target = "  \xE4\xB8\xAD  ";
    outdated.OldSource = "Old";
    outdated.Unfinished = true;
    outdated.Note = "The English changed.";
    outdated.ReferenceLine = 40;
    file.Units = {missing, outdated};
    return file;
}

void ExpectSameUnits(const TTransferFile& read, const TTransferFile& written)
{
    EXPECT_EQ(read.TargetLanguage, written.TargetLanguage);
    ASSERT_EQ(read.Units.size(), written.Units.size());
    for (size_t k = 0; k < read.Units.size(); ++k) {
        EXPECT_EQ(read.Units[k].Key, written.Units[k].Key);
        EXPECT_EQ(read.Units[k].Source, written.Units[k].Source);
        EXPECT_EQ(read.Units[k].Target, written.Units[k].Target);
        EXPECT_EQ(read.Units[k].Unfinished || read.Units[k].Target.empty(),
                  written.Units[k].Unfinished || written.Units[k].Target.empty());
        EXPECT_GT(read.Units[k].Line, 0u);
    }
}

TEST(ExchangeTest, XliffReadsBackWhatItWrote)
{
    const TTransferFile file = Sample();
    const std::string text = WriteXliff(file, "1.1.0");
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\"")) << text;
    EXPECT_NE(text.find("<trans-unit id=\"0001-0000-0004\" resname=\"0001-0000-0004\" xml:space=\"preserve\">"),
              std::string::npos);
    EXPECT_NE(text.find("<target state=\"needs-review-translation\">"), std::string::npos);
    EXPECT_NE(text.find("<target state=\"new\" />"), std::string::npos);
    const TTransferFile read = ReadExchangeFile(text, "x.xlf");
    EXPECT_EQ(read.Original, "german.lng");
    EXPECT_EQ(read.SourceLanguage, "en-US");
    ExpectSameUnits(read, file);
}

TEST(ExchangeTest, PoReadsBackWhatItWrote)
{
    const TTransferFile file = Sample();
    const std::string text = WritePo(file, "1.1.0");
    EXPECT_NE(text.find("\"Language: de_DE\\n\""), std::string::npos);
    EXPECT_NE(text.find("\"X-Generator: Quorvale 1.1.0\\n\""), std::string::npos);
    EXPECT_NE(text.find("#: english.lng:12\n#, c-format\nmsgctxt \"0001-0000-0004\"\n"
                        "msgid \"Save \\\"&As\\\" <now> \\\\ %d\\ttab\"\nmsgstr \"\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("#, fuzzy\n#| msgctxt \"0003-0002-0001\"\n#| msgid \"Old\"\n"), std::string::npos) << text;
    const TTransferFile read = ReadExchangeFile(text, "x.po");
    ExpectSameUnits(read, file);
}

TEST(ExchangeTest, PoReaderTakesWhatGettextWrites)
{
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
                             "msgstr \"Nach id\"\n";
    const TTransferFile read = ReadPo(text, "x.po");
    EXPECT_EQ(read.TargetLanguage, "sr-Latn");
    ASSERT_EQ(read.Units.size(), 2u);
    EXPECT_EQ(read.Units[0].Key, (TEntryKey{1, 0, 1}));
    EXPECT_EQ(read.Units[0].Source, "A long one");
    EXPECT_EQ(read.Units[0].Target, "OctAl A");
    EXPECT_TRUE(read.Units[0].Unfinished);
    EXPECT_EQ(read.Units[0].Line, 7u);
    EXPECT_EQ(read.Units[1].Key, (TEntryKey{2, 0, 0}));
    EXPECT_FALSE(read.Units[1].Unfinished);
}

struct TBadCase {
    const char* Name;
    std::string Text;
    uint64_t Line;
    const char* Message;  // a part of it
};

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
         "<xliff><file><body>\n<trans-unit id=\"7\"><source>a</source></trans-unit></body></file></xliff>", 2,
         "names no key"},
        {"PO: unknown keyword", "msgid \"\"\nmsgstr \"\"\n\nmsgtxt \"a\"\n", 4, "unknown keyword"},
        {"PO: unquoted", "msgctxt \"0001-0000-0000\"\nmsgid a\nmsgstr \"\"\n", 2, "double quotes"},
        {"PO: no key", "\nmsgid \"a\"\nmsgstr \"b\"\n", 2, "no key"},
        {"PO: not UTF-8", "msgctxt \"0001-0000-0000\"\nmsgid \"\xE9\"\nmsgstr \"\"\n", 1, "UTF-8"},
        {"PO: another charset", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1,
         "ISO-8859-1"},
        {"PO: bad escape", "msgctxt \"0001-0000-0000\"\nmsgid \"\\q\"\nmsgstr \"\"\n", 2, "escape"},
    };
    for (const TBadCase& c : cases) {
        try {
            ReadExchangeFile(c.Text, "in.file");
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EExchangeFormat& error) {
            EXPECT_EQ(error.FileName, "in.file") << c.Name;
            EXPECT_EQ(error.Line, c.Line) << c.Name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

TEST(ExchangeTest, TheFormatFollowsTheName)
{
    EXPECT_EQ(ExchangeFormatFromFileName("a.XLF"), TExchangeFormat::Xliff);
    EXPECT_EQ(ExchangeFormatFromFileName("dir/a.xliff"), TExchangeFormat::Xliff);
    EXPECT_EQ(ExchangeFormatFromFileName("a.po"), TExchangeFormat::Po);
    EXPECT_EQ(ExchangeFormatFromFileName("a.lng"), std::nullopt);
}

}  // namespace
}  // namespace quorvale
