// The comparison walk: item keys and lines, the cursor, the merge over two trees, and the whole run with
// its warnings and failures.
#include "core/Comparison.h"
#include "ExpectThrow.h"
#include "TestFiles.h"
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// Checks the comparison from its smallest parts up: the key that orders entries, the line that
// shows one, then whole runs of CompareLanguages. ComparisonFixture writes two files, scans their
// directory and copies the outcome into its fields, while the hooks record the order of busy,
// warning and normal in Events. Tests that damage a file do so between the scan and the
// comparison, because the comparison loads the files itself. The last two tests load one tree and
// drive NextItem and AddItemLine directly.
TEST(ItemKey, OrdersByModuleSubmoduleAndPropertyInSixtyFourBits)
{
    // The key is module * 10^8 + submodule * 10^4 + property, so 25, 3, 45 gives 2,500,000,000 +
    // 30,000 + 45. Four decimal digits per number keep the fields apart: 1, 9999, 9999 gives
    // 199,999,999, one below 2, 0, 0.
    EXPECT_EQ(ItemKey(25, 3, 45), 2500030045);
    EXPECT_GT(ItemKey(25, 3, 45), ItemKey(1, 0, 0));
    EXPECT_GT(ItemKey(22, 0, 0), int64_t{INT32_MAX});
    EXPECT_EQ(ItemKey(9999, 9999, 9999), 999999999999);
    EXPECT_LT(ItemKey(1, 9999, 9999), ItemKey(2, 0, 0));
}

TEST(ItemLine, WritesFourDigitsPerNumber)
{
    EXPECT_EQ(ItemLine(7, 12, 345, 0, "Open"), "0007-0012-0345-0:Open");
    EXPECT_EQ(ItemLine(0, 9999, 45, 0, ""), "0000-9999-0045-0:");
    // A number above 9999 keeps its last four digits, so the columns stay where they are.
    EXPECT_EQ(ItemLine(12345, 0, 0, 0, "x"), "2345-0000-0000-0:x");
}

// Entries of a file, written as "M-S-P" for a text property or "M-S-Pi" for an integer one.
std::vector<std::string> Entries(std::initializer_list<const char*> keys)
{
    // "1-2-1i" becomes "0001-0002-0001-1:7" and "1-1-1" becomes "0001-0001-0001-0:t1-1-1". The
    // text repeats the key, so an expected line shows which entry it came from.
    std::vector<std::string> lines;
    for (std::string key : keys) {
        const bool integer = key.back() == 'i';
        if (integer)
            key.pop_back();
        int m, s, p;
        std::sscanf(key.c_str(), "%d-%d-%d", &m, &s, &p);
        char line[64];
        // The temporary string made from "t" + key lives until the end of this full expression, so
        // its c_str() is valid for the call.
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
        // File names and language names both begin with a and b, which puts the reference at index
        // 0 and the comparison at index 1 of the scanned list. A second call in the same test
        // overwrites both files.
        WriteLng(FDir.File("a.lng"), "A reference", 0x0409, reference);
        WriteLng(FDir.File("b.lng"), "B comparison", 0x0407, comparison);
        Run(0, 1);
    }

    // Scans again on each call, so FList matches the files just written. The ASSERT leaves this
    // function and not the calling test; the fields then keep what they held before.
    void Run(int referenceIndex, int comparisonIndex)
    {
        FList = GetAvailableLocalizations(FDir.Text());
        ASSERT_EQ(FList->size(), 2u);
        Collect(CompareLanguages(*FList, referenceIndex, comparisonIndex, Hooks()));
    }

    // An empty result clears the lists, so nothing of an earlier run remains in them. Events is
    // not cleared here and goes on growing through a test.
    void Collect(const std::optional<TComparisonResult>& result)
    {
        Ran = result.has_value();
        Missing = result ? result->Missing : TStringList{};
        Unnecessary = result ? result->Unnecessary : TStringList{};
        Warnings = result ? result->Warnings : std::vector<std::string>{};
    }

    // The lambdas hold a pointer to the fixture and append to its Events, so the hooks must not be
    // used after the fixture is gone.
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
    // Tells a run that found no differences from one that was refused: both leave the lists empty.
    bool Ran = false;
    TStringList Missing;
    TStringList Unnecessary;
    std::vector<std::string> Warnings;
    std::vector<std::string> Events;
};

TEST_F(ComparisonFixture, ListsWhatEachSideLacksInKeyOrder)
{
    // Entry 1-2-1 is an integer in the reference and a text in the comparison and is in neither
    // list: the key has no type in it, so the two match.
    Compare(Entries({"1-1-1", "1-1-2", "1-2-1i", "2-1-1"}), Entries({"1-1-2", "1-2-1", "3-1-1"}));
    EXPECT_EQ(Missing, (TStringList{"0001-0001-0001-0:t1-1-1", "0002-0001-0001-0:t2-1-1"}));
    EXPECT_EQ(Unnecessary, (TStringList{"0003-0001-0001-0:t3-1-1"}));
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "normal"}));
}

TEST_F(ComparisonFixture, GoesOnAfterTheComparisonHasEnded)
{
    // The comparison's one entry lies between the reference's first two. Once it is passed, the
    // rest of the reference must still be walked and listed as missing.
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
    // The integer 5-0-1 is absent from the comparison, yet no list names it. The walk must still
    // step over it to bring both sides to 5-0-2.
    Compare(Entries({"5-0-1i", "5-0-2"}), Entries({"5-0-2"}));
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(Missing.empty());
    EXPECT_TRUE(Unnecessary.empty());
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(ComparisonFixture, KeysBeyondThirtyTwoBitsSortAfterSmallOnes)
{
    // 25-3-45 has the key 2,500,030,045. Cut to 32 signed bits it would be negative and sort
    // before 1-0-0, and the merge would then pair the entries wrongly.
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
    // Entry 0003 is compared like any other although it stands in module 0. In the second run the
    // texts differ and still match, since the key alone decides.
    Compare({"0000-0000-0003-0:Sample"}, {});
    EXPECT_EQ(Missing, (TStringList{"0000-0000-0003-0:Sample"}));
    Compare({"0000-0000-0003-0:Sample"}, {"0000-0000-0003-0:Beispiel"});
    EXPECT_TRUE(Missing.empty());
}

TEST_F(ComparisonFixture, TheSameEntryOnBothSidesMatchesEverything)
{
    // The second file has no part in the comparison; it is there because Run demands two entries
    // in the list.
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1", "2-2-2"}));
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
    EXPECT_TRUE(Events.empty());
}

// A file that lost everything after its third line since the scan.
void Truncate(const std::string& path)
{
    WriteBytes(path, LngBytes({"Localization[V1.0]", "0000-0000-0000-0:Emptied", "0000-0000-0001-1:0x0409"}));
}

TEST_F(ComparisonFixture, AnEmptiedComparisonWarnsAndListsNothing)
{
    // The list is made while b.lng still has its entry, and the file shrinks afterwards. The
    // warning must come between busy and normal, and it reaches the caller twice: through the hook
    // and in the result.
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1", "1-1-2"}));
    WriteLng(FDir.File("b.lng"), "B", 0x0407, Entries({"1-1-1"}));
    FList = GetAvailableLocalizations(FDir.Text());
    Truncate(FDir.File("b.lng"));
    Collect(CompareLanguages(*FList, 0, 1, Hooks()));
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "warning Comparison language file is empty!", "normal"}));
    EXPECT_EQ(Warnings, (std::vector<std::string>{kComparisonEmptyWarning}));
    EXPECT_TRUE(Missing.empty());
    EXPECT_TRUE(Unnecessary.empty());
}

TEST_F(ComparisonFixture, AnEmptiedReferenceWarnsWhateverTheComparisonHolds)
{
    // Both files are emptied, and the reference's warning is the only one: the comparison's
    // emptiness adds none.
    WriteLng(FDir.File("a.lng"), "A", 0x0409, Entries({"1-1-1"}));
    WriteLng(FDir.File("b.lng"), "B", 0x0407, Entries({"1-1-1"}));
    FList = GetAvailableLocalizations(FDir.Text());
    Truncate(FDir.File("a.lng"));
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
    EXPECT_EQ(Events, (std::vector<std::string>{"busy", "normal"}));
}

TEST(NextItem, WalksInListOrderAndStaysOnTheLastProperty)
{
    TempDir dir;
    WriteLng(dir.File("a.lng"), "A", 0x0409, Entries({"1-0-0", "1-0-1", "1-3-0", "4-0-0"}));
    auto list = GetAvailableLocalizations(dir.Text());
    const auto tree = LoadLocalization(&list->front());
    // These are positions in the lists, not the numbers in the file: submodule 3 of module 1 is at
    // position 1, and module 4 is at position 2, after the header module and module 1.
    int32_t m = 0, s = 0, p = 0;  // on header entry 0002
    std::vector<std::tuple<int32_t, int32_t, int32_t>> seen;
    while (!NextItem(*tree, m, s, p))
        seen.emplace_back(m, s, p);
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> expected = {{1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 0, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::make_tuple(m, s, p), std::make_tuple(2, 0, 0));
    // True means that there was nothing to move to. The step onto the last entry still returned
    // false, which is why the loop above recorded it.
    EXPECT_TRUE(NextItem(*tree, m, s, p));
    EXPECT_EQ(std::make_tuple(m, s, p), std::make_tuple(2, 0, 0));
}

TEST(AddItemLine, WritesTextPropertiesOnlyAndChecksPositions)
{
    TempDir dir;
    WriteLng(dir.File("a.lng"), "A", 0x0409, Entries({"1-0-0"}));
    auto list = GetAvailableLocalizations(dir.Text());
    const auto tree = LoadLocalization(&list->front());
    TStringList lines;
    AddItemLine(lines, *tree, 0, 0, 0);  // header entry 0002, an integer
    AddItemLine(lines, *tree, 1, 0, 0);
    EXPECT_EQ(lines, TStringList{"0001-0000-0000-0:t1-0-0"});
    // The tree has the header at position 0 and module 1 at position 1, so 2 is past the end, as
    // is a second property below.
    EXPECT_THROW(AddItemLine(lines, *tree, 2, 0, 0), std::out_of_range);
    EXPECT_THROW(AddItemLine(lines, *tree, 1, 0, 1), std::out_of_range);
}

}  // namespace
