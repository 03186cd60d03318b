// The comparison walk: item keys and lines, the walk of a pair, the merge over two trees with and without
// checks, and the whole run with its warnings and failures.
#include "core/compare/Comparison.h"
#include "ExpectThrow.h"
#include "TestFiles.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// Pins down how two language files are compared, from the number that orders the entries up to a
// whole run with its warnings and failures. The fixture tests write a.lng and b.lng into a
// temporary directory, scan it into a list and compare two list positions; the outcome is copied
// into fixture fields, while the hooks log their calls in Events. Tests that damage or remove a
// file do so between the scan and the comparison, because the comparison loads the files again.
// The WalkPair and CompareTrees tests load both trees through TLoadedPair and call the walk
// directly, without hooks.
TEST(ItemKey, OrdersByModuleSubmoduleAndPropertyInSixtyFourBits)
{
    // Module, submodule and property take four decimal digits each: 25 * 100000000 + 3 * 10000 +
    // 45 = 2500030045.
    EXPECT_EQ(ItemKey(25, 3, 45), 2500030045);
    EXPECT_GT(ItemKey(25, 3, 45), ItemKey(1, 0, 0));
    // Module 22 is the first whose key, 2200000000, exceeds the 32-bit maximum of 2147483647;
    // module 21 still fits.
    EXPECT_GT(ItemKey(22, 0, 0), int64_t{INT32_MAX});
    EXPECT_EQ(ItemKey(9999, 9999, 9999), 999999999999);
    // The largest key of module 1 is 199999999, one below the first key of module 2, so modules
    // cannot overlap while each part stays within 9999.
    EXPECT_LT(ItemKey(1, 9999, 9999), ItemKey(2, 0, 0));
}

TEST(ItemLine, WritesFourDigitsPerNumber)
{
    EXPECT_EQ(ItemLine(7, 12, 345, 0, "Open"), "0007-0012-0345-0:Open");
    EXPECT_EQ(ItemLine(0, 9999, 45, 0, ""), "0000-9999-0045-0:");
    // A number over four digits keeps its last four, so 12345 becomes 2345 and the columns of the
    // line stay in place.
    EXPECT_EQ(ItemLine(12345, 0, 0, 0, "x"), "2345-0000-0000-0:x");
}

// Entries of a file, written as "M-S-P" for a text property or "M-S-Pi" for an integer one.
std::vector<std::string> Entries(std::initializer_list<const char*> keys)
{
    std::vector<std::string> lines;
    for (std::string key : keys) {
        // The suffix is read from the last character, so a key must not be empty: back() on an
        // empty string is undefined.
        const bool integer = key.back() == 'i';
        if (integer)
            key.pop_back();
        int m, s, p;
        std::sscanf(key.c_str(), "%d-%d-%d", &m, &s, &p);
        char line[64];
        // The text repeats the key, so an expected line shows which entry it came from: "1-1-2"
        // gives "0001-0001-0002-0:t1-1-2" and "1-2-1i" gives "0001-0002-0001-1:7". The temporary
        // string behind c_str() lives until the call ends.
        std::snprintf(line, sizeof line, "%04d-%04d-%04d-%d:%s", m, s, p, integer ? 1 : 0,
                      integer ? "7" : ("t" + key).c_str());
        lines.push_back(line);
    }
    return lines;
}

class ComparisonFixture : public testing::Test {
protected:
    // Writes the reference and the comparison file and runs the comparison on them.
    void Compare(const std::vector<std::string>& reference, const std::vector<std::string>& comparison)
    {
        // A second call in the same test writes the same two names again, so it compares the new
        // contents. The names also fix the positions: a.lng is expected at index 0 and b.lng at
        // index 1.
        WriteLng(FDir.File("a.lng"), "A reference", 0x0409, reference);
        WriteLng(FDir.File("b.lng"), "B comparison", 0x0407, comparison);
        Run(0, 1);
    }

    void Run(int referenceIndex, int comparisonIndex)
    {
        FList = GetAvailableLocalizations(FDir.Text());
        // A failed ASSERT leaves Run but not the calling test, which would then check fields that
        // this run never filled.
        ASSERT_EQ(FList->size(), 2u);
        Collect(CompareLanguages(*FList, referenceIndex, comparisonIndex, Hooks()));
    }

    // Overwrites each result field, with empty values when there is no result, so nothing from an
    // earlier run in the same test survives. Events is left alone and keeps growing across runs.
    void Collect(const std::optional<TComparisonResult>& result)
    {
        Ran = result.has_value();
        Missing = result ? result->Missing : TStringList{};
        Unnecessary = result ? result->Unnecessary : TStringList{};
        MissingLines = result ? result->MissingLines : std::vector<uint32_t>{};
        UnnecessaryLines = result ? result->UnnecessaryLines : std::vector<uint32_t>{};
        Warnings = result ? result->Warnings : std::vector<std::string>{};
    }

    // All three hooks append to the one Events list, which lets a test check their order relative
    // to each other. They capture the fixture, so they must not be called after it is gone.
    TComparisonHooks Hooks()
    {
        TComparisonHooks hooks;
        hooks.Warning = [this](const std::string& text) { Events.push_back("warning " + text); };
        hooks.BeginBusy = [this] { Events.push_back("busy"); };
        hooks.EndBusy = [this] { Events.push_back("normal"); };
        return hooks;
    }

    TempDir FDir;
    std::unique_ptr<TAvailableLocalizationList> FList;
    bool Ran = false;
    TStringList Missing;
    TStringList Unnecessary;
    std::vector<uint32_t> MissingLines;
    std::vector<uint32_t> UnnecessaryLines;
    std::vector<std::string> Warnings;
    std::vector<std::string> Events;
};

TEST_F(ComparisonFixture, ListsWhatEachSideLacksInKeyOrder)
{
    // 1-2-1 is an integer in the reference and a text in the comparison, yet it appears in neither
    // list: entries match by key, not by type.
    Compare(Entries({"1-1-1", "1-1-2", "1-2-1i", "2-1-1"}), Entries({"1-1-2", "1-2-1", "3-1-1"}));
    EXPECT_EQ(Missing, (TStringList{"0001-0001-0001-0:t1-1-1", "0002-0001-0001-0:t2-1-1"}));
    EXPECT_EQ(Unnecessary, (TStringList{"0003-0001-0001-0:t3-1-1"}));
    // Each item with its entry's line in its own file: the entries stand from line 5 on.
    EXPECT_EQ(MissingLines, (std::vector<uint32_t>{5, 8}));
    EXPECT_EQ(UnnecessaryLines, (std::vector<uint32_t>{7}));
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "normal"}));
}

TEST_F(ComparisonFixture, GoesOnAfterTheComparisonHasEnded)
{
    // The comparison's last key, 1-1-2, falls between two reference keys. What remains of the
    // reference, 1-1-3 in the same module and 2-1-1 in the next, must still be listed.
    Compare(Entries({"1-1-1", "1-1-3", "2-1-1"}), Entries({"1-1-2"}));
    EXPECT_EQ(Missing, (TStringList{"0001-0001-0001-0:t1-1-1", "0001-0001-0003-0:t1-1-3", "0002-0001-0001-0:t2-1-1"}));
    EXPECT_EQ(Unnecessary, (TStringList{"0001-0001-0002-0:t1-1-2"}));
}

TEST_F(ComparisonFixture, GoesOnAfterTheReferenceHasEnded)
{
    Compare(Entries({"1-1-1"}), Entries({"1-1-1", "1-1-2", "2-0-0"}));
    EXPECT_TRUE(Missing.empty());
    EXPECT_EQ(Unnecessary, (TStringList{"0001-0001-0002-0:t1-1-2", "0002-0000-0000-0:t2-0-0"}));
}

TEST_F(ComparisonFixture, IntegerPropertiesMatchButNeverShow)
{
    // 5-0-1 exists in the reference alone, but as an integer it is kept out of Missing. The walk
    // itself does report such entries, so leaving them out belongs to building the lists.
    Compare(Entries({"5-0-1i", "5-0-2"}), Entries({"5-0-2"}));
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(Missing.empty());
    EXPECT_TRUE(Unnecessary.empty());
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(ComparisonFixture, KeysBeyondThirtyTwoBitsSortAfterSmallOnes)
{
    // Cut to a signed 32-bit value, 2500030045 would turn into -1794937251 and sort before
    // 100000000, the key of 1-0-0. A merge would then list 25-3-45 on both sides instead of
    // matching it.
    Compare(Entries({"1-0-0", "25-3-45"}), Entries({"25-3-45"}));
    EXPECT_EQ(Missing, (TStringList{"0001-0000-0000-0:t1-0-0"}));
    EXPECT_TRUE(Unnecessary.empty());
}

TEST_F(ComparisonFixture, AnEmptyTextGivesALineEndingInTheColon)
{
    Compare({"0001-0002-0003-0:"}, {});
    EXPECT_EQ(Missing, (TStringList{"0001-0002-0003-0:"}));
}

TEST_F(ComparisonFixture, HeaderEntry0003OfOneSideIsMissingAndOfBothMatches)
{
    Compare({"0000-0000-0003-0:Sample"}, {});
    EXPECT_EQ(Missing, (TStringList{"0000-0000-0003-0:Sample"}));
    // The texts differ but the key is the same, which is enough for a match.
    Compare({"0000-0000-0003-0:Sample"}, {"0000-0000-0003-0:Beispiel"});
    EXPECT_TRUE(Missing.empty());
}

TEST_F(ComparisonFixture, TheSameEntryOnBothSidesMatchesEverything)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1", "2-2-2"}));
    // Not compared here, but Run insists on two files in the list.
    WriteLng(FDir.File("b.lng"), "B", 0x0407, {});
    Run(0, 0);
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(Missing.empty());
    EXPECT_TRUE(Unnecessary.empty());
}

TEST_F(ComparisonFixture, NoSelectionOnEitherSideDoesNothing)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, {});
    WriteLng(FDir.File("b.lng"), "B", 0x0407, {});
    FList = GetAvailableLocalizations(FDir.Text());
    EXPECT_FALSE(CompareLanguages(*FList, -1, 1, Hooks()).has_value());
    EXPECT_FALSE(CompareLanguages(*FList, 0, -1, Hooks()).has_value());
    EXPECT_FALSE(CompareLanguages(*FList, -1, -1, Hooks()).has_value());
    // Without both selections the run ends before the busy hook, so there is no cursor change to
    // undo.
    EXPECT_TRUE(Events.empty());
}

// A file that lost everything after its third line since the scan.
void Truncate(const std::string& path)
{
    WriteBytes(path, LngBytes({"Localization[V1.0]", "0000-0000-0000-0:Emptied", "0000-0000-0001-1:0x0409"}));
}

TEST_F(ComparisonFixture, AnEmptiedComparisonWarnsAndListsNothing)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1", "1-1-2"}));
    WriteLng(FDir.File("b.lng"), "B", 0x0407, Entries({"1-1-1"}));
    // The scan has to see the intact file; the truncation that follows is then first noticed when
    // the comparison loads it.
    FList = GetAvailableLocalizations(FDir.Text());
    Truncate(FDir.File("b.lng"));
    Collect(CompareLanguages(*FList, 0, 1, Hooks()));
    // The warning arrives while the run is still busy, and the normal cursor comes back
    // afterwards. The run also returns a result, which carries the same warning.
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "warning Comparison language file is empty!", "normal"}));
    EXPECT_EQ(Warnings, (std::vector<std::string>{kComparisonEmptyWarning}));
    EXPECT_TRUE(Missing.empty());
    EXPECT_TRUE(Unnecessary.empty());
}

TEST_F(ComparisonFixture, AnEmptiedReferenceWarnsWhateverTheComparisonHolds)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1"}));
    WriteLng(FDir.File("b.lng"), "B", 0x0407, Entries({"1-1-1"}));
    FList = GetAvailableLocalizations(FDir.Text());
    Truncate(FDir.File("a.lng"));
    // With both files emptied, the reference is reported and the comparison gets no warning of its
    // own.
    Truncate(FDir.File("b.lng"));
    Collect(CompareLanguages(*FList, 0, 1, Hooks()));
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "warning Reference language file is empty!", "normal"}));
    EXPECT_EQ(Warnings, (std::vector<std::string>{kReferenceEmptyWarning}));
    EXPECT_TRUE(Missing.empty());
}

TEST_F(ComparisonFixture, AFailedLoadRestoresTheCursor)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1"}));
    WriteLng(FDir.File("b.lng"), "B", 0x0407, {"0002-0000-0000-0:x", "0001-0000-0000-0:y"});
    FList = GetAvailableLocalizations(FDir.Text());
    EXPECT_THROW_MSG((CompareLanguages(*FList, 0, 1, Hooks())), ELocalization, "Invalid module number in line 6!");
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "normal"}));
}

TEST_F(ComparisonFixture, AVanishedFileFailsWithTheOpenError)
{
    WriteLng(FDir.File("a.lng"), "A", 0x0409, {});
    WriteLng(FDir.File("b.lng"), "B", 0x0407, {});
    FList = GetAvailableLocalizations(FDir.Text());
    std::filesystem::remove(FDir.File("b.lng"));
    EXPECT_THROW(CompareLanguages(*FList, 0, 1, Hooks()), EFOpenError);
    // EndBusy has run although the load threw, so the cursor is restored on the failure path too.
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "normal"}));
}

// Loads the two files a.lng (reference) and b.lng (comparison) of `dir`.
struct TLoadedPair {
    // List must stay declared before the two trees: members are initialised in declaration order,
    // and both loads take pointers into the list.
    explicit TLoadedPair(const TempDir& dir)
        : List(GetAvailableLocalizations(dir.Text())), Reference(LoadLocalization(&(*List)[0])),
          Comparison(LoadLocalization(&(*List)[1]))
    {}
    // The destructor body runs before the members are destroyed, so both trees still exist during
    // this call.
    ~TLoadedPair() { FreeAvailableLocalizations(List); }
    std::unique_ptr<TAvailableLocalizationList> List;
    std::unique_ptr<TLocalization> Reference, Comparison;
};

TEST(WalkPair, MeetsEveryKeyOnceInOrderWithTheEntriesThatHoldIt)
{
    TempDir dir;
    // Across submodule and module ends, with whole modules on one side only, and integers in both lists.
    WriteLng(dir.File("a.lng"), "A", 0x0409, Entries({"1-0-0", "1-0-1", "1-3-0i", "4-0-0", "6-1-2"}));
    WriteLng(dir.File("b.lng"), "B", 0x0407, Entries({"1-0-1", "1-3-0", "2-0-0i", "4-0-0", "4-0-9"}));
    const TLoadedPair pair(dir);
    std::vector<std::string> seen;
    WalkPair(*pair.Reference, *pair.Comparison, [&](const TPairEntry& entry) {
        const char* place = entry.Place == TPairPlace::Missing       ? "missing"
                            : entry.Place == TPairPlace::Unnecessary ? "unnecessary"
                                                                     : "common";
        // Each side's pointer is there exactly where that side holds the key, with that key's line.
        std::string text = std::string(place) + " " + EntryItemLine(entry);
        if (entry.Reference)
            text += " r" + std::to_string(entry.Reference->Line);
        if (entry.Comparison)
            text += " c" + std::to_string(entry.Comparison->Line);
        seen.push_back(text);
    });
    // clang-format off
    const std::vector<std::string> expected = {
        "common 0000-0000-0002-1:1 r4 c4",  // the one header entry that a tree holds
        "missing 0001-0000-0000-0:t1-0-0 r5",
        "common 0001-0000-0001-0:t1-0-1 r6 c5",
        "common 0001-0003-0000-0:t1-3-0 r7 c6",  // an integer in the reference: the comparison's entry
        "unnecessary 0002-0000-0000-1:7 c7",
        "common 0004-0000-0000-0:t4-0-0 r8 c8",
        "unnecessary 0004-0000-0009-0:t4-0-9 c9",
        "missing 0006-0001-0002-0:t6-1-2 r9",
    };
    // clang-format on
    EXPECT_EQ(seen, expected);
}

TEST(WalkPair, WalksATreeWithoutEntriesAgainstAFullOne)
{
    TempDir dir;
    WriteLng(dir.File("a.lng"), "A", 0x0409, Entries({"1-0-0"}));
    WriteLng(dir.File("b.lng"), "B", 0x0407, Entries({"1-0-0", "2-0-0"}));
    const TLoadedPair pair(dir);
    const TLocalization empty;
    std::vector<TPairPlace> places;
    WalkPair(empty, *pair.Comparison, [&](const TPairEntry& entry) { places.push_back(entry.Place); });
    // Three places for two written entries: the header entry counts as well. A default-constructed
    // tree lacks even that one, so nothing can match.
    EXPECT_EQ(places, std::vector<TPairPlace>(3, TPairPlace::Unnecessary));
    places.clear();
    WalkPair(*pair.Reference, empty, [&](const TPairEntry& entry) { places.push_back(entry.Place); });
    EXPECT_EQ(places, std::vector<TPairPlace>(2, TPairPlace::Missing));
}

TEST(CompareTrees, ChecksInTheSameWalkAndKeepsEachFindingsItemLine)
{
    TempDir dir;
    WriteLng(dir.File("a.lng"), "A", 0x0409,
             {"0001-0001-0001-0:&Open", "0001-0001-0002-0:%d files", "0001-0001-0003-0:Gone", "0001-0001-0004-1:3"});
    WriteLng(
        dir.File("b.lng"), "B", 0x0407,
        {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:%s Dateien", "0001-0001-0004-0:Drei", "0001-0001-0005-0:Neu"});
    const TLoadedPair pair(dir);
    TComparisonResult result;
    // Each check has one pair to find: the accelerator & is absent from "Offnen", %d became %s,
    // and an integer became a text.
    const TCheckSet checks = TCheckSet().Add(TCheck::Accelerator).Add(TCheck::Placeholder).Add(TCheck::Type);
    CompareTrees(*pair.Reference, *pair.Comparison, checks, TEndingMarks(), result);
    // Entries held by one side go to the lists and yield no findings, since there is no
    // counterpart to check them against.
    EXPECT_EQ(result.Missing, TStringList{"0001-0001-0003-0:Gone"});
    EXPECT_EQ(result.Unnecessary, TStringList{"0001-0001-0005-0:Neu"});
    EXPECT_EQ(result.MissingLines, std::vector<uint32_t>{7});
    EXPECT_EQ(result.UnnecessaryLines, std::vector<uint32_t>{8});
    std::vector<std::pair<std::string, TCheck>> found;
    // The item line of a finding shows the comparison's entry, not the reference's.
    for (const TEntryFinding& entry : result.Findings)
        found.emplace_back(entry.ItemLine, entry.Finding.Check);
    const std::vector<std::pair<std::string, TCheck>> expected = {
        {"0001-0001-0001-0:Offnen", TCheck::Accelerator},
        {"0001-0001-0002-0:%s Dateien", TCheck::Placeholder},
        {"0001-0001-0004-0:Drei", TCheck::Type},
    };
    EXPECT_EQ(found, expected);
    // The findings are those of CheckPair, in its order.
    const std::vector<TFinding> alone = CheckPair(*pair.Reference, *pair.Comparison, checks, TEndingMarks());
    // Has to be an ASSERT: with unequal sizes the loop below could index past the end of the
    // findings.
    ASSERT_EQ(alone.size(), result.Findings.size());
    for (size_t k = 0; k < alone.size(); ++k) {
        EXPECT_EQ(alone[k].Message, result.Findings[k].Finding.Message);
        EXPECT_EQ(alone[k].Line, result.Findings[k].Finding.Line);
    }
}

}  // namespace
