// The plan of an import (units taken, skipped and refused) and the units an export collects.
#include "exchange/TransferUnits.h"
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

// Supplies a reference in English and a comparison that holds two of its six entries: a text and
// an integer. A unit can therefore add, replace or repeat a translation depending on the key it
// names.
class ImportPlanTest : public testing::Test {
protected:
    // "Open" stands under two keys so that placing a unit by its English can be ambiguous. The
    // integer 5 is the same in both files.
    ImportPlanTest()
        : Reference(LoadDocument(
              LngBytes(LngLines("English", 0x0409,
                                {"0001-0000-0000-0:&File", "0001-0000-0001-0:%d files", "0001-0000-0002-0:Open",
                                 "0001-0000-0003-1:5", "0002-0000-0000-0:Help", "0003-0000-0000-0:Open"})))),
          Comparison(
              LoadDocument(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0001-0000-0003-1:5"}))))
    {}

    // The unit carries no base record, so one that would replace a held translation is a conflict
    // unless the test adds a record or forces the import.
    static TTransferUnit Unit(TEntryKey key, std::string source, std::string target, bool unfinished = false)
    {
        TTransferUnit unit;
        unit.Key = key;
        unit.Source = std::move(source);
        unit.Target = std::move(target);
        unit.Unfinished = unfinished;
        // The unit's line in the transfer file; it is the 20 in the "de.po:20" of the expected
        // messages.
        unit.Line = 20;
        return unit;
    }

    // Force lets a unit replace an entry whose state at the export is unknown or has changed, and
    // lets a placeholder mismatch through. It does not help a unit that cannot be placed.
    TImportPlan Plan(const std::vector<TTransferUnit>& units, bool force = false)
    {
        return PlanImport(*Reference.Document, *Comparison.Document, units, force);
    }

    TDocument Reference;
    TDocument Comparison;
};

TEST_F(ImportPlanTest, TakesSkipsAndRefusesUnitsAndSaysSo)
{
    // Forced, because the first unit has no base record while the comparison already holds
    // "&Datei"; unforced it would be a conflict and not an update.
    const TImportPlan plan = Plan(
        {
            Unit({1, 0, 0}, "&File", "&Ablage"),  // updated (no record: the entry it replaces conflicts, see below)
            Unit({1, 0, 2}, "Open",
                 "\xC3\x96"
                 "ffnen"),                              // added
            Unit({2, 0, 0}, "Help", "Hilfe", true),     // unfinished: skipped
            Unit({1, 0, 1}, "%d files", ""),            // empty, but its key comes twice
            Unit({1, 0, 1}, "%d Files", "%d Dateien"),  // refused: the English changed
        },
        true);
    // The five units come out as one added, one updated, one skipped and two that share a single
    // refusal, so the counts need not add up to the number of units.
    EXPECT_EQ(plan.Added, 1u);
    EXPECT_EQ(plan.Updated, 1u);
    EXPECT_EQ(plan.Skipped, 1u);
    // Two units for 0001-0000-0001: both refused, once.
    ASSERT_EQ(plan.Refused.size(), 1u);
    // The doubled key outranks the faults of the single units: neither the empty target nor the
    // changed English is given as the reason.
    EXPECT_EQ(plan.Refused[0].Reason, "two units for one entry");
    // The summary mentions conflicts only when there are some; the test of the conflict report
    // below shows the longer form.
    EXPECT_EQ(ImportSummary("german.lng", plan), "german.lng: 1 added, 1 updated, 1 skipped (unfinished), 1 refused");
    // The refusal quotes the English of the first of the two units, "%d files", and not the "%d
    // Files" of the second.
    EXPECT_EQ(RefusalsText(plan, "de.po", "german.lng"),
              "de.po:20: refused: 0001-0000-0001 \"%d files\": two units for one entry\n");
    ASSERT_EQ(plan.Edits.size(), 2u);
    // An edit takes its Before from the comparison as it was planned against, so the later write
    // can tell whether the entry has changed in the meantime.
    EXPECT_TRUE(SameLngValue(plan.Edits[0].Before, TLngValue{0, u"&Datei"}));
    EXPECT_TRUE(SameLngValue(plan.Edits[0].After, TLngValue{0, u"&Ablage"}));
    // Before is empty for "Open", since the comparison has no such entry and the edit is an
    // insertion.
    EXPECT_FALSE(plan.Edits[1].Before);
}

// A unit that is planned alone, with the reason it must be refused for.
struct TRefusalCase {
    TTransferUnit Unit;
    bool Force;
    // An asterisk means refused for a reason whose wording the test leaves open.
    std::string Reason;  // empty: taken
};

TEST_F(ImportPlanTest, RefusesWhatCannotBeTaken)
{
    // The cases with "%s Dateien" and "6" show what force changes: the mismatch with %d passes,
    // and the held 5 is replaced although no base record exists. "fünf" is refused as an invalid
    // integer even though its unit also lacks a record for a held entry, so the value is checked
    // before the conflict is reported.
    const std::vector<TRefusalCase> cases = {
        {Unit({1, 0, 2}, "Opened", "Offen"), false, "the English changed since the export; it is now \"Open\""},
        {Unit({7, 0, 0}, "Gone", "Weg"), false, "the reference has no entry 0007-0000-0000"},
        {Unit({1, 0, 2}, "Open", "Zeile\nzwei"), false,
         "the translation holds a character that a .lng text cannot carry"},
        {Unit({1, 0, 1}, "%d files", "%s Dateien"), false, "*"},
        {Unit({1, 0, 1}, "%d files", "%s Dateien"), true, ""},
        {Unit({1, 0, 0}, "&File", "Datei"), false, "*"},
        {Unit({1, 0, 3}, "5", "fünf"), false, "'fünf' is not a valid integer value"},
        {Unit({1, 0, 3}, "5", "6"), true, ""},
    };
    for (const TRefusalCase& c : cases) {
        // A plan of its own for every case, because units planned together could be refused as
        // duplicates of one another.
        const TImportPlan plan = Plan({c.Unit}, c.Force);
        const std::string what = EntryKeyText(c.Unit.Key) + " " + c.Unit.Target;
        if (c.Reason.empty()) {
            EXPECT_TRUE(plan.Refused.empty()) << what;
            EXPECT_EQ(plan.Edits.size(), 1u) << what;
        } else {
            ASSERT_EQ(plan.Refused.size(), 1u) << what;
            // Leaves the wording unchecked for the asterisk; the number of refusals and the
            // absence of edits are still checked.
            if (c.Reason != "*") {
                EXPECT_EQ(plan.Refused[0].Reason, c.Reason) << what;
            }
            // A refused unit must leave no edit behind, or the import would write what it reports
            // as refused.
            EXPECT_TRUE(plan.Edits.empty()) << what;
        }
    }
}

// Describes how a unit names its entry, by key, by a second key or by a line of the reference, and
// where it must end up.
struct TPlaceCase {
    const char* Name;
    TEntryKey Key;                   // Module -1: none
    std::optional<TEntryKey> Other;  // a key in a reference or the base record
    // Zero where the unit gives no line.
    uint32_t ReferenceLine;
    // The English as the unit has it. For a unit without a key it must match the text at the given
    // line and be unique in the reference.
    const char* Source;
    std::optional<TEntryKey> Placed;  // none: refused with Reason
    const char* Reason;
};

TEST_F(ImportPlanTest, AUnitIsPlacedByItsKeysOrByItsLineOnlyWhereThatCannotBeWrong)
{
    // English: &File (line 5), %d files (6), Open (7), 5 (8), Help (9), Open again (10).
    const TPlaceCase cases[] = {
        {"by key", {2, 0, 0}, std::nullopt, 0, "Help", TEntryKey{2, 0, 0}, ""},
        {"by the key of a reference", {-1, -1, -1}, TEntryKey{2, 0, 0}, 0, "Help", TEntryKey{2, 0, 0}, ""},
        {"keys that agree", {2, 0, 0}, TEntryKey{2, 0, 0}, 5, "Help", TEntryKey{2, 0, 0}, ""},
        {"keys that disagree",
         {2, 0, 0},
         TEntryKey{1, 0, 0},
         0,
         "Help",
         std::nullopt,
         "the unit names two entries, 0001-0000-0000 and 0002-0000-0000"},
        {"by line, the English there", {-1, -1, -1}, std::nullopt, 9, "Help", TEntryKey{2, 0, 0}, ""},
        {"by line, another English there (a line added above since)",
         {-1, -1, -1},
         std::nullopt,
         8,
         "Help",
         std::nullopt,
         "the unit names no key, and the English at line 8 of the reference is now \"5\", so it cannot be placed"},
        {"by line, no entry there",
         {-1, -1, -1},
         std::nullopt,
         1,
         "Help",
         std::nullopt,
         "the unit names no key, and line 1 of the reference holds no entry"},
        {"by line, an English that two entries hold",
         {-1, -1, -1},
         std::nullopt,
         7,
         "Open",
         std::nullopt,
         "the unit names no key, and 2 entries of the reference hold its English; equal texts are not told apart by "
         "their place"},
    };
    for (const TPlaceCase& c : cases) {
        TTransferUnit unit = Unit(c.Key, c.Source, "\xC3\x9C");
        // The second key goes in as the reference key; the key from a base record is tried
        // separately after the loop.
        unit.ReferenceKey = c.Other;
        unit.ReferenceLine = c.ReferenceLine;
        // Forced, so the refusals below also show that force does not make an unplaceable unit
        // acceptable.
        const TImportPlan plan = Plan({unit}, true);
        if (c.Placed) {
            ASSERT_EQ(plan.Edits.size(), 1u) << c.Name;
            // Only the key is compared, since the question here is where the unit goes and not
            // what it writes.
            EXPECT_EQ(plan.Edits[0].Key, *c.Placed) << c.Name;
        } else {
            ASSERT_EQ(plan.Refused.size(), 1u) << c.Name;
            EXPECT_EQ(plan.Refused[0].Reason, c.Reason) << c.Name;
            EXPECT_TRUE(plan.Edits.empty()) << c.Name;
        }
    }
    // The base record names a key as well.
    TTransferUnit unit = Unit({-1, -1, -1}, "Help", "Hilfe");
    // The unit has neither a key nor a line, so the record is all that places it. The record also
    // says the entry was absent at the export, which still holds, so the unit is added without
    // force.
    unit.Base = BaseRecordOf({2, 0, 0}, std::nullopt);
    EXPECT_EQ(Plan({unit}).Added, 1u);
}

// Sets three states side by side: the entry at the export, the entry in the comparison now and the
// translator's text. The outcome follows from which of them agree.
struct TThreeWayCase {
    const char* Name;
    TEntryKey Key;
    // The two levels mean different things. std::nullopt leaves the outer one empty, so the unit
    // has no record; std::optional<TLngValue>() fills it with an empty value, a record saying that
    // the entry was absent.
    std::optional<std::optional<TLngValue>> Base;  // none: no record; else what the entry held at the export
    const char* Source;
    const char* Target;
    bool Force;
    const char* Outcome;  // "added", "updated", "unchanged", or the conflict's wording
};

TEST_F(ImportPlanTest, AnEntryThatChangedSinceTheExportIsAConflict)
{
    // The comparison holds &Datei at 0001-0000-0000 and lacks 0001-0000-0002.
    const TLngValue datei{0, u"&Datei"};
    // With a record of "&Alt" and "&Datei" in the file now, "&Ablage" is a conflict, since someone
    // changed the entry in between; with a record of "&Datei" the same unit is an update. If the
    // file already holds the translator's text, the unit is unchanged whatever the record says. A
    // unit without a record passes only where the entry is still absent.
    const TThreeWayCase cases[] = {
        {"absent then, absent now", {1, 0, 2}, std::optional<TLngValue>(), "Open", "Auf", false, "added"},
        {"absent then, filled by a colleague since",
         {1, 0, 0},
         std::optional<TLngValue>(),
         "&File",
         "&Ablage",
         false,
         "someone translated it in german.lng after the export"},
        {"the colleague's text is the translator's",
         {1, 0, 0},
         std::optional<TLngValue>(),
         "&File",
         "&Datei",
         false,
         "unchanged"},
        {"as then, replaced", {1, 0, 0}, std::optional<TLngValue>(datei), "&File", "&Ablage", false, "updated"},
        {"changed since",
         {1, 0, 0},
         std::optional<TLngValue>(TLngValue{0, u"&Alt"}),
         "&File",
         "&Ablage",
         false,
         "someone changed its translation in german.lng after the export"},
        {"removed since",
         {1, 0, 2},
         std::optional<TLngValue>(datei),
         "Open",
         "Auf",
         false,
         "someone removed its translation from german.lng after the export"},
        {"no record, absent now", {1, 0, 2}, std::nullopt, "Open", "Auf", false, "added"},
        {"no record, held now",
         {1, 0, 0},
         std::nullopt,
         "&File",
         "&Ablage",
         false,
         "de.po does not say what german.lng held at the export, and german.lng holds a translation now"},
        {"changed since, forced",
         {1, 0, 0},
         std::optional<TLngValue>(TLngValue{0, u"&Alt"}),
         "&File",
         "&Ablage",
         true,
         "updated"},
    };
    for (const TThreeWayCase& c : cases) {
        TTransferUnit unit = Unit(c.Key, c.Source, c.Target);
        // Tests the outer level, so a record of an absent entry is attached as well; only units
        // meant to have no record go without.
        if (c.Base)
            unit.Base = BaseRecordOf(c.Key, *c.Base);
        const TImportPlan plan = Plan({unit}, c.Force);
        const std::string outcome = c.Outcome;
        // These three words name counters of the plan; any other outcome is taken as the wording
        // of a conflict.
        if (outcome == "added" || outcome == "updated" || outcome == "unchanged") {
            // The three checks together also make sure that the unit is not counted under a second
            // heading.
            EXPECT_EQ(plan.Added, outcome == "added" ? 1u : 0u) << c.Name;
            EXPECT_EQ(plan.Updated, outcome == "updated" ? 1u : 0u) << c.Name;
            EXPECT_EQ(plan.Unchanged, outcome == "unchanged" ? 1u : 0u) << c.Name;
            EXPECT_TRUE(plan.Refused.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(plan.Refused.size(), 1u) << c.Name;
        // A conflict is listed among the refusals and counted in Conflicts too, so the size of
        // Refused alone does not tell the two apart.
        EXPECT_EQ(plan.Conflicts, 1u) << c.Name;
        EXPECT_TRUE(plan.Edits.empty()) << c.Name;
        const std::string text = RefusalsText(plan, "de.po", "german.lng");
        // Builds the line from its parts and searches for it, because the report goes on with the
        // two texts after it.
        EXPECT_NE(text.find(": conflict: " + EntryKeyText(c.Key) + " \"" + c.Source + "\": " + outcome +
                            "; yours was not taken\n"),
                  std::string::npos)
            << c.Name << ": " << text;
    }
}

TEST_F(ImportPlanTest, AConflictShowsTheTranslatorBothTexts)
{
    TTransferUnit unit = Unit({1, 0, 0}, "&File", "&Ablage");
    // Records that the entry was absent at the export, while the comparison now holds "&Datei", as
    // if a colleague had translated it since.
    unit.Base = BaseRecordOf(unit.Key, std::nullopt);
    const TImportPlan plan = Plan({unit});
    // The conflict is in plan.Refused, yet the summary says 0 refused and 1 conflict, so it is not
    // counted twice.
    EXPECT_EQ(ImportSummary("german.lng", plan),
              "german.lng: 0 added, 0 updated, 0 skipped (unfinished), 0 refused, 1 conflict");
    // 20 is the unit's line in de.po and 5 the entry's line in german.lng. The padding after
    // "yours:" makes both texts start in the same column.
    EXPECT_EQ(RefusalsText(plan, "de.po", "german.lng"),
              "de.po:20: conflict: 0001-0000-0000 \"&File\": someone translated it in german.lng after the export; "
              "yours was not taken\n"
              "    now in german.lng:5: \"&Datei\"\n"
              "    yours:               \"&Ablage\"\n");
}

TEST_F(ImportPlanTest, TheSameTextAgainChangesNothing)
{
    // Trailing blanks do not count as a difference. The unit has neither a record nor force, so
    // this also shows that an equal text is recognised before a missing record makes a conflict.
    const TImportPlan plan = Plan({Unit({1, 0, 0}, "&File", "&Datei  ")});
    EXPECT_EQ(plan.Unchanged, 1u);
    EXPECT_TRUE(plan.Edits.empty());
}

TEST(BaseRecordTest, IsFoundWhereverTheToolsPutIt)
{
    // The two records share one key and differ in what the entry held, which the test of
    // disagreeing records below relies on.
    const TBaseRecord absent = BaseRecordOf({1, 0, 4}, std::nullopt);
    const TBaseRecord held = BaseRecordOf({1, 0, 4}, TLngValue{0, u"Datei \u00F6ffnen  "});
    EXPECT_EQ(BaseRecordText(absent), "[quorvale-base 0001-0000-0004 none]");
    // Compares the length alone: the form for a held entry ends in 16 characters where the absent
    // one says "none", and their value is not pinned.
    EXPECT_EQ(BaseRecordText(held).size(), std::string("[quorvale-base 0001-0000-0004 0123456789abcdef]").size());
    EXPECT_TRUE(BaseRecordHolds(held, TLngValue{0, u"Datei \u00F6ffnen"}));  // trailing blanks aside
    // The type is part of what is recorded, so the same characters as an integer are another
    // value.
    EXPECT_FALSE(BaseRecordHolds(held, TLngValue{1, u"Datei \u00F6ffnen"}));
    // Absent and held are kept apart in both directions: a record of a text does not match a
    // missing entry, and a record of absence does.
    EXPECT_FALSE(BaseRecordHolds(held, std::nullopt));
    EXPECT_TRUE(BaseRecordHolds(absent, std::nullopt));
    // On a line of its own, joined to the note's text (lconvert), among other comments.
    EXPECT_EQ(FindBaseRecord(BaseRecordText(held)), held);
    // The record touches the sentence before it and has text after it, so it must be found by its
    // brackets and not by line breaks.
    EXPECT_EQ(FindBaseRecord("Missing in german.lng." + BaseRecordText(absent) + " more"), absent);
    // The same record twice is no contradiction and still counts as one.
    EXPECT_EQ(FindBaseRecord("a\n" + BaseRecordText(absent) + "\n" + BaseRecordText(absent)), absent);
    EXPECT_EQ(FindBaseRecord(BaseRecordText(absent) + BaseRecordText(held)), std::nullopt);  // two that disagree
    // In turn: a word other than "none", a key without its leading zeros, a value that is too
    // short and a missing closing bracket. A damaged record reads as no record, so an import
    // treats the unit as one whose state at the export is unknown.
    for (const char* broken : {"[quorvale-base 0001-0000-0004 nothing]", "[quorvale-base 1-0-4 none]",
                               "[quorvale-base 0001-0000-0004 0123]", "[quorvale-base 0001-0000-0004 none"})
        EXPECT_EQ(FindBaseRecord(broken), std::nullopt) << broken;
}

TEST(ExportUnitsTest, CollectsMissingAndSuspiciousItemsAndLeavesOutWhatXmlCannotCarry)
{
    // The four entries cover four outcomes: a translation to check, a character that the export
    // leaves out, a plain missing text and an integer.
    const auto reference = LoadDocument(LngBytes(LngLines(
        "English", 0x0409,
        {"0001-0000-0000-0:%d files", "0001-0000-0001-0:Be\x07ll", "0001-0000-0002-0:Open", "0001-0000-0003-1:5"})));
    // Only the first entry is translated, with %s where the English has %d, which makes it
    // suspicious and not missing.
    const auto comparison = LoadDocument(LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:%s Dateien"})));
    TAvailableLocalization english, german;
    english.FileName = "dir/english.lng";
    german.FileName = "dir/german.lng";
    TExportRequest request;
    // Asks for doubtful translations in addition to the missing ones.
    request.Suspicious = true;
    std::vector<TLeftOut> leftOut;
    // Entries that cannot be exported come back through leftOut and not as an exception, so the
    // remaining units are still collected.
    const TTransferFile file = CollectExportUnits(*reference.Document, english, *comparison.Document, german,
                                                  *reference.Tree, *comparison.Tree, request, leftOut);
    // Only the file name is kept; the directory of either path does not reach the transfer file.
    EXPECT_EQ(file.Original, "german.lng");
    EXPECT_EQ(file.ReferenceFile, "english.lng");
    ASSERT_EQ(file.Units.size(), 2u);
    EXPECT_EQ(file.Units[0].Kind, TItemKind::Suspicious);
    // A suspicious unit takes its present translation along but is marked unfinished, and an
    // import skips such units as long as the mark is there.
    EXPECT_EQ(file.Units[0].Target, "%s Dateien");
    EXPECT_TRUE(file.Units[0].Unfinished);
    EXPECT_NE(file.Units[0].Note.find("placeholder"), std::string::npos) << file.Units[0].Note;
    EXPECT_EQ(file.Units[1].Kind, TItemKind::Missing);
    EXPECT_EQ(file.Units[1].Source, "Open");
    EXPECT_EQ(file.Units[1].ReferenceLine, 7u);
    ASSERT_EQ(leftOut.size(), 1u);  // the bell; the integer is not asked for
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments.
    EXPECT_EQ(leftOut[0].Key, (TEntryKey{1, 0, 1}));
}

}  // namespace
}  // namespace quorvale
