// The document of a .lng file's bytes, its edits, and the plan of an import.
#include "TestFiles.h"
#include "exchange/ExportUnits.h"
#include "exchange/ImportPlan.h"
#include "exchange/LngDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvale {
namespace {

using test::LngBytes;
using test::LngLines;
using test::Utf16;

// A document with the tree loaded from the same bytes.
struct TDocument {
    std::unique_ptr<TLocalization> Tree;
    std::unique_ptr<TLngDocument> Document;
};

TDocument Load(const std::string& bytes)
{
    TAvailableLocalization entry;
    entry.FileName = "test.lng";
    TMemorySource source(bytes.data(), bytes.size());
    TDocument result;
    result.Tree = LoadLocalization(entry, source, bytes.size());
    result.Document = std::make_unique<TLngDocument>(bytes, *result.Tree, entry.FileName);
    return result;
}

TEST(UnicodeTest, ConvertsEveryPlaneAndRefusesBrokenText)
{
    const std::string text = "Stra\xC3\x9F"
                             "e \xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80";  // ß, Ж, 中, 😀
    const auto units = Utf8ToUtf16(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(*units, Utf16(text));
    EXPECT_EQ(units->back(), 0xDE00);  // the emoji as a surrogate pair
    EXPECT_EQ(Utf16ToUtf8(*units), text);
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))));  // a lone high surrogate
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xDE00))));
    for (const char* broken : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80"})
        EXPECT_FALSE(Utf8ToUtf16(broken)) << broken;
}

TEST(LngDocumentTest, ReadsValuesAsUnicodeAndKnowsIrregularLines)
{
    const auto doc = Load(LngBytes(LngLines("Deutsch", 0x0407,
                                            {"; comment", "0001-0000-0000-0:\xE4\xB8\xAD\xE6\x96\x87  ",
                                             "+001-0000-0001-0:odd but ASCII", "0001-0000-0002-1:$20"})));
    const auto& entries = doc.Document->Entries();
    ASSERT_EQ(entries.size(), 4u);  // 0000-0000-0002 and the three
    EXPECT_EQ(entries[1].Value, Utf16("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(entries[1].Line, 6u);
    EXPECT_TRUE(entries[2].Regular);
    EXPECT_EQ(doc.Document->ValueUtf8(entries[2]), "odd but ASCII");
    EXPECT_EQ(entries[3].Type, 1);
    EXPECT_EQ(doc.Document->Find(TEntryKey{1, 0, 2}), &entries[3]);
    EXPECT_EQ(doc.Document->Find(TEntryKey{1, 0, 3}), nullptr);
}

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
    if (c.FinalLineEnd) {
        lines.emplace_back();
        expected.emplace_back();
    }
    const auto doc = Load(LngBytes(lines, c.Eol));
    EXPECT_EQ(doc.Document->Apply(c.Edits), LngBytes(expected, c.Eol)) << c.Name;
}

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
                                                   false}));

TEST(LngDocumentTest, NoEditKeepsEveryByteAndALineBreakIsRefused)
{
    const std::string bytes = LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:A\t "}), "\r\n") + "\r";
    const auto doc = Load(bytes);
    EXPECT_EQ(doc.Document->Apply({}), bytes);
    EXPECT_THROW(doc.Document->Apply({{TEntryKey{1, 0, 0}, 0, u"a\nb"}}), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------------------------

class ImportPlanTest : public testing::Test {
protected:
    ImportPlanTest()
        : Reference(Load(LngBytes(LngLines("English", 0x0409,
                                           {"0001-0000-0000-0:&File", "0001-0000-0001-0:%d files",
                                            "0001-0000-0002-0:Open", "0001-0000-0003-1:5", "0002-0000-0000-0:Help"})))),
          Comparison(Load(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0001-0000-0003-1:5"}))))
    {}

    static TTransferUnit Unit(TEntryKey key, std::string source, std::string target, bool unfinished = false)
    {
        TTransferUnit unit;
        unit.Key = key;
        unit.Source = std::move(source);
        unit.Target = std::move(target);
        unit.Unfinished = unfinished;
        return unit;
    }

    TImportPlan Plan(const std::vector<TTransferUnit>& units, bool force = false)
    {
        return PlanImport(*Reference.Document, *Comparison.Document, units, force);
    }

    TDocument Reference;
    TDocument Comparison;
};

TEST_F(ImportPlanTest, TakesSkipsAndRefusesUnitsAndSaysSo)
{
    const TImportPlan plan = Plan({
        Unit({1, 0, 0}, "&File", "&Ablage"),  // updated
        Unit({1, 0, 2}, "Open",
             "\xC3\x96"
             "ffnen"),                              // added
        Unit({2, 0, 0}, "Help", "Hilfe", true),     // unfinished: skipped
        Unit({1, 0, 1}, "%d files", ""),            // empty, but its key comes twice
        Unit({1, 0, 1}, "%d Files", "%d Dateien"),  // refused: the English changed
    });
    EXPECT_EQ(plan.Added, 1u);
    EXPECT_EQ(plan.Updated, 1u);
    EXPECT_EQ(plan.Skipped, 1u);
    // Two units for 0001-0000-0001: both refused, once.
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(plan.Refused[0].Reason, "two units for one key");
    EXPECT_EQ(
        ImportSummary("german.lng", plan),
        "german.lng: 1 added, 1 updated, 1 skipped (unfinished), 1 refused (0001-0000-0001: two units for one key)");
}

struct TRefusalCase {
    TTransferUnit Unit;
    bool Force;
    std::string Reason;  // empty: taken
};

TEST_F(ImportPlanTest, RefusesWhatCannotBeTaken)
{
    const std::vector<TRefusalCase> cases = {
        {Unit({1, 0, 2}, "Opened", "Offen"), false, "the English changed since the export"},
        {Unit({7, 0, 0}, "Gone", "Weg"), false, "the reference has no such entry"},
        {Unit({1, 0, 2}, "Open", "Zeile\nzwei"), false, "a line break cannot stand in a .lng entry"},
        {Unit({1, 0, 1}, "%d files", "%s Dateien"), false, "*"},
        {Unit({1, 0, 1}, "%d files", "%s Dateien"), true, ""},
        {Unit({1, 0, 0}, "&File", "Datei"), false, "*"},
        {Unit({1, 0, 3}, "5", "fünf"), false, "'fünf' is not a valid integer value"},
        {Unit({1, 0, 3}, "5", "6"), false, ""},
    };
    for (const TRefusalCase& c : cases) {
        const TImportPlan plan = Plan({c.Unit}, c.Force);
        const std::string what = EntryKeyText(c.Unit.Key) + " " + c.Unit.Target;
        if (c.Reason.empty()) {
            EXPECT_TRUE(plan.Refused.empty()) << what;
            EXPECT_EQ(plan.Edits.size(), 1u) << what;
        } else {
            ASSERT_EQ(plan.Refused.size(), 1u) << what;
            if (c.Reason != "*") {
                EXPECT_EQ(plan.Refused[0].Reason, c.Reason) << what;
            }
            EXPECT_TRUE(plan.Edits.empty()) << what;
            EXPECT_EQ(plan.NewBytes, Comparison.Document->Bytes()) << what;
        }
    }
}

TEST_F(ImportPlanTest, AUnitKnownByItsReferenceLineFindsItsKey)
{
    TTransferUnit unit = Unit({-1, -1, -1}, "Help", "Hilfe");
    unit.ReferenceLine = 9;  // 0002-0000-0000 stands on line 9
    TImportPlan plan = Plan({unit});
    ASSERT_EQ(plan.Edits.size(), 1u);
    EXPECT_EQ(plan.Edits[0].Key, (TEntryKey{2, 0, 0}));
    unit.ReferenceLine = 1;
    plan = Plan({unit});
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(ImportSummary("x.lng", plan), "x.lng: 0 added, 0 updated, 0 skipped (unfinished), 1 refused (line 1: "
                                            "line 1 of the reference holds no entry)");
}

TEST_F(ImportPlanTest, TheSameTextAgainChangesNothing)
{
    const TImportPlan plan = Plan({Unit({1, 0, 0}, "&File", "&Datei  ")});
    EXPECT_EQ(plan.Unchanged, 1u);
    EXPECT_TRUE(plan.Edits.empty());
    EXPECT_EQ(plan.NewBytes, Comparison.Document->Bytes());
}

TEST(ExportUnitsTest, CollectsMissingAndSuspiciousItemsAndLeavesOutWhatXmlCannotCarry)
{
    const auto reference = Load(LngBytes(LngLines(
        "English", 0x0409,
        {"0001-0000-0000-0:%d files", "0001-0000-0001-0:Be\x07ll", "0001-0000-0002-0:Open", "0001-0000-0003-1:5"})));
    const auto comparison = Load(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:%s Dateien"})));
    TAvailableLocalization english, german;
    english.FileName = "dir/english.lng";
    german.FileName = "dir/german.lng";
    TExportRequest request;
    request.Suspicious = true;
    std::vector<TLeftOut> leftOut;
    const TTransferFile file = CollectExportUnits(*reference.Document, english, *comparison.Document, german,
                                                  *reference.Tree, *comparison.Tree, request, leftOut);
    EXPECT_EQ(file.Original, "german.lng");
    EXPECT_EQ(file.ReferenceFile, "english.lng");
    ASSERT_EQ(file.Units.size(), 2u);
    EXPECT_EQ(file.Units[0].Kind, TItemKind::Suspicious);
    EXPECT_EQ(file.Units[0].Target, "%s Dateien");
    EXPECT_TRUE(file.Units[0].Unfinished);
    EXPECT_NE(file.Units[0].Note.find("placeholder"), std::string::npos) << file.Units[0].Note;
    EXPECT_EQ(file.Units[1].Kind, TItemKind::Missing);
    EXPECT_EQ(file.Units[1].Source, "Open");
    EXPECT_EQ(file.Units[1].ReferenceLine, 7u);
    ASSERT_EQ(leftOut.size(), 1u);  // the bell; the integer is not asked for
    EXPECT_EQ(leftOut[0].Key, (TEntryKey{1, 0, 1}));
}

}  // namespace
}  // namespace quorvale
