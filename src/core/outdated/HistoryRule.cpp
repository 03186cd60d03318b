// Outdated items from history.
#include "core/outdated/HistoryRule.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace quorvale {

namespace {

// The entries of one comparison file whose value is followed through a state: indices into its entries
// now, ascending (so in key order).
struct TPending {
    size_t Comparison = 0;
    std::vector<uint32_t> Entries;
};

// Entries whose value a state made: base(K) is R's value there.
struct TMade {
    size_t State = 0;
    size_t Comparison = 0;
    std::vector<uint32_t> Entries;
};

void Pass(std::vector<TPending>& to, size_t comparison, std::vector<uint32_t> entries)
{
    if (entries.empty())
        return;
    for (TPending& pending : to) {
        if (pending.Comparison == comparison) {
            // Two branches pass on entries of their own: the sets are apart.
            const size_t middle = pending.Entries.size();
            pending.Entries.insert(pending.Entries.end(), entries.begin(), entries.end());
            std::inplace_merge(pending.Entries.begin(), pending.Entries.begin() + static_cast<std::ptrdiff_t>(middle),
                               pending.Entries.end());
            return;
        }
    }
    to.push_back({comparison, std::move(entries)});
}

// Splits `entries` (indices into `now`, whose values a child holds) into those whose value `then` holds
// too, which go on, and the rest, which stay. `child`, where known, is the version the values came from:
// when `then` was read after it, only the keys that differ between the two are looked at.
void Split(const TStoredEntries& now, std::vector<uint32_t>& entries, const TStoredEntries& then,
           const TStoredEntries* child, std::vector<uint32_t>& passed)
{
    const auto nowEntries = now.Entries();
    std::vector<uint32_t> stay;
    if (const auto changed = child != nullptr ? then.ChangedSince(*child) : std::nullopt) {
        // Those of the changed keys that are followed here stay; everything else goes on.
        size_t k = 0;
        for (const uint32_t index : entries) {
            const int64_t key = nowEntries[index].Key;
            while (k < changed->size() && (*changed)[k] < key)
                ++k;
            (k < changed->size() && (*changed)[k] == key ? stay : passed).push_back(index);
        }
    } else {
        const auto thenEntries = then.Entries();
        size_t k = 0;
        for (const uint32_t index : entries) {
            const auto& entry = nowEntries[index];
            while (k < thenEntries.size() && thenEntries[k].Key < entry.Key)
                ++k;
            const bool same =
                k < thenEntries.size() && thenEntries[k].Key == entry.Key && then.SameValue(thenEntries[k], now, entry);
            (same ? passed : stay).push_back(index);
        }
    }
    entries = std::move(stay);
}

}  // namespace

std::optional<std::vector<TOutdatedResult>> FindOutdatedInHistory(THistory& history, size_t comparisons)
{
    std::vector<TOutdatedResult> results(comparisons);
    const size_t states = history.States();
    if (states == 0)
        return results;
    const auto referenceNow = history.Entries(0, history.Version(0, 0));
    std::vector<std::shared_ptr<const TStoredEntries>> now(comparisons);
    std::vector<std::vector<TPending>> pending(states);
    for (size_t c = 0; c < comparisons; ++c) {
        now[c] = history.Entries(1 + c, history.Version(0, 1 + c));
        if (referenceNow == nullptr || now[c] == nullptr)
            continue;
        // Every key that both files hold now.
        std::vector<uint32_t> entries;
        const TStoredEntries::TEntry* first = now[c]->Entries().data();
        ForEachShared(*referenceNow, *now[c], [&](const auto&, const auto& comparison) {
            entries.push_back(static_cast<uint32_t>(&comparison - first));
        });
        Pass(pending[0], c, std::move(entries));
    }

    // Each value followed back from now, a state at a time, children before their parents.
    std::vector<TMade> made;
    for (size_t state = 0; state < states; ++state) {
        if (pending[state].empty())
            continue;
        if (history.Cancelled())
            return std::nullopt;
        std::vector<TPending> here = std::move(pending[state]);
        std::vector<TPending>().swap(pending[state]);
        const std::span<const size_t> parentSpan = history.Parents(state);
        const std::vector<size_t> parents(parentSpan.begin(), parentSpan.end());
        for (TPending& followed : here) {
            const size_t file = 1 + followed.Comparison;
            const THistory::TVersion version = history.Version(state, file);
            std::vector<THistory::TVersion> versions;
            for (const size_t parent : parents)
                versions.push_back(history.Version(parent, file));
            // A parent with the very same version takes them all, as blame passes a whole file on.
            const auto same = std::find(versions.begin(), versions.end(), version);
            if (version != 0 && same != versions.end()) {
                Pass(pending[parents[static_cast<size_t>(same - versions.begin())]], followed.Comparison,
                     std::move(followed.Entries));
                continue;
            }
            const auto child = version != 0 ? history.Entries(file, version) : nullptr;
            for (size_t p = 0; p < parents.size() && !followed.Entries.empty(); ++p) {
                if (versions[p] == 0)
                    continue;
                const auto then = history.Entries(file, versions[p]);
                std::vector<uint32_t> passed;
                if (then == nullptr)
                    passed = std::move(followed.Entries);  // a version that does not load is passed over
                else
                    Split(*now[followed.Comparison], followed.Entries, *then, child.get(), passed);
                Pass(pending[parents[p]], followed.Comparison, std::move(passed));
            }
            if (!followed.Entries.empty())
                made.push_back({state, followed.Comparison, std::move(followed.Entries)});
        }
    }

    // base(K): R's value in the state that made L's value, a state's version of R read once for every
    // comparison that needs it.
    std::vector<std::vector<size_t>> originIndex(comparisons);
    THistory::TVersion lastVersion = history.Version(0, 0);
    std::shared_ptr<const TStoredEntries> lastEntries = referenceNow;
    auto referenceAt = [&](THistory::TVersion version) {
        if (version != lastVersion) {
            lastVersion = version;
            lastEntries = history.Entries(0, version);
        }
        return lastEntries;
    };
    for (const TMade& entry : made) {
        TOutdatedResult& result = results[entry.Comparison];
        const TStateOrigin origin = history.Origin(entry.State);
        result.Oldest = origin;  // the states come in order, the oldest last
        if (originIndex[entry.Comparison].size() <= entry.State)
            originIndex[entry.Comparison].resize(entry.State + 1, SIZE_MAX);
        if (history.Cut(entry.State)) {
            result.HistoryEnds = true;
            result.HistoryEnd = origin;
        }
        // Where R's version there does not load, the one before it stands in.
        size_t state = entry.State;
        std::shared_ptr<const TStoredEntries> reference;
        for (;;) {
            const THistory::TVersion version = history.Version(state, 0);
            if (version == 0)
                break;
            reference = referenceAt(version);
            const auto parents = history.Parents(state);
            if (reference != nullptr || parents.empty())
                break;
            state = parents[0];
        }
        if (reference == nullptr)
            continue;
        const TStoredEntries& comparisonNow = *now[entry.Comparison];
        for (const uint32_t index : entry.Entries) {
            const auto& translated = comparisonNow.Entries()[index];
            const auto* then = reference->Find(translated.Key);
            const auto* english = referenceNow->Find(translated.Key);
            if (then == nullptr || english == nullptr || reference->SameValue(*then, *referenceNow, *english))
                continue;
            TOutdatedItem item = OutdatedItemNow(*referenceNow, *english, comparisonNow, translated);
            item.Was = reference->Value(*then);
            item.WasType = then->Type;
            size_t& known = originIndex[entry.Comparison][entry.State];
            if (known == SIZE_MAX) {
                known = result.Origins.size();
                result.Origins.push_back(origin);
            }
            item.Origin = known;
            result.Items.push_back(std::move(item));
        }
    }
    for (TOutdatedResult& result : results)
        std::sort(result.Items.begin(), result.Items.end(), [](const TOutdatedItem& a, const TOutdatedItem& b) {
            return std::tie(a.Module, a.Submodule, a.Prop) < std::tie(b.Module, b.Submodule, b.Prop);
        });
    return results;
}

}  // namespace quorvale
