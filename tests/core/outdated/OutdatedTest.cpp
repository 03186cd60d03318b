// The outdated-items rule over small histories and against a baseline, and the values as files store them.
#include "core/outdated/BaselineRule.h"
#include "core/outdated/HistoryRule.h"
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/RemovedRule.h"
#include "core/outdated/StoredEntries.h"

#include "TestFiles.h"
#include "core/compare/Comparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {
namespace {

using test::Utf16;

// The message of what `statement` throws as an exception of TError; "(nothing)" when it throws nothing.
template <typename TError, typename F>
std::string ThrownMessage(F statement)
{
    try {
        statement();
    } catch (const TError& error) {
        return error.what();
    }
    return "(nothing)";
}

// A file's values in a table: key (the property number of module 1) to "value"; a value that begins with
// "#" is an integer entry holding the rest.
using TValues = std::map<int, std::string>;

std::shared_ptr<const TStoredEntries> Entries(const std::optional<TValues>& values)
{
    if (!values)
        return nullptr;
    std::vector<TStoredEntries::TValue> list;
    for (const auto& [prop, value] : *values) {
        const bool integer = !value.empty() && value[0] == '#';
        list.push_back(
            {ItemKey(1, 0, prop), static_cast<uint8_t>(integer ? 1 : 0), Utf16(integer ? value.substr(1) : value)});
    }
    return std::make_shared<TStoredEntries>(TStoredEntries::FromValues(list));
}

// The file of a table's values: an entry line for each, "!" alone a file that does not load.
std::string FileOf(const TValues& values)
{
    if (values.size() == 1 && values.begin()->second == "!")
        return "not a Unicode file";
    std::vector<std::string> lines;
    for (const auto& [prop, value] : values) {
        const bool integer = !value.empty() && value[0] == '#';
        lines.push_back("0001-0000-" + std::to_string(10000 + prop).substr(1) + (integer ? "-1:" : "-0:") +
                        (integer ? value.substr(1) : value));
    }
    return test::LngBytes(test::LngLines("Deutsch", 0x0407, lines));
}

// One state of a table's history. Its parents are the states before it that it names, by their place in the
// table; by default the one right before it (none for the first).
struct TStep {
    std::optional<TValues> Reference;  // none: the file is not there
    std::optional<TValues> Comparison;
    std::optional<std::vector<size_t>> Parents = std::nullopt;
    bool Cut = false;  // its parents are not there (a shallow clone)
};

// A history written as a table, oldest state first, the last the files on disk. Each version is read as the
// history library reads one: a whole file first, then each after the version read before it, and equal
// contents are one version, as equal blobs are.
class TTableHistory final : public THistory {
public:
    explicit TTableHistory(std::vector<TStep> steps) : FSteps(std::move(steps)) {}

    size_t States() override { return FSteps.size(); }
    std::span<const size_t> Parents(size_t state) override
    {
        FParents.clear();
        const size_t step = StepOf(state);
        if (FSteps[step].Parents)
            for (const size_t parent : *FSteps[step].Parents)
                FParents.push_back(StepOf(parent));
        else if (step > 0)
            FParents.push_back(state + 1);
        return FParents;
    }
    bool Cut(size_t state) override { return FSteps[StepOf(state)].Cut; }
    TVersion Version(size_t state, size_t file) override
    {
        const TStep& step = FSteps[StepOf(state)];
        const std::optional<TValues>& values = file == 0 ? step.Reference : step.Comparison;
        if (!values)
            return 0;
        const auto [found, added] = FVersions.try_emplace({file, FileOf(*values)}, FVersions.size() + 1);
        return found->second;
    }
    std::shared_ptr<const TStoredEntries> Entries(size_t file, TVersion version) override
    {
        for (const auto& [key, number] : FVersions) {
            if (number != version)
                continue;
            try {
                auto& last = FLast[file];
                last = std::make_shared<const TStoredEntries>(last ? TStoredEntries::ParseAfter(*last, key.second, "t")
                                                                   : TStoredEntries::Parse(key.second, "t"));
                return last;
            } catch (const EFileError&) {
                return nullptr;
            }
        }
        return nullptr;
    }
    TStateOrigin Origin(size_t state) override
    {
        TStateOrigin origin;
        if (state == 0)
            return origin;
        origin.Kind = TStateOrigin::TKind::Commit;
        origin.Commit = std::string(40, static_cast<char>('a' + StepOf(state)));
        return origin;
    }

private:
    size_t StepOf(size_t state) const { return FSteps.size() - 1 - state; }

    std::vector<TStep> FSteps;
    std::vector<size_t> FParents;
    std::map<std::pair<size_t, std::string>, TVersion> FVersions;
    std::map<size_t, std::shared_ptr<const TStoredEntries>> FLast;
};

TOutdatedResult Find(std::vector<TStep> steps)
{
    TTableHistory history(std::move(steps));
    auto results = FindOutdatedInHistory(history, 1);
    if (!results || results->size() != 1)
        throw std::runtime_error("no result");
    return std::move(results->front());
}

struct THistoryCase {
    const char* Name;
    std::vector<TStep> States;            // oldest first; the last is the files on disk
    std::map<int, std::string> Outdated;  // property number to the English that was translated
};

class OutdatedHistory : public testing::TestWithParam<THistoryCase> {};

TEST_P(OutdatedHistory, ListsTheEntriesWhoseEnglishChangedAfterTranslation)
{
    const TOutdatedResult result = Find(GetParam().States);
    std::map<int, std::string> found;
    for (const auto& item : result.Items) {
        EXPECT_EQ(item.Module, 1);
        found[item.Prop] = Utf8Text(item.Was);
    }
    EXPECT_EQ(found, GetParam().Outdated);
}

// clang-format off
const THistoryCase kHistoryCases[] = {
    {"ChangedAfterTranslation",
     {{TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file or folder…"}}, TValues{{1, "Datei öffnen"}}}},
     {{1, "Open file"}}},
    {"ChangedInTheSameCommit",
     {{TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Eine Datei öffnen"}}}},
     {}},
    {"TranslatedAfterTheChange",
     {{TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Eine Datei öffnen"}}}},
     {}},
    {"ChangeAndRevert",
     {{TValues{{1, "Open file"}, {2, "Save"}}, TValues{{1, "Datei öffnen"}, {2, "Speichern"}}},
      {TValues{{1, "Open a file"}, {2, "Save"}}, TValues{{1, "Datei öffnen"}, {2, "Speichern"}}},
      {TValues{{1, "Open file"}, {2, "Save"}}, TValues{{1, "Datei öffnen"}, {2, "Speichern"}}}},
     {}},
    {"TranslatedBeforeTheReferenceHadIt",
     {{TValues{}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}}},
     {}},
    {"IntegerEntriesByTheirNumber",
     {{TValues{{1, "#16"}, {2, "#1"}, {3, "#7"}}, TValues{{1, "#16"}, {2, "#1"}, {3, "#7"}}},
      {TValues{{1, "#0x10"}, {2, "1"}, {3, "#7"}}, TValues{{1, "#16"}, {2, "#1"}, {3, "#7"}}}},
     {{2, "1"}}},
    {"UncommittedEditOfTheTranslation",
     {{TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Eine Datei öffnen"}}}},
     {}},
    {"UncommittedEditOfTheReference",
     {{TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Datei öffnen"}}}},
     {{1, "Open file"}}},
    {"BlanksAddedToTheEnglishOnly",
     {{TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, "Open  "}}, TValues{{1, "Öffnen"}}}},
     {}},
    {"BlanksTakenFromTheTranslationOnly",
     {{TValues{{1, "Open"}}, TValues{{1, "Öffnen "}}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen "}}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}}},
     {{1, "Open"}}},
    {"LeadingBlanksCount",
     {{TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, " Open"}}, TValues{{1, "Öffnen"}}}},
     {{1, "Open"}}},
    {"TranslationRemovedAndAddedAgainLater",
     {{TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, "Open"}}, TValues{}},
      {TValues{{1, "Open file"}}, TValues{}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, "Open a file"}}, TValues{{1, "Öffnen"}}}},
     {{1, "Open file"}}},
    {"ComparisonFileAbsentForAWhile",
     {{TValues{{1, "Open"}}, std::nullopt},
      {TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}}},
     {{1, "Open"}}},
    {"OnlyKeysBothHoldNow",
     {{TValues{{1, "Open"}, {2, "Close"}}, TValues{{1, "Öffnen"}, {2, "Schließen"}}},
      {TValues{{1, "Open file"}}, TValues{{2, "Schließen"}}}},
     {}},
    // A translation made on a side branch from the old English, merged after the English changed: judged
    // against the English of the commit on the branch that made it.
    {"TranslatedOnAMergedBranch",
     {{TValues{{1, "Open"}, {2, "Save"}}, TValues{{1, "Öffnen"}, {2, "Sichern"}}},
      {TValues{{1, "Open"}, {2, "Save"}}, TValues{{1, "Öffnen!"}, {2, "Sichern"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}, {2, "Save"}}, TValues{{1, "Öffnen"}, {2, "Speichern"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}, {2, "Save"}}, TValues{{1, "Öffnen!"}, {2, "Speichern"}}, std::vector<size_t>{2, 1}},
      {TValues{{1, "Open file"}, {2, "Save"}}, TValues{{1, "Öffnen!"}, {2, "Speichern"}}}},
     {{1, "Open"}}},
    // The branch merged into holds the same value as the merged one: the value is followed there, as blame
    // follows the first parent.
    {"TheSameValueOnBothBranches",
     {{TValues{{1, "Open"}}, TValues{{1, "Auf"}}},
      {TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}, std::vector<size_t>{2, 1}}},
     {}},
    // A merge that holds a value neither branch had (a conflict resolved by hand) made it itself.
    {"AValueTheMergeMade",
     {{TValues{{1, "Open"}}, TValues{{1, "Auf"}}},
      {TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}}, TValues{{1, "Auf!"}}, std::vector<size_t>{0}},
      {TValues{{1, "Open file"}}, TValues{{1, "Datei öffnen"}}, std::vector<size_t>{2, 1}}},
     {}},
    // A version that does not load is passed over: the values around it are followed through it.
    {"AVersionThatDoesNotLoad",
     {{TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
      {TValues{{1, "Open"}}, TValues{{1, "!"}}},
      {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}}},
     {{1, "Open"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, OutdatedHistory, testing::ValuesIn(kHistoryCases),
                         [](const testing::TestParamInfo<THistoryCase>& test) { return std::string(test.param.Name); });

TEST(OutdatedHistoryDetails, ItemsCarryTheValuesNowAndTheCommitOfTheTranslation)
{
    const TOutdatedResult result =
        Find({{TValues{{1, "Open file"}, {2, "Close"}}, TValues{{1, "Datei öffnen"}, {2, "X"}}},
              {TValues{{1, "Open file"}, {2, "Close"}}, TValues{{1, "Datei öffnen"}, {2, "Y"}}},
              {TValues{{1, "Open a file"}, {2, "Close!"}}, TValues{{1, "Datei öffnen"}, {2, "Y"}}}});
    ASSERT_EQ(result.Items.size(), 2u);
    const TOutdatedItem& first = result.Items[0];
    EXPECT_EQ(OutdatedKeyText(first), "0001-0000-0001");
    EXPECT_EQ(first.Line, 5u);
    EXPECT_EQ(first.TranslationLine, 5u);
    EXPECT_EQ(Utf8Text(first.Text), "Open a file");
    EXPECT_EQ(Utf8Text(first.Was), "Open file");
    EXPECT_EQ(Utf8Text(first.Translation), "Datei öffnen");
    ASSERT_LT(first.Origin, result.Origins.size());
    EXPECT_EQ(result.Origins[first.Origin].Commit, std::string(40, 'a'));
    const TOutdatedItem& second = result.Items[1];
    EXPECT_EQ(result.Origins[second.Origin].Commit, std::string(40, 'b'));
    ASSERT_TRUE(result.Oldest.has_value());
    EXPECT_EQ(result.Oldest->Commit, std::string(40, 'a'));
    // Key 1 was translated in the root state: a file's first commit is no end of its history.
    EXPECT_FALSE(result.HistoryEnds);
}

TEST(OutdatedHistoryDetails, HistoryCutShortEndsThere)
{
    const TOutdatedResult result = Find({{TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}, std::nullopt, true},
                                         {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}}});
    ASSERT_EQ(result.Items.size(), 1u);
    EXPECT_TRUE(result.HistoryEnds);
    ASSERT_TRUE(result.HistoryEnd.has_value());
    EXPECT_EQ(result.HistoryEnd->ShortText(), "aaaaaaa");
}

TEST(OutdatedHistoryDetails, SeveralComparisonsInOneWalk)
{
    // Two translations of one English: each is followed on its own, the English read once for both.
    class TTwo final : public THistory {
    public:
        size_t States() override { return 3; }
        std::span<const size_t> Parents(size_t state) override
        {
            return state == 0   ? std::span<const size_t>(FOne)
                   : state == 1 ? std::span<const size_t>(FTwo)
                                : std::span<const size_t>();
        }
        bool Cut(size_t) override { return false; }
        TVersion Version(size_t state, size_t file) override { return 1 + file * 10 + (file == 2 ? 0 : state); }
        std::shared_ptr<const TStoredEntries> Entries(size_t file, TVersion version) override
        {
            ++Reads[file];
            const size_t state = file == 2 ? 0 : version - 1 - file * 10;
            if (file == 0)
                return ::quorvale::Entries(TValues{{1, state == 2 ? "Open" : "Open file"}});
            if (file == 1)
                return ::quorvale::Entries(TValues{{1, state == 0 ? "Datei öffnen" : "Öffnen"}});
            return ::quorvale::Entries(TValues{{1, "Ouvrir"}});
        }
        TStateOrigin Origin(size_t state) override
        {
            TStateOrigin origin;
            origin.Kind = state == 0 ? TStateOrigin::TKind::WorkingFiles : TStateOrigin::TKind::Commit;
            origin.Commit = std::string(40, static_cast<char>('0' + state));
            return origin;
        }
        std::map<size_t, int> Reads;

    private:
        const size_t FOne[1] = {1};
        const size_t FTwo[1] = {2};
    } history;
    const auto results = FindOutdatedInHistory(history, 2);
    ASSERT_TRUE(results.has_value());
    ASSERT_EQ(results->size(), 2u);
    EXPECT_TRUE((*results)[0].Items.empty());   // German was translated anew on disk
    ASSERT_EQ((*results)[1].Items.size(), 1u);  // French stayed as it was at the root
    EXPECT_EQ(Utf8Text((*results)[1].Items[0].Was), "Open");
    EXPECT_EQ(history.Reads[0], 2);  // the English now, and at the root
}

TEST(OutdatedHistoryDetails, ACancelledWalkGivesNothing)
{
    class TCancelled final : public THistory {
    public:
        size_t States() override { return 1; }
        std::span<const size_t> Parents(size_t) override { return {}; }
        bool Cut(size_t) override { return false; }
        TVersion Version(size_t, size_t) override { return 1; }
        std::shared_ptr<const TStoredEntries> Entries(size_t, TVersion) override
        {
            return ::quorvale::Entries(TValues{{1, "Open"}});
        }
        TStateOrigin Origin(size_t) override { return {}; }
        bool Cancelled() override { return true; }
    } history;
    EXPECT_FALSE(FindOutdatedInHistory(history, 1).has_value());
}

TEST(OutdatedOrigin, DateInTheCommittersZone)
{
    TStateOrigin origin;
    origin.Kind = TStateOrigin::TKind::Commit;
    origin.Time = 1740960000;  // 2025-03-03 00:00 UTC
    EXPECT_EQ(origin.DateText(), "2025-03-03");
    origin.Offset = -60;
    EXPECT_EQ(origin.DateText(), "2025-03-02");
    origin.Time = -1;
    origin.Offset = 0;
    EXPECT_EQ(origin.DateText(), "1969-12-31");
}

// ---------------------------------------------------------------------------------------------------------
// Against a baseline

TEST(OutdatedBaseline, ChangedEnglishWithAnUntouchedTranslation)
{
    const auto rNow = Entries(TValues{{1, "Open a file"}, {2, "Close"}, {3, "Save as"}, {4, "New"}});
    const auto lNow = Entries(TValues{{1, "Datei öffnen"}, {2, "Schließen"}, {3, "Neu speichern"}, {4, "Neu"}});
    const auto rThen = Entries(TValues{{1, "Open file"}, {2, "Close"}, {3, "Save"}});
    const auto lThen = Entries(TValues{{1, "Datei öffnen"}, {2, "Schließen"}, {3, "Speichern"}});
    TStateOrigin origin;
    origin.Kind = TStateOrigin::TKind::Baseline;
    origin.Path = "/releases/1.2";

    const auto result = FindOutdatedAgainstBaseline(*rNow, *lNow, *rThen, lThen.get(), origin, "Deutsch");
    ASSERT_EQ(result.Items.size(), 1u);  // 3 was translated anew, 4 is new in R
    EXPECT_EQ(result.Items[0].Prop, 1);
    EXPECT_EQ(Utf8Text(result.Items[0].Was), "Open file");
    EXPECT_EQ(result.Origins.at(result.Items[0].Origin).Path, "/releases/1.2");
    EXPECT_TRUE(result.Notes.empty());

    // Without L_B every changed reference entry is listed, and a note says why.
    const auto without = FindOutdatedAgainstBaseline(*rNow, *lNow, *rThen, nullptr, origin, "Deutsch");
    ASSERT_EQ(without.Items.size(), 2u);
    EXPECT_EQ(without.Items[1].Prop, 3);
    ASSERT_EQ(without.Notes.size(), 1u);
    EXPECT_NE(without.Notes[0].find("holds no file in the language of Deutsch"), std::string::npos);
}

TEST(OutdatedBaseline, DirectoryFoundByLanguageNotByName)
{
    test::TempDir now, then;
    test::WriteLng(now.File("english.lng"), "English", 0x0409, {"0001-0000-0001-0:Open a file"});
    test::WriteLng(now.File("german.lng"), "Deutsch", 0x0407, {"0001-0000-0001-0:Datei öffnen"});
    test::WriteLng(then.File("en.lng"), "English", 0x0409, {"0001-0000-0001-0:Open file"});
    test::WriteLng(then.File("de.lng"), "Deutsch", 0x0407, {"0001-0000-0001-0:Datei öffnen"});
    const auto list = GetAvailableLocalizations(now.Text());
    const auto* r = FindSameLanguage(*list, 0x0409);
    const auto* l = FindSameLanguage(*list, 0x0407);
    ASSERT_TRUE(r && l);

    const auto result = FindOutdatedAgainstDirectory(*r, *l, then.Text());
    ASSERT_EQ(result.Items.size(), 1u);
    EXPECT_EQ(Utf8Text(result.Items[0].Translation), "Datei öffnen");
    EXPECT_EQ(result.Items[0].Line, 5u);

    // A baseline without German: French is not taken for it.
    std::filesystem::remove(then.File("de.lng"));
    test::WriteLng(then.File("fr.lng"), "Français", 0x040C, {"0001-0000-0001-0:Ouvrir"});
    const auto without = FindOutdatedAgainstDirectory(*r, *l, then.Text());
    EXPECT_EQ(without.Items.size(), 1u);
    EXPECT_EQ(without.Notes.size(), 1u);

    EXPECT_NE(ThrownMessage<EOutdatedSource>([&] {
                  FindOutdatedAgainstDirectory(*r, *l, then.File("missing"));
              }).find("is no directory"),
              std::string::npos);
}

// ---------------------------------------------------------------------------------------------------------
// Values as stored

TEST(StoredEntries, KeepTheValueAsTheLoaderReadsItAndRefuseWhatTheLoaderRefuses)
{
    const std::string bytes = test::LngBytes(
        test::LngLines("Deutsch", 0x0407,
                       {"; comment", "", "0001-0000-0001-0:  Ja  ", "0001-0000-0002-1:0x10", "0002-0001-0000-0:A\nB"}));
    const auto entries = TStoredEntries::Parse(bytes, "german.lng");
    ASSERT_EQ(entries.Entries().size(), 4u);  // header entry 0002 and three more
    const auto* yes = entries.Find(ItemKey(1, 0, 1));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(entries.Value(*yes), u"  Ja");
    EXPECT_EQ(yes->Line, 7u);
    const auto* number = entries.Find(ItemKey(1, 0, 2));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Type, 1);
    EXPECT_EQ(entries.Value(*number), u"0x10");
    EXPECT_EQ(number->Integer, 16);
    EXPECT_EQ(entries.Value(*entries.Find(ItemKey(2, 1, 0))), u"AB");

    struct TBad {
        std::vector<std::string> Entries;
        const char* Message;
    };
    const TBad bad[] = {
        {{"0001-0000-0002-0:a", "0001-0000-0001-0:b"}, "Invalid property number in line 6!"},
        {{"0002-0000-0000-0:a", "0001-0000-0001-0:b"}, "Invalid module number in line 6!"},
        {{"0001-0000-0000-2:a"}, "Invalid property type in line 5!"},
        {{"0001-0000-0000-1:many"}, "'many' is not a valid integer value"},
    };
    for (const auto& [lines, message] : bad)
        EXPECT_EQ(ThrownMessage<EFileError>([&] {
                      TStoredEntries::Parse(test::LngBytes(test::LngLines("Deutsch", 0x0407, lines)), "german.lng");
                  }),
                  message);
    EXPECT_NE(
        ThrownMessage<ELocalization>([] { TStoredEntries::Parse("abc", "german.lng"); }).find("is not a Unicode file!"),
        std::string::npos);
}

// The translations of entries removed since: of each key that the files no longer both hold as texts, the
// newest state's English and translation.
TEST(RemovedTranslations, AreTheNewestThatBothFilesHeldOfAKeyTheyNoLongerBothHold)
{
    TTableHistory history({
        {TValues{{1, "Open"}, {2, "Quit"}, {3, "Save"}, {4, "Help"}, {5, "#3"}},
         TValues{{1, "Öffnen"}, {2, "Ende"}, {3, "Sichern"}, {4, "Hilfe"}, {5, "#3"}}},
        {TValues{{1, "Open"}, {2, "Quit now"}, {3, "Save"}, {4, "Help"}, {5, "#3"}},
         TValues{{1, "Öffnen"}, {2, "Jetzt beenden"}, {3, "Speichern"}, {4, "Hilfe"}, {5, "#3"}}},
        // Now: 2 is gone from the translation, 3 from the reference; 1 and 4 are pairs still; 5 is an integer.
        {TValues{{1, "Open"}, {2, "Quit now"}, {4, "Help"}}, TValues{{1, "Öffnen"}, {3, "Speichern"}, {4, "Hilfe"}}},
    });
    const auto removed = FindRemovedInHistory(history);
    ASSERT_TRUE(removed);
    std::map<int, std::pair<std::u16string, std::u16string>> found;
    for (const TRemovedTranslation& entry : *removed) {
        EXPECT_EQ(entry.Module, 1);
        found[entry.Prop] = {entry.English, entry.Translation};
    }
    EXPECT_EQ(found, (std::map<int, std::pair<std::u16string, std::u16string>>{{2, {u"Quit now", u"Jetzt beenden"}},
                                                                               {3, {u"Save", u"Speichern"}}}));

    // Without a history before the files on disk, nothing.
    TTableHistory now({{TValues{{1, "Open"}}, TValues{{2, "Ende"}}}});
    EXPECT_EQ(FindRemovedInHistory(now)->size(), 0u);
}

}  // namespace
}  // namespace quorvale
