// The translation memory: its sets of pairs with their indexes, and the suggestions for a text.
#include "core/memory/TranslationMemory.h"

#include "core/checks/Accelerators.h"
#include "core/checks/FormatArguments.h"
#include "core/compare/PairWalk.h"
#include "core/platform/Parallel.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <tuple>
#include <unordered_set>

namespace quorvale {

// Answers a query from two sets of pairs, the current ones and those from history, each filled in
// full, indexed once and only then put in place of the old set. Suggest works out how many places
// there are and how to search. It runs Collect over the pairs and then over history, which share a
// minimum that may rise on the way, then ranks, drops repeated translations and adds the second
// language. SetHistory also marks the retired pairs, which Excluded keeps out of both the exact
// and the fuzzy search.
std::string_view SuggestionSourceName(TSuggestionSource source)
{
    switch (source) {
    case TSuggestionSource::SameEnglish: return "same English";
    case TSuggestionSource::EarlierTranslation: return "earlier translation of this entry";
    case TSuggestionSource::SimilarEnglish: return "similar English";
    case TSuggestionSource::RemovedEntry: return "removed entry";
    case TSuggestionSource::SecondLanguage: return "second language";
    }
    // Reached only by a value outside the enumerators above; it gives an empty name.
    return {};
}

// A binary search, so Texts must be in key order. The pointer leads into Texts and holds only as
// long as that vector is unchanged; null means the key is absent.
const std::string* TSecondLanguage::Find(const TEntryKey& key) const
{
    const auto found = std::lower_bound(Texts.begin(), Texts.end(), key,
                                        [](const auto& text, const TEntryKey& k) { return text.first < k; });
    return found != Texts.end() && found->first == key ? &found->second : nullptr;
}

// Nothing is sorted here: the texts keep the order of the cursor, and Find depends on that being
// key order.
TSecondLanguage TSecondLanguage::FromTree(const TLocalization& tree, std::string name)
{
    TSecondLanguage language;
    language.Name = std::move(name);
    const TCodePage& codePage = ActiveCodePage();
    for (TTreeCursor cursor(tree); !cursor.Ended(); cursor.Next())
        if (cursor.Prop().PropType == 0)
            language.Texts.emplace_back(TEntryKey{cursor.Module().Number, cursor.Submodule().Number,
                                                  static_cast<int32_t>(cursor.Prop().Number)},
                                        codePage.ToUtf8(cursor.Prop().Text()));
    return language;
}

// One set of pairs: the pair itself, or the translations from history. The English texts are indexed as
// written (Raw) and, for those with access-key markers, without them (Plain); equal texts are chained.
struct TTranslationMemory::TSet {
    // Keys, English, Translation and Removed run in parallel: one position in all four is one
    // pair, and that position is the id used by the chains, the indexes and Collect.
    std::vector<TEntryKey> Keys;
    std::vector<std::string> English;
    std::vector<std::string> Translation;
    std::vector<uint8_t> Removed;
    // The keys are views into the strings of English, so English must not grow or change once
    // Index has run. Handing over the set by its unique_ptr leaves the strings where they are.
    std::unordered_map<std::string_view, uint32_t> FirstOfEnglish;
    std::vector<uint32_t> NextOfEnglish;  // the next pair of the same English; UINT32_MAX for none
    TFuzzyIndex Raw;
    TFuzzyIndex Plain;
    // Plain numbers its own texts from 0, so a hit's id has to go through this table before it
    // means a pair.
    std::vector<uint32_t> PlainIds;  // Plain's texts, as pairs of this set

    // The chains of equal English, and both indexes: a large set on two processors where there are two.
    void Index()
    {
        const size_t count = English.size();
        auto chains = [&] {
            NextOfEnglish.assign(count, UINT32_MAX);
            FirstOfEnglish.reserve(count);
            // Going backwards puts the lowest id at the head of each chain. With the same English
            // at 0, 2 and 5, 5 is entered first, then 2 points to 5 and becomes the head, then 0
            // points to 2: the chain reads 0, 2, 5.
            for (size_t k = count; k-- > 0;) {
                const auto [at, added] = FirstOfEnglish.try_emplace(English[k], static_cast<uint32_t>(k));
                if (!added) {
                    NextOfEnglish[k] = at->second;
                    at->second = static_cast<uint32_t>(k);
                }
            }
        };
        auto raw = [&] {
            std::u32string characters;
            std::vector<size_t> ends;
            // The byte count is an upper bound for the characters, as a code point takes at least
            // one byte and an invalid byte becomes one character; the buffer never has to grow
            // while it is filled.
            size_t bytes = 0;
            for (const std::string& english : English)
                bytes += english.size();
            characters.reserve(bytes);
            ends.reserve(count);
            for (const std::string& english : English) {
                AppendCodePoints(characters, english);
                // All texts lie end to end in one string, and each is known by where it ends:
                // "Cut" and "Open" give the ends 3 and 7.
                ends.push_back(characters.size());
            }
            Raw = TFuzzyIndex(std::move(characters), ends);
        };
        auto plain = [&] {
            std::u32string characters;
            std::vector<size_t> ends;
            for (size_t k = 0; k < count; ++k) {
                if (English[k].find('&') == std::string::npos)
                    continue;
                const std::string withoutKeys = RemoveAcceleratorMarkers(English[k]);
                // An unchanged length means that no marker was taken out; the text as written is
                // already in Raw, so a second copy would only repeat its hits.
                if (withoutKeys.size() == English[k].size())
                    continue;
                AppendCodePoints(characters, withoutKeys);
                ends.push_back(characters.size());
                // Pushed together with the end above, so that entry n of PlainIds belongs to text
                // n of Plain.
                PlainIds.push_back(static_cast<uint32_t>(k));
            }
            Plain = TFuzzyIndex(std::move(characters), ends);
        };
        if (count < 10000) {
            raw();
            chains();
            plain();
            return;
        }
        // The parts share no field that either writes: one fills Raw, the other the chains, Plain
        // and PlainIds, and both only read English. A new step must keep to this split or it needs
        // a lock.
        const std::vector<std::exception_ptr> failed = RunInParallel(2, [&](size_t part) {
            if (part == 0) {
                raw();
            } else {
                chains();
                plain();
            }
        });
        // A failure in either part reaches the caller here. Callers index a set before they
        // install it, so the set in use stays as it was.
        for (const std::exception_ptr& failure : failed)
            if (failure)
                std::rethrow_exception(failure);
    }

    // An estimate: strings count by capacity plus the string objects, and the hash map at a flat
    // 40 bytes an entry.
    size_t StorageBytes() const
    {
        size_t bytes = Raw.StorageBytes() + Plain.StorageBytes() + Keys.capacity() * sizeof(TEntryKey) +
                       NextOfEnglish.capacity() * 4 + PlainIds.capacity() * 4 + FirstOfEnglish.size() * 40;
        for (size_t k = 0; k < English.size(); ++k)
            bytes += English[k].capacity() + Translation[k].capacity() + 2 * sizeof(std::string);
        return bytes;
    }
};

// Both sets exist from the start, so the other methods use them without testing for null.
TTranslationMemory::TTranslationMemory() : FPairs(std::make_unique<TSet>()), FHistory(std::make_unique<TSet>()) {}

TTranslationMemory::TTranslationMemory(std::vector<TPair> pairs) : TTranslationMemory()
{
    auto set = std::make_unique<TSet>();
    for (TPair& pair : pairs) {
        if (pair.English.empty() || pair.Translation.empty())
            continue;
        set->Keys.push_back(pair.Key);
        set->English.push_back(std::move(pair.English));
        set->Translation.push_back(std::move(pair.Translation));
    }
    // Current pairs are never marked removed; the zeros keep the array as long as the others.
    set->Removed.assign(set->Keys.size(), 0);
    set->Index();
    FPairs = std::move(set);
    // No pair is retired until SetHistory compares the pairs with history.
    FRetired.assign(FPairs->Keys.size(), 0);
}

// These are defined here because TSet is complete only in this file, and unique_ptr needs the full
// type to destroy it.
TTranslationMemory::~TTranslationMemory() = default;
// A moved-from memory has null sets: it may be destroyed or assigned to, but not queried.
TTranslationMemory::TTranslationMemory(TTranslationMemory&&) noexcept = default;
TTranslationMemory& TTranslationMemory::operator=(TTranslationMemory&&) noexcept = default;

// The reference supplies the English and the comparison the translation; swapping the arguments
// would index the translations as the texts to search.
TTranslationMemory TTranslationMemory::FromTrees(const TLocalization& reference, const TLocalization& comparison)
{
    std::vector<TPair> pairs;
    const TCodePage& codePage = ActiveCodePage();
    WalkPair(reference, comparison, [&](const TPairEntry& entry) {
        if (entry.Place != TPairPlace::Common || entry.Reference->PropType != 0 || entry.Comparison->PropType != 0)
            return;
        if (entry.Reference->Text().empty() || entry.Comparison->Text().empty())
            return;
        pairs.push_back({TEntryKey{entry.Module, entry.Submodule, entry.Prop()},
                         codePage.ToUtf8(entry.Reference->Text()), codePage.ToUtf8(entry.Comparison->Text())});
    });
    return TTranslationMemory(std::move(pairs));
}

void TTranslationMemory::SetHistory(std::vector<THistoryTranslation> translations)
{
    auto set = std::make_unique<TSet>();
    for (const THistoryTranslation& translation : translations) {
        if (translation.English.empty() || translation.Translation.empty())
            continue;
        // Copied, not moved: the list is read again below to retire pairs, and is then kept whole.
        set->Keys.push_back(translation.Key);
        set->English.push_back(translation.English);
        set->Translation.push_back(translation.Translation);
        set->Removed.push_back(translation.Removed ? 1 : 0);
    }
    set->Index();
    FHistory = std::move(set);

    // Pairs by key, to find the entries whose translation is older than their English.
    std::vector<uint32_t> byKey(FPairs->Keys.size());
    for (uint32_t k = 0; k < byKey.size(); ++k)
        byKey[k] = k;
    // The ids are sorted, not the pairs, because the chains, the indexes and FRetired all refer to
    // pairs by position.
    std::sort(byKey.begin(), byKey.end(), [&](uint32_t a, uint32_t b) { return FPairs->Keys[a] < FPairs->Keys[b]; });
    // Starts from zero each time, so a pair that an earlier history retired counts again unless
    // this one retires it too.
    FRetired.assign(FPairs->Keys.size(), 0);
    for (const THistoryTranslation& translation : translations) {
        if (translation.Removed)
            continue;
        auto lo = std::lower_bound(byKey.begin(), byKey.end(), translation.Key,
                                   [&](uint32_t pair, const TEntryKey& key) { return FPairs->Keys[pair] < key; });
        const auto hi = std::upper_bound(lo, byKey.end(), translation.Key,
                                         [&](const TEntryKey& key, uint32_t pair) { return key < FPairs->Keys[pair]; });
        // Covers every pair of the key. If history has "Open" -> "Ouvrir" and the entry now pairs
        // "Open file" with "Ouvrir", the pair is retired; had the translation become "Ouvrir le
        // fichier", it would still count.
        for (; lo != hi; ++lo)
            if (FPairs->Translation[*lo] == translation.Translation)
                FRetired[*lo] = 1;
    }
    FHistoryTranslations = std::move(translations);
}

void TTranslationMemory::SetSecondLanguage(std::shared_ptr<const TSecondLanguage> language)
{
    // A null pointer switches the second language off, as Suggest tests for it.
    FSecond = std::move(language);
}

size_t TTranslationMemory::Size() const { return FPairs->Keys.size(); }

size_t TTranslationMemory::StorageBytes() const
{
    return FPairs->StorageBytes() + FHistory->StorageBytes() + FRetired.capacity();
}

namespace {

// The conversions a text reads, in order, each as its number, size and class.
std::vector<std::tuple<uint32_t, std::string_view, char>> Conversions(std::string_view text)
{
    std::vector<std::tuple<uint32_t, std::string_view, char>> out;
    // A text without "%" gives an empty list without being parsed, so two such texts compare as
    // having the same conversions.
    if (text.find('%') == std::string_view::npos)
        return out;
    for (const TFormatArgument& argument : ParseFormatArguments(text).Arguments)
        out.emplace_back(argument.Number, argument.Size, argument.Class);
    return out;
}

}  // namespace

// Follows the chain of one English text, so ids come in ascending order. The match is byte for
// byte: "Cut" does not find "&Cut" here. History is not filtered, since Excluded takes ids of
// FPairs only.
std::vector<uint32_t> TTranslationMemory::Exact(const TSet& set, bool history, const TMemoryQuery& query) const
{
    std::vector<uint32_t> ids;
    if (const auto found = set.FirstOfEnglish.find(query.English); found != set.FirstOfEnglish.end())
        for (uint32_t k = found->second; k != UINT32_MAX; k = set.NextOfEnglish[k])
            if (history || !Excluded(k, query))
                ids.push_back(k);
    return ids;
}

// `pair` must be a position in FPairs. A query without a key can lose only retired pairs.
bool TTranslationMemory::Excluded(uint32_t pair, const TMemoryQuery& query) const
{
    return FRetired[pair] != 0 || (query.Key && *query.Key == FPairs->Keys[pair]);
}

// Gathers candidates from the exact chain and up to three fuzzy searches, merges them by id, then
// measures each against the query's minimum. Results are appended to `out` unsorted, so that two
// sets can share it.
void TTranslationMemory::Collect(const TSet& set, bool history, const TComparableText& asked, const TMemoryQuery& query,
                                 const TSearch& search, std::vector<TSuggestion>& out) const
{
    // The pairs found, each with its distance as written where a search measured it.
    std::vector<std::pair<uint32_t, size_t>> found;
    for (const uint32_t id : Exact(set, history, query))
        found.emplace_back(id, 0);
    if (history ? search.FuzzyHistory : search.Fuzzy) {
        // The text as written and without its markers, against the texts as written and (those with markers)
        // without them: between them every pair that either measure puts at the minimum. Where only the best
        // is wanted, each search starts at the best that the searches before it found.
        int& minimum = search.Minimum;
        std::vector<TFuzzyHit> hits;
        auto take = [&](const std::vector<TFuzzyHit>& hitsOf, const std::vector<uint32_t>* ofPlain, size_t length,
                        bool raw) {
            for (const TFuzzyHit& hit : hitsOf) {
                // SIZE_MAX marks a distance measured on text without markers: it must not pass for
                // the distance as written, which is then worked out later.
                found.emplace_back(ofPlain != nullptr ? (*ofPlain)[hit.Id] : hit.Id, raw ? hit.Distance : SIZE_MAX);
                // The cast rounds down, so the raised minimum never passes the hit itself:
                // distance 1 in 30 characters is 96.67 percent and raises it to 96.
                if (search.Best > 0)
                    minimum = std::max(minimum,
                                       static_cast<int>(SimilarityPercent(hit.Distance, std::max(length, hit.Length))));
            }
        };
        TFuzzyIndex::TExclude exclude;
        // Exclusion has to happen inside the search. Where only the best is kept, the query's own
        // entry could otherwise take that place and leave nothing once dropped.
        if (!history)
            exclude = [&](uint32_t id) { return Excluded(id, query); };
        TFuzzyIndex::TExclude excludePlain;
        if (!history)
            excludePlain = [&](uint32_t id) { return Excluded(set.PlainIds[id], query); };
        set.Raw.Search(asked.Raw, minimum, hits, search.Best, exclude);
        take(hits, nullptr, asked.Raw.size(), true);
        // Without markers Plain() is the raw text, and this search would repeat the one before.
        if (asked.HasKeys) {
            hits.clear();
            set.Raw.Search(asked.Plain(), minimum, hits, search.Best, exclude);
            take(hits, nullptr, asked.Plain().size(), false);
        }
        hits.clear();
        // Here "Cut" meets "&Cut" at distance 0. As written they are 1 apart in 4 characters, 75
        // percent, which a higher minimum would have turned away.
        set.Plain.Search(asked.Plain(), minimum, hits, search.Best, excludePlain);
        take(hits, &set.PlainIds, asked.Plain().size(), false);
    }
    // Each pair once, with its distance where one was measured.
    std::sort(found.begin(), found.end());
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        found.end());

    for (const auto& [id, distance] : found) {
        const bool own = query.Key && *query.Key == set.Keys[id];
        const bool same = set.English[id] == query.English;
        const double similarity =
            same ? 100.0
                 : TextSimilarity(asked, TComparableText::Of(set.English[id]),
                                  distance == SIZE_MAX ? std::nullopt : std::optional<size_t>(distance));
        // Tests the minimum asked for, not the raised one, on the final measure, which takes the
        // better of the raw and marker-free figures.
        if (similarity < query.MinimumSimilarity)
            continue;
        TSuggestion suggestion;
        // Removal is tested first, so a removed entry with the query's own key still counts as
        // removed. History of another entry falls through to the last case and ranks like a
        // current pair.
        if (history && set.Removed[id] != 0)
            suggestion.Source = TSuggestionSource::RemovedEntry;
        else if (history && own)
            suggestion.Source = TSuggestionSource::EarlierTranslation;
        else
            suggestion.Source = same ? TSuggestionSource::SameEnglish : TSuggestionSource::SimilarEnglish;
        suggestion.Similarity = similarity;
        suggestion.Key = set.Keys[id];
        suggestion.English = set.English[id];
        suggestion.Translation = set.Translation[id];
        out.push_back(std::move(suggestion));
    }
}

// Places are settled first, then candidates are collected, ranked and cut down; the word
// differences come after that, so only the survivors pay for them.
std::vector<TSuggestion> TTranslationMemory::Suggest(const TMemoryQuery& query) const
{
    std::vector<TSuggestion> out;
    const std::string* second = FSecond && query.Key ? FSecond->Find(*query.Key) : nullptr;
    // The second language takes one of the places: of 9, 8 remain. The test for zero keeps the
    // unsigned subtraction from wrapping; with a maximum of 1 only the second language is given.
    const size_t room = second != nullptr && query.MaxSuggestions > 0 ? query.MaxSuggestions - 1 : query.MaxSuggestions;
    if (!query.English.empty() && room > 0) {
        const TComparableText asked = TComparableText::Of(query.English);
        TSearch search;
        search.Minimum = query.MinimumSimilarity;
        search.Best = room == 1 ? 1 : 0;
        // The same English in translations enough to fill the room leaves no place for a similar one.
        std::unordered_set<std::string_view> exact;
        // Distinct translations are counted, not pairs, because repeats are dropped below: three
        // pairs that translate this English alike fill one place.
        for (const uint32_t id : Exact(*FPairs, false, query))
            exact.insert(FPairs->Translation[id]);
        search.Fuzzy = exact.size() < room;
        // Copied before the length limit is applied, which is meant for the pairs alone: a long
        // text is still searched for in history.
        search.FuzzyHistory = search.Fuzzy;
        if (query.LongestFuzzy > 0 && asked.Raw.size() > query.LongestFuzzy)
            search.Fuzzy = false;
        // The pairs go first. With a single place to fill, the minimum they raise carries over,
        // and history is searched only for something as good.
        Collect(*FPairs, false, asked, query, search, out);
        Collect(*FHistory, true, asked, query, search, out);
    }
    // Best first; of equal ones, the source's rank, then one that reads the same conversions as the text
    // asked for, then the entry's key.
    const auto conversions = Conversions(query.English);
    std::vector<std::pair<bool, size_t>> order;  // (conversions differ, position in out)
    // The conversions are parsed once for each suggestion here, not again in each comparison of
    // the sort.
    order.reserve(out.size());
    for (size_t k = 0; k < out.size(); ++k)
        order.emplace_back(Conversions(out[k].English) != conversions, k);
    std::sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
        const TSuggestion& a = out[x.second];
        const TSuggestion& b = out[y.second];
        if (a.Similarity != b.Similarity)
            return a.Similarity > b.Similarity;
        if (a.Source != b.Source)
            return a.Source < b.Source;
        if (x.first != y.first)
            return !x.first;
        if (a.Key != b.Key)
            return a.Key < b.Key;
        // Suggestions still tied after this have the same translation, and only one of them can
        // survive the loop below, so the result does not hang on the sort being stable.
        return a.Translation < b.Translation;
    });
    std::vector<TSuggestion> best;
    std::unordered_set<std::string> translations;
    for (const auto& [differ, k] : order) {
        if (best.size() >= room)
            break;
        // In ranked order the first with a translation wins. The set holds its own copies, so
        // moving the suggestion out below does not disturb it.
        if (!translations.insert(out[k].Translation).second)
            continue;
        best.push_back(std::move(out[k]));
    }
    if (query.Differences)
        for (TSuggestion& suggestion : best)
            if (suggestion.English != query.English)
                suggestion.Difference = WordDifference(query.English, suggestion.English);
    // Added outside the ranking and without the check for repeats, so it may give a translation
    // already listed. It also answers a query whose English is empty, for which no search ran.
    if (second != nullptr && query.MaxSuggestions > 0) {
        TSuggestion suggestion;
        suggestion.Source = TSuggestionSource::SecondLanguage;
        suggestion.Similarity = 100.0;
        suggestion.Key = *query.Key;
        suggestion.English = std::string(query.English);
        suggestion.Translation = *second;
        best.push_back(std::move(suggestion));
    }
    return best;
}

}  // namespace quorvale
