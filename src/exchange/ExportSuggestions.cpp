/*
 * Fills untranslated units with the best match from a translation memory built from the same two
 * documents. The memory pairs the current texts by key and adds, as history, the earlier English
 * of outdated entries. Units are then queried in parallel against that one memory, and each filled
 * unit is marked unfinished and records where its suggestion came from.
 */
#include "exchange/ExportSuggestions.h"

#include "core/memory/TranslationMemory.h"
#include "core/platform/Parallel.h"

#include <algorithm>
#include <utility>

namespace quorvale {

namespace {

// The memory of the texts that both documents hold, with what was translated of the outdated ones.
TTranslationMemory MemoryOf(const TLngDocument& reference, const TLngDocument& comparison,
                            const std::vector<TOutdatedInput>& outdated)
{
    std::vector<TTranslationMemory::TPair> pairs;
    const auto& english = reference.Entries();
    const auto& translated = comparison.Entries();
    pairs.reserve(std::min(english.size(), translated.size()));
    size_t i = 0, j = 0;
    // A merge over two lists, which needs both ordered by key: the side with the smaller key
    // advances. Keys 1, 2, 4 against 2, 3, 4 meet at 2 and 4.
    while (i < english.size() && j < translated.size()) {
        if (english[i].Key < translated[j].Key) {
            ++i;
        } else if (translated[j].Key < english[i].Key) {
            ++j;
        } else {
            // Both indexes advance here, before the type test, so that `continue` cannot loop on
            // the same entries.
            const TLngDocument::TEntry& a = english[i++];
            const TLngDocument::TEntry& b = translated[j++];
            if (a.Type != 0 || b.Type != 0)
                continue;
            std::optional<std::string> source = reference.ValueUtf8(a);
            std::optional<std::string> target = comparison.ValueUtf8(b);
            // A text that XML cannot carry would be no suggestion that an XLIFF file can hold.
            if (source && target && XmlCanCarry(*source) && XmlCanCarry(*target))
                pairs.push_back({a.Key, std::move(*source), std::move(*target)});
        }
    }
    TTranslationMemory memory(std::move(pairs));
    std::vector<THistoryTranslation> history;
    for (const TOutdatedInput& item : outdated) {
        const TLngDocument::TEntry* entry = comparison.Find(item.Key);
        if (entry == nullptr || entry->Type != 0)
            continue;
        // Pairs the old English text with the translation that the comparison file holds now.
        if (std::optional<std::string> translation = comparison.ValueUtf8(*entry))
            history.push_back({item.Key, item.Was, std::move(*translation), false});
    }
    if (!history.empty())
        memory.SetHistory(std::move(history));
    return memory;
}

}  // namespace

size_t FillSuggestions(TTransferFile& file, const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TOutdatedInput>& outdated, int minimumSimilarity)
{
    std::vector<TTransferUnit*> open;
    // The pointers stay valid because the list of units is not resized while they are in use.
    for (TTransferUnit& unit : file.Units)
        if (!unit.Integer && unit.Target.empty() && !unit.Source.empty())
            open.push_back(&unit);
    // Spares building the memory when there is nothing to fill.
    if (open.empty())
        return 0;
    const TTranslationMemory memory = MemoryOf(reference, comparison, outdated);
    // Pieces of units, each filling its own: the result does not depend on the number of processors.
    constexpr size_t kPiece = 64;
    const std::vector<std::exception_ptr> failures =
        RunInParallel((open.size() + kPiece - 1) / kPiece, [&](size_t piece) {
            const size_t end = std::min(open.size(), (piece + 1) * kPiece);
            for (size_t k = piece * kPiece; k < end; ++k) {
                TTransferUnit& unit = *open[k];
                TMemoryQuery query;
                query.English = unit.Source;
                query.Key = unit.Key;
                query.MinimumSimilarity = minimumSimilarity;
                query.MaxSuggestions = 1;
                query.Differences = false;
                std::vector<TSuggestion> best = memory.Suggest(query);
                if (best.empty())
                    continue;
                TSuggestion& found = best.front();
                // Copied, because the same string is moved into the suggestion record below.
                unit.Target = found.Translation;
                unit.Unfinished = true;
                unit.Suggestion = TUnitSuggestion{found.Key, std::move(found.English), std::move(found.Translation),
                                                  std::string(SuggestionSourceName(found.Source)), found.Percent()};
            }
        });
    // Exceptions from the pieces come back as a list; the first one is rethrown here, and units
    // already filled by then keep their targets.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    // Counted after the parallel run, so the pieces need no shared counter.
    return static_cast<size_t>(std::count_if(open.begin(), open.end(),
                                             [](const TTransferUnit* unit) { return unit->Suggestion.has_value(); }));
}

}  // namespace quorvale
