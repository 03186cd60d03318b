// The document of a .lng file's bytes: its values as Unicode, its edits that keep every other byte, and the
// conversions between UTF-8 and UTF-16 that it reads and writes with.
#include "exchange/LngDocument.h"
#include "TestDocument.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale {
namespace {

using test::LngBytes;
using test::LngLines;
using test::LoadDocument;
using test::Utf16;

TEST(UnicodeTest, ConvertsEveryPlaneAndRefusesBrokenText)
{
    // One letter for each length in UTF-8: two bytes for ß and Ж, three for 中, four for the emoji.
    // The literal is split because the "e" after \x9F would be read as another hex digit.
    const std::string text = "Stra\xC3\x9F"
                             "e \xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80";  // ß, Ж, 中, 😀
    const auto units = Utf8ToUtf16(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(*units, Utf16(text));
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits give D83D and its lower ten DE00, so DE00
    // must be the last unit.
    EXPECT_EQ(units->back(), 0xDE00);  // the emoji as a surrogate pair
    EXPECT_EQ(Utf16ToUtf8(*units), text);
    // Each half of that pair is refused when it stands alone. The result is then empty, with no
    // replacement character put in.
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))));  // a lone high surrogate
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xDE00))));
    // In order: an overlong form of the slash, the surrogate D800 written as UTF-8, a value one
    // past U+10FFFF, a character cut off after two of its three bytes, and a continuation byte
    // with nothing before it.
    for (const char* broken : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80"})
        EXPECT_FALSE(Utf8ToUtf16(broken)) << broken;
}

TEST(LngDocumentTest, ReadsValuesAsUnicodeAndKnowsIrregularLines)
{
    const auto doc = LoadDocument(LngBytes(LngLines("Deutsch", 0x0407,
                                                    {"; comment", "0001-0000-0000-0:\xE4\xB8\xAD\xE6\x96\x87  ",
                                                     "+001-0000-0001-0:odd but ASCII", "0001-0000-0002-1:$20"})));
    const auto& entries = doc.Document->Entries();
    // The header brings an entry of its own, which takes index 0. The entries given above
    // therefore start at index 1, and comments do not count.
    ASSERT_EQ(entries.size(), 4u);  // 0000-0000-0002 and the three
    // The two blanks at the end of the line are not part of the value.
    EXPECT_EQ(entries[1].Value, Utf16("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(entries[1].Line, 6u);
    // The key is written with a plus sign, "+001", and the line still counts as regular.
    EXPECT_TRUE(entries[2].Regular);
    EXPECT_EQ(doc.Document->ValueUtf8(entries[2]), "odd but ASCII");
    EXPECT_EQ(entries[3].Type, 1);
    // Find gives a pointer to the element within Entries, not to a copy, which is why the
    // addresses can be compared. A key that is not there gives nullptr.
    EXPECT_EQ(doc.Document->Find(TEntryKey{1, 0, 2}), &entries[3]);
    EXPECT_EQ(doc.Document->Find(TEntryKey{1, 0, 3}), nullptr);
}

// Entries and Expected get the same header, so an edit that touched the header would fail as well.
// An edit holds the key, the type, the new text and, as an optional fourth value, whether the
// entry is removed.
struct TEditCase {
    const char* Name;
    std::vector<std::string> Entries;  // after the header
    std::string Eol;
    std::vector<TLngDocument::TEdit> Edits;
    std::vector<std::string> Expected;  // the entries after the edits
    bool FinalLineEnd = false;          // the file ends with a line end
};

class LngEditTest : public testing::TestWithParam<TEditCase> {};

TEST_P(LngEditTest, ChangesOnlyWhatItIsAskedTo)
{
    const TEditCase& c = GetParam();
    std::vector<std::string> lines = LngLines("Deutsch", 0x0407, c.Entries);
    std::vector<std::string> expected = LngLines("Deutsch", 0x0407, c.Expected);
    // An empty last line makes LngBytes end the file with a line end. It is added to both sides,
    // as an edit must neither add nor drop the final line end.
    if (c.FinalLineEnd) {
        lines.emplace_back();
        expected.emplace_back();
    }
    const auto doc = LoadDocument(LngBytes(lines, c.Eol));
    // Apply returns the new bytes, and the whole file is compared, so a changed comment, blank or
    // line end shows as well.
    EXPECT_EQ(doc.Document->Apply(c.Edits), LngBytes(expected, c.Eol)) << c.Name;
}

// The edits may come in any order: 0002-0005-0001 is given before 0001-0000-0004 and ends up after
// it. New lines take the file's own line end, also where it is a lone \r. Removing the last line
// takes the line end before it along, so that a file without a final one stays that way. A
// replaced value loses the blanks that followed the old one, and a change of type rewrites the
// last field of the key, from "-0:five" to "-1:5".
INSTANTIATE_TEST_SUITE_P(Cases, LngEditTest,
                         testing::Values(TEditCase{"replace",
                                                   {"; c", "0001-0000-0000-0:Alt  ", "0001-0000-0001-0:B"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 0}, 0, u"Neu \u00DC"}},
                                                   {"; c", "0001-0000-0000-0:Neu \xC3\x9C", "0001-0000-0001-0:B"},
                                                   false},
                                         TEditCase{
                                             "insert after the nearest smaller key, before the comment that follows it",
                                             {"0001-0000-0000-0:A", "; c", "", "0003-0000-0000-0:C"},
                                             "\r\n",
                                             {{TEntryKey{2, 5, 1}, 0, u"\U0001F600"}, {TEntryKey{1, 0, 4}, 0, u"D"}},
                                             {"0001-0000-0000-0:A", "0001-0000-0004-0:D",
                                              "0002-0005-0001-0:\xF0\x9F\x98\x80", "; c", "", "0003-0000-0000-0:C"},
                                             false},
                                         TEditCase{"insert at the end of a file without a final line end",
                                                   {"0001-0000-0000-0:A"},
                                                   "\r",
                                                   {{TEntryKey{9, 0, 0}, 0, u"Z"}, {TEntryKey{9, 0, 1}, 1, u"7"}},
                                                   {"0001-0000-0000-0:A", "0009-0000-0000-0:Z", "0009-0000-0001-1:7"},
                                                   false},
                                         TEditCase{"insert at the end of a file with a final line end",
                                                   {"0001-0000-0000-0:A"},
                                                   "\r\n",
                                                   {{TEntryKey{2, 0, 0}, 0, u"B"}},
                                                   {"0001-0000-0000-0:A", "0002-0000-0000-0:B"},
                                                   true},
                                         TEditCase{"an empty value filled",
                                                   {"0001-0000-0000-0:"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 0}, 0, u"x"}},
                                                   {"0001-0000-0000-0:x"},
                                                   false},
                                         TEditCase{"remove an entry with its line, its comment kept",
                                                   {"; c", "0001-0000-0000-0:A", "0001-0000-0001-0:B"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 0}, 0, u"", true}},
                                                   {"; c", "0001-0000-0001-0:B"},
                                                   true},
                                         TEditCase{"remove the last line, which ends without a line end",
                                                   {"0001-0000-0000-0:A", "0001-0000-0001-0:B"},
                                                   "\r",
                                                   {{TEntryKey{1, 0, 1}, 0, u"", true}},
                                                   {"0001-0000-0000-0:A"},
                                                   false},
                                         TEditCase{"remove the last entry and insert in its place",
                                                   {"0001-0000-0000-0:A", "0001-0000-0002-0:C"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 2}, 0, u"", true}, {TEntryKey{1, 0, 1}, 0, u"B"}},
                                                   {"0001-0000-0000-0:A", "0001-0000-0001-0:B"},
                                                   false},
                                         TEditCase{"remove the first entry and insert before it",
                                                   {"0001-0000-0001-0:B", "0001-0000-0002-0:C"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 1}, 0, u"", true}, {TEntryKey{1, 0, 0}, 0, u"A"}},
                                                   {"0001-0000-0000-0:A", "0001-0000-0002-0:C"},
                                                   true},
                                         TEditCase{"a text becomes an integer",
                                                   {"0001-0000-0000-0:five  ", "0001-0000-0001-0:B"},
                                                   "\r\n",
                                                   {{TEntryKey{1, 0, 0}, 1, u"5"}},
                                                   {"0001-0000-0000-1:5", "0001-0000-0001-0:B"},
                                                   false}));

TEST(LngDocumentTest, NoEditKeepsEveryByteAndALineBreakIsRefused)
{
    // The blanks after the value and the lone \r after \r\n lines are what a reader that rebuilt
    // the lines would tidy up. Without edits they have to come back as they were.
    const std::string bytes = LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:A\t "}), "\r\n") + "\r";
    const auto doc = LoadDocument(bytes);
    EXPECT_EQ(doc.Document->Apply({}), bytes);
    // A line break in a value would end the entry early and leave "b" as a line of its own, so
    // Apply throws and returns no bytes.
    EXPECT_THROW(doc.Document->Apply({{TEntryKey{1, 0, 0}, 0, u"a\nb"}}), std::invalid_argument);
}

}  // namespace
}  // namespace quorvale
