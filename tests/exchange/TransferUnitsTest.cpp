// The plan of an import (units taken, skipped and refused) and the units an export collects.
#include "TestDocument.h"
#include "TestFiles.h"
#include "exchange/ExportUnits.h"
#include "exchange/ImportPlan.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

using test::LngBytes;
using test::LngLines;
using test::LoadDocument;
using test::TDocument;

class ImportPlanTest : public testing::Test {
protected:
    ImportPlanTest()
        : Reference(LoadDocument(
              LngBytes(LngLines("English", 0x0409,
                                {"0001-0000-0000-0:&File", "0001-0000-0001-0:%d files", "0001-0000-0002-0:Open",
                                 "0001-0000-0003-1:5", "0002-0000-0000-0:Help"})))),
          Comparison(
              LoadDocument(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0001-0000-0003-1:5"}))))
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
    const auto reference = LoadDocument(LngBytes(LngLines(
        "English", 0x0409,
        {"0001-0000-0000-0:%d files", "0001-0000-0001-0:Be\x07ll", "0001-0000-0002-0:Open", "0001-0000-0003-1:5"})));
    const auto comparison = LoadDocument(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:%s Dateien"})));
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
