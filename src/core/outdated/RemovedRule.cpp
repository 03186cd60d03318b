/*
 * Collects old pairs of English and translation by walking the history from the newest state to
 * the oldest. State 0 serves as "now": keys that both its files hold as texts are left out, and
 * for any other key the first state met with two texts supplies the pair. Two sets carry over from
 * state to state, one of keys already taken and one of version pairs already read.
 */
#include "core/outdated/RemovedRule.h"

#include "core/outdated/StoredEntries.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace quorvale {

std::optional<std::vector<TRemovedTranslation>> FindRemovedInHistory(THistory& history)
{
    std::vector<TRemovedTranslation> removed;
    if (history.States() == 0)
        return removed;
    const std::shared_ptr<const TStoredEntries> referenceNow = history.Entries(0, history.Version(0, 0));
    if (!referenceNow)
        return removed;
    // Version 0 stands for no file in that state. Without a translation now, no key counts as
    // held, so the pairs of the whole history qualify.
    const THistory::TVersion translationVersion = history.Version(0, 1);
    const std::shared_ptr<const TStoredEntries> translationNow =
        translationVersion != 0 ? history.Entries(1, translationVersion) : nullptr;
    // A pair that both files hold now as texts is the memory's already.
    const auto heldNow = [&](int64_t key) {
        const TStoredEntries::TEntry* english = referenceNow->Find(key);
        const TStoredEntries::TEntry* translated = translationNow ? translationNow->Find(key) : nullptr;
        return english != nullptr && translated != nullptr && english->Type == 0 && translated->Type == 0;
    };
    std::unordered_set<int64_t> found;
    std::set<std::pair<THistory::TVersion, THistory::TVersion>> looked;  // the pairs of versions read
    // Each state comes before its parents: the first state that holds an entry is its newest.
    for (size_t state = 0; state < history.States(); ++state) {
        // A cancelled walk drops what it has gathered, which keeps it apart from an empty list,
        // the answer when nothing was removed.
        if (history.Cancelled())
            return std::nullopt;
        const THistory::TVersion reference = history.Version(state, 0), translation = history.Version(state, 1);
        // The same two versions would yield the same entries again, so a pair such as (5, 3) is
        // read once however many states share it.
        if (reference == 0 || translation == 0 || !looked.emplace(reference, translation).second)
            continue;
        const std::shared_ptr<const TStoredEntries> english = history.Entries(0, reference);
        const std::shared_ptr<const TStoredEntries> translated = history.Entries(1, translation);
        if (!english || !translated)
            continue;
        ForEachShared(*english, *translated, [&](const TStoredEntries::TEntry& a, const TStoredEntries::TEntry& b) {
            // The insert has to stay last: a key is marked as taken only when both sides are
            // texts, so a newer state where one side is an integer does not hide an older pair of
            // texts.
            if (a.Type != 0 || b.Type != 0 || heldNow(a.Key) || !found.insert(a.Key).second)
                return;
            removed.push_back({static_cast<int32_t>(a.Key / 100000000), static_cast<int32_t>(a.Key / 10000 % 10000),
                               static_cast<int32_t>(a.Key % 10000), std::u16string(english->Value(a)),
                               std::u16string(translated->Value(b))});
        });
    }
    // Pairs arrive in the order of the states that supplied them, so key order has to be made
    // here; each key occurs once, so there are no ties.
    std::sort(removed.begin(), removed.end(), [](const TRemovedTranslation& x, const TRemovedTranslation& y) {
        return std::tie(x.Module, x.Submodule, x.Prop) < std::tie(y.Module, y.Submodule, y.Prop);
    });
    return removed;
}

}  // namespace quorvale
