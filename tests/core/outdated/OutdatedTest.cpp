// The outdated-items rule over small histories and against a baseline, and the values as files store them.
#include "core/outdated/BaselineRule.h"
#include "core/outdated/HistoryRule.h"
#include "core/outdated/OutdatedResult.h"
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

struct TStep {
    std::optional<TValues> Reference;
    std::optional<TValues> Comparison;
};

struct THistoryCase {
    const char* Name;
    std::vector<TStep> States;            // oldest first; the last is the files on disk
    std::map<int, std::string> Outdated;  // property number to the English that was translated
};

// Each state shares a side's pointer with the state before when that side is unchanged, as the history
// library gives them.
std::vector<TOutdatedState> Build(const std::vector<TStep>& steps)
{
    std::vector<TOutdatedState> states;
    for (size_t k = 0; k < steps.size(); ++k) {
        TOutdatedState state;
        const bool sameR = k > 0 && steps[k].Reference == steps[k - 1].Reference;
        const bool sameL = k > 0 && steps[k].Comparison == steps[k - 1].Comparison;
        state.Reference = sameR ? states.back().Reference : Entries(steps[k].Reference);
        state.Comparison = sameL ? states.back().Comparison : Entries(steps[k].Comparison);
        state.Origin.Kind = k + 1 == steps.size() ? TStateOrigin::TKind::WorkingFiles : TStateOrigin::TKind::Commit;
        state.Origin.Commit = std::string(40, static_cast<char>('a' + k));
        states.push_back(std::move(state));
    }
    return states;
}

class OutdatedHistory : public testing::TestWithParam<THistoryCase> {};

TEST_P(OutdatedHistory, ListsTheEntriesWhoseEnglishChangedAfterTranslation)
{
    const auto states = Build(GetParam().States);
    const TOutdatedResult result = FindOutdatedInHistory(states);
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
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, OutdatedHistory, testing::ValuesIn(kHistoryCases),
                         [](const testing::TestParamInfo<THistoryCase>& test) { return std::string(test.param.Name); });

TEST(OutdatedHistoryDetails, ItemsCarryTheValuesNowAndTheCommitOfTheTranslation)
{
    const auto states = Build({{TValues{{1, "Open file"}, {2, "Close"}}, TValues{{1, "Datei öffnen"}, {2, "X"}}},
                               {TValues{{1, "Open file"}, {2, "Close"}}, TValues{{1, "Datei öffnen"}, {2, "Y"}}},
                               {TValues{{1, "Open a file"}, {2, "Close!"}}, TValues{{1, "Datei öffnen"}, {2, "Y"}}}});
    const TOutdatedResult result = FindOutdatedInHistory(states);
    ASSERT_EQ(result.Items.size(), 2u);
    const TOutdatedItem& first = result.Items[0];
    EXPECT_EQ(OutdatedKeyText(first), "0001-0000-0001");
    EXPECT_EQ(Utf8Text(first.Text), "Open a file");
    EXPECT_EQ(Utf8Text(first.Was), "Open file");
    EXPECT_EQ(Utf8Text(first.Translation), "Datei öffnen");
    ASSERT_LT(first.Origin, result.Origins.size());
    EXPECT_EQ(result.Origins[first.Origin].Commit, std::string(40, 'a'));
    const TOutdatedItem& second = result.Items[1];
    EXPECT_EQ(result.Origins[second.Origin].Commit, std::string(40, 'b'));
    // Key 1 was translated in the oldest state that holds L: history ends there.
    EXPECT_TRUE(result.HistoryEnds);
    ASSERT_TRUE(result.HistoryEnd.has_value());
    EXPECT_EQ(result.HistoryEnd->ShortText(), "aaaaaaa");
}

TEST(OutdatedHistoryDetails, NoHistoryEndWhenEveryTranslationIsNewerThanTheOldestState)
{
    const auto states = Build({{TValues{{1, "Open"}}, TValues{{1, "X"}}},
                               {TValues{{1, "Open"}}, TValues{{1, "Öffnen"}}},
                               {TValues{{1, "Open file"}}, TValues{{1, "Öffnen"}}}});
    const TOutdatedResult result = FindOutdatedInHistory(states);
    ASSERT_EQ(result.Items.size(), 1u);
    EXPECT_FALSE(result.HistoryEnds);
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

}  // namespace
}  // namespace quorvale
