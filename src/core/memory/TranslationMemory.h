// The translation memory of a pair of files: every English text that the comparison translates, with its
// translation, indexed (FuzzyIndex.h) so that the suggestions for a text are found without measuring every
// entry. Beside the pair it takes the translations that history knows (what an entry read before its
// English changed, or before it was removed) and the texts of a second language of the directory.
//
// Texts here are UTF-8. The similarity is Similarity.h's measure; a suggestion at or above the minimum is
// never missed.
#pragma once

#include "core/lng/EntryKey.h"
#include "core/lng/Localization.h"
#include "core/memory/FuzzyIndex.h"
#include "core/memory/Similarity.h"
#include "core/memory/WordDiff.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvale {

// Where a suggestion comes from, in the order that ranks suggestions of equal similarity.
enum class TSuggestionSource : uint8_t {
    SameEnglish,         // another entry whose English is the same
    EarlierTranslation,  // this entry's translation before its English changed
    SimilarEnglish,      // another entry whose English is similar
    RemovedEntry,        // the translation of an entry that has since been removed
    SecondLanguage,      // this entry in a second language of the directory
};

// "same English", "similar English", "earlier translation of this entry", "removed entry", "second
// language": stable names for outputs that say where a suggestion came from.
std::string_view SuggestionSourceName(TSuggestionSource source);

struct TSuggestion {
    TSuggestionSource Source = TSuggestionSource::SameEnglish;
    double Similarity = 0;  // percent; 100 for the same English (and for the second language's same entry)
    TEntryKey Key;          // the entry it comes from
    std::string English;    // the English it translates
    std::string Translation;
    // Where its English differs from the text asked for, word by word (asked -> its English); empty for the
    // same English and the second language.
    std::vector<TDiffRun> Difference;

    // The similarity in whole percent, rounded down: 100 only for the same English and the second language.
    int Percent() const { return static_cast<int>(Similarity); }
};

inline constexpr int kDefaultSimilarity = 75;

struct TMemoryQuery {
    std::string_view English;
    // The entry asked for: its own translation is never suggested to it, its earlier ones are.
    std::optional<TEntryKey> Key;
    int MinimumSimilarity = kDefaultSimilarity;
    size_t MaxSuggestions = 9;
    bool Differences = true;  // compute TSuggestion::Difference
    // The longest text, in characters, that the pairs are searched for by similarity; a longer one finds
    // the same English only (and what history knows). 0 for no limit. Measuring two long texts takes time
    // that grows with the product of their lengths: a window that must answer at once sets one.
    size_t LongestFuzzy = 0;
};

// A translation that history knows: the English it was made for, and whether the entry was removed since
// (else its English changed since).
struct THistoryTranslation {
    TEntryKey Key;
    std::string English;
    std::string Translation;
    bool Removed = false;
};

// The texts of a second language, by key, and the name to show it by.
struct TSecondLanguage {
    std::string Name;
    std::vector<std::pair<TEntryKey, std::string>> Texts;  // sorted by key
    const std::string* Find(const TEntryKey& key) const;

    // Every text entry of a loaded file, converted from the program's code page.
    static TSecondLanguage FromTree(const TLocalization& tree, std::string name);
};

class TTranslationMemory {
public:
    struct TPair {
        TEntryKey Key;
        std::string English;
        std::string Translation;
    };

    TTranslationMemory();
    // The pairs, in any order. Pairs with an empty English or translation are left out.
    explicit TTranslationMemory(std::vector<TPair> pairs);
    ~TTranslationMemory();
    TTranslationMemory(TTranslationMemory&&) noexcept;
    TTranslationMemory& operator=(TTranslationMemory&&) noexcept;

    // The pairs of two loaded files: each key that both hold as texts, converted from the program's code page.
    static TTranslationMemory FromTrees(const TLocalization& reference, const TLocalization& comparison);

    // Replaces the translations from history. A translation that an entry had before its English changed
    // and that it still has was made for the English it had then: the entry's pair stops counting for the
    // English now.
    void SetHistory(std::vector<THistoryTranslation> translations);
    // The second language, or none.
    void SetSecondLanguage(std::shared_ptr<const TSecondLanguage> language);

    // The suggestions for a text, best first (by similarity, then by source), at most one per distinct
    // translation; the second language's comes last.
    std::vector<TSuggestion> Suggest(const TMemoryQuery& query) const;

    size_t Size() const;  // pairs
    size_t StorageBytes() const;

private:
    struct TSet;
    // How a query searches: fuzzily or for the same English only, for all or only the best, from what minimum.
    struct TSearch {
        bool Fuzzy = true;         // the pairs searched by similarity
        bool FuzzyHistory = true;  // the translations from history so
        size_t Best = 0;
        mutable int Minimum = 0;
    };
    // Whether a pair of FPairs is no suggestion for the query: its own entry's, or retired.
    bool Excluded(uint32_t pair, const TMemoryQuery& query) const;
    std::vector<uint32_t> Exact(const TSet& set, bool history, const TMemoryQuery& query) const;
    void Collect(const TSet& set, bool history, const TComparableText& asked, const TMemoryQuery& query,
                 const TSearch& search, std::vector<TSuggestion>& out) const;

    std::unique_ptr<TSet> FPairs;
    std::unique_ptr<TSet> FHistory;
    std::vector<THistoryTranslation> FHistoryTranslations;
    std::vector<uint8_t> FRetired;  // per pair of FPairs: counts no longer
    std::shared_ptr<const TSecondLanguage> FSecond;
};

}  // namespace quorvale
