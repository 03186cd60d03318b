// The translation memory's suggestions: a table of texts asked for and what each source gives, the rules
// of the entry asked for, of history and of the second language, and the memory of a loaded pair.
#include "core/memory/TranslationMemory.h"

#include "ScopedSettings.h"
#include "TestFiles.h"

#include "core/platform/Platform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvale {
// Runs as GoogleTest prints them when a comparison fails: kind and text.
void PrintTo(const TDiffRun& run, std::ostream* out)
{
    *out << (run.Kind == TDiffKind::Kept      ? "kept"
             : run.Kind == TDiffKind::Removed ? "removed"
                                              : "added")
         << " \"" << run.Text << "\"";
}

namespace {

TEntryKey Key(int32_t prop) { return TEntryKey{1, 0, prop}; }

std::unique_ptr<TLocalization> Load(const std::string& name, unsigned langID, std::vector<std::string> entries)
{
    const std::string bytes = test::LngBytes(test::LngLines(name, langID, std::move(entries)));
    TAvailableLocalization entry;
    entry.FileName = name + ".lng";
    TMemorySource source(bytes.data(), bytes.size());
    return LoadLocalization(entry, source, bytes.size());
}

TTranslationMemory Memory()
{
    return TTranslationMemory({
        {Key(1), "Open file", "Datei öffnen"},
        {Key(2), "Open file", "Datei öffnen"},  // the same pair twice: one suggestion
        {Key(3), "Open file", "Öffne Datei"},
        {Key(4), "Open a file or folder", "Datei oder Ordner öffnen"},
        {Key(5), "Save &As...", "Speichern &unter..."},
        {Key(6), "%s files copied.", "%s Dateien kopiert."},
        {Key(7), "%d files copied.", "%d Dateien kopiert."},
        {Key(8), "Cu&t", "&Ausschneiden"},
        {Key(9), "Close", ""},  // no translation: no pair
    });
}

// "percent source translation" for each suggestion.
std::vector<std::string> Lines(const std::vector<TSuggestion>& suggestions)
{
    std::vector<std::string> lines;
    for (const TSuggestion& s : suggestions)
        lines.push_back(std::to_string(s.Percent()) + " " + std::string(SuggestionSourceName(s.Source)) + " " +
                        s.Translation);
    return lines;
}

TEST(TranslationMemory, SuggestionsForATableOfTexts)
{
    const TTranslationMemory memory = Memory();
    EXPECT_EQ(memory.Size(), 8u);
    const struct {
        const char* Name;
        const char* English;
        int32_t Prop;  // the entry asked for; 0 for none
        std::vector<std::string> Expected;
    } cases[] = {
        {"the same English, each translation once, its own entry left out",
         "Open file",
         1,
         {"100 same English Datei öffnen", "100 same English Öffne Datei"}},
        {"similar English", "Open a file", 0, {"81 similar English Datei öffnen", "81 similar English Öffne Datei"}},
        {"nothing similar enough", "Print", 0, {}},
        {"as alike, the one that reads the same conversions ranks first",
         "%i files copied.",
         0,
         {"93 similar English %d Dateien kopiert.", "93 similar English %s Dateien kopiert."}},
        {"access keys do not count", "Save As...", 0, {"99 similar English Speichern &unter..."}},
        {"another access key", "&Cut", 0, {"99 similar English &Ausschneiden"}},
        {"an empty text", "", 0, {}},
    };
    for (const auto& c : cases) {
        TMemoryQuery query;
        query.English = c.English;
        if (c.Prop != 0)
            query.Key = Key(c.Prop);
        EXPECT_EQ(Lines(memory.Suggest(query)), c.Expected) << c.Name;
        // Asked for the best alone (as an export is), the same first suggestion.
        query.MaxSuggestions = 1;
        const std::vector<std::string> first(c.Expected.begin(), c.Expected.begin() + (c.Expected.empty() ? 0 : 1));
        EXPECT_EQ(Lines(memory.Suggest(query)), first) << c.Name;
    }
}

TEST(TranslationMemory, AFuzzySuggestionMarksTheWordsThatDiffer)
{
    TMemoryQuery query;
    query.English = "Open a file";
    const std::vector<TSuggestion> suggestions = Memory().Suggest(query);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0].English, "Open file");
    EXPECT_EQ(suggestions[0].Key, Key(1));
    EXPECT_EQ(
        suggestions[0].Difference,
        (std::vector<TDiffRun>{{TDiffKind::Kept, "Open "}, {TDiffKind::Removed, "a "}, {TDiffKind::Kept, "file"}}));
    query.English = "Open file";
    EXPECT_TRUE(Memory().Suggest(query)[0].Difference.empty());
    query.Differences = false;
    query.English = "Open a file";
    EXPECT_TRUE(Memory().Suggest(query)[0].Difference.empty());
}

TEST(TranslationMemory, TheMinimumAndTheNumberAsked)
{
    TMemoryQuery query;
    query.English = "Open a file";
    query.MinimumSimilarity = 82;
    EXPECT_TRUE(Memory().Suggest(query).empty());
    query.MinimumSimilarity = 40;
    query.MaxSuggestions = 1;
    EXPECT_EQ(Lines(Memory().Suggest(query)), std::vector<std::string>{"81 similar English Datei öffnen"});
    // A text longer than the longest looked for by similarity finds the same English alone.
    query.LongestFuzzy = 10;
    EXPECT_TRUE(Memory().Suggest(query).empty());
    query.English = "Open a file or folder";
    EXPECT_EQ(Lines(Memory().Suggest(query)), std::vector<std::string>{"100 same English Datei oder Ordner öffnen"});
}

TEST(TranslationMemory, HistoryGivesEarlierAndRemovedTranslations)
{
    TTranslationMemory memory = Memory();
    // Entry 4 was translated when its English read "Open folder" and has not been touched since; entry 20
    // was removed from the translation.
    memory.SetHistory({{Key(4), "Open folder", "Datei oder Ordner öffnen", false},
                       {Key(20), "Open a file or a folder", "Eine Datei oder einen Ordner öffnen", true}});
    TMemoryQuery query;
    query.English = "Open a file or folder";
    query.Key = Key(4);
    EXPECT_EQ(Lines(memory.Suggest(query)),
              (std::vector<std::string>{"91 removed entry Eine Datei oder einen Ordner öffnen"}));
    query.MinimumSimilarity = 50;
    EXPECT_EQ(Lines(memory.Suggest(query)),
              (std::vector<std::string>{"91 removed entry Eine Datei oder einen Ordner öffnen",
                                        "52 earlier translation of this entry Datei oder Ordner öffnen"}));
    // The entry's own pair, the same English but retired, stands in the way of the best alone neither.
    query.MaxSuggestions = 1;
    EXPECT_EQ(Lines(memory.Suggest(query)),
              (std::vector<std::string>{"91 removed entry Eine Datei oder einen Ordner öffnen"}));
    query.MaxSuggestions = 9;
    // The entry's pair no longer counts for the English now; the English it was made for finds it.
    query.Key = std::nullopt;
    query.MinimumSimilarity = 95;
    EXPECT_TRUE(memory.Suggest(query).empty());
    query.English = "Open folder";
    EXPECT_EQ(Lines(memory.Suggest(query)), std::vector<std::string>{"100 same English Datei oder Ordner öffnen"});
    // Replaced by none: the pair counts again.
    memory.SetHistory({});
    query.English = "Open a file or folder";
    EXPECT_EQ(Lines(memory.Suggest(query)), std::vector<std::string>{"100 same English Datei oder Ordner öffnen"});
}

TEST(TranslationMemory, TheSecondLanguageComesLastWithinTheNumberAsked)
{
    TTranslationMemory memory = Memory();
    auto spanish = std::make_shared<TSecondLanguage>();
    spanish->Name = "Español";
    spanish->Texts = {{Key(1), "Abrir archivo"}, {Key(5), "Guardar &como..."}};
    memory.SetSecondLanguage(spanish);
    TMemoryQuery query;
    query.English = "Open file";
    query.Key = Key(1);
    EXPECT_EQ(Lines(memory.Suggest(query)),
              (std::vector<std::string>{"100 same English Datei öffnen", "100 same English Öffne Datei",
                                        "100 second language Abrir archivo"}));
    query.MaxSuggestions = 2;
    EXPECT_EQ(Lines(memory.Suggest(query)),
              (std::vector<std::string>{"100 same English Datei öffnen", "100 second language Abrir archivo"}));
    query.Key = Key(4);  // an entry the second language lacks
    EXPECT_EQ(memory.Suggest(query).size(), 2u);
    EXPECT_EQ(memory.Suggest(query).back().Source, TSuggestionSource::SameEnglish);
    query.Key = std::nullopt;  // no entry: no second language
    EXPECT_EQ(memory.Suggest(query).back().Source, TSuggestionSource::SameEnglish);
}

TEST(TranslationMemory, FromALoadedPairTakesTheKeysBothHoldAsTexts)
{
    const test::TCodePageGuard codePage(1252);
    const auto english = Load(
        "English", 0x0409,
        {"0001-0000-0001-0:Open file", "0001-0000-0002-0:Save", "0001-0000-0003-1:5", "0001-0000-0004-0:Open files"});
    const auto german = Load("Deutsch", 0x0407,
                             {"0001-0000-0001-0:Datei öffnen", "0001-0000-0003-0:fünf",
                              "0001-0000-0004-0:Dateien öffnen", "0001-0000-0005-0:Extra"});
    const TTranslationMemory memory = TTranslationMemory::FromTrees(*english, *german);
    EXPECT_EQ(memory.Size(), 2u);
    TMemoryQuery query;
    query.English = "Open file";
    query.Key = TEntryKey{1, 0, 1};
    EXPECT_EQ(Lines(memory.Suggest(query)), std::vector<std::string>{"90 similar English Dateien öffnen"});
}

}  // namespace
}  // namespace quorvale
