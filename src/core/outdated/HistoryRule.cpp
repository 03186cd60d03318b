// Outdated items from history.
#include "core/outdated/HistoryRule.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quorvale {

void TOutdatedRule::Record(int64_t key, const TOutdatedState& state, size_t origin)
{
    TBase base;
    base.Origin = origin;
    base.State = FStates;
    if (state.Reference != nullptr) {
        if (const auto* entry = state.Reference->Find(key)) {
            base.Value = std::u16string(state.Reference->Value(*entry));
            base.Type = entry->Type;
            base.Integer = entry->Integer;
        }
    }
    FPending.emplace_back(key, std::move(base));
}

void TOutdatedRule::AddState(const TOutdatedState& state)
{
    const auto& now = state.Comparison;
    if (now != nullptr && now != FLastComparison) {
        const size_t origin = FOrigins.size();
        FOrigins.push_back(state.Origin);
        if (FFirstComparisonState == SIZE_MAX)
            FFirstComparisonState = FStates;
        // The keys whose value in L differs from the state before, or that first appear in it. A key that
        // L drops needs nothing: should it come back, it appears anew.
        const auto current = now->Entries();
        if (FLastComparison == nullptr) {
            for (const auto& entry : current)
                Record(entry.Key, state, origin);
        } else {
            const TStoredEntries& before = *FLastComparison;
            const auto previous = before.Entries();
            size_t j = 0;
            for (const auto& entry : current) {
                while (j < previous.size() && previous[j].Key < entry.Key)
                    ++j;
                if (j == previous.size() || previous[j].Key != entry.Key || !now->SameValue(entry, before, previous[j]))
                    Record(entry.Key, state, origin);
            }
        }
        // Into the bases, which stay sorted by key: most states change a few keys in place.
        std::vector<std::pair<int64_t, TBase>> added;
        for (auto& pending : FPending) {
            const auto found =
                std::lower_bound(FBases.begin(), FBases.end(), pending.first,
                                 [](const std::pair<int64_t, TBase>& base, int64_t key) { return base.first < key; });
            if (found != FBases.end() && found->first == pending.first)
                found->second = std::move(pending.second);
            else
                added.push_back(std::move(pending));
        }
        FPending.clear();
        if (!added.empty()) {
            const size_t middle = FBases.size();
            std::move(added.begin(), added.end(), std::back_inserter(FBases));
            std::inplace_merge(FBases.begin(), FBases.begin() + static_cast<std::ptrdiff_t>(middle), FBases.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    FLastComparison = now;
    ++FStates;
}

TOutdatedResult TOutdatedRule::Finish(const TOutdatedState& now)
{
    AddState(now);
    TOutdatedResult result;
    if (now.Reference == nullptr || now.Comparison == nullptr)
        return result;
    std::vector<size_t> originIndex(FOrigins.size(), SIZE_MAX);
    const TStoredEntries& referenceNow = *now.Reference;
    const TStoredEntries& comparisonNow = *now.Comparison;
    size_t b = 0;
    ForEachShared(referenceNow, comparisonNow, [&](const auto& reference, const auto& comparison) {
        while (b < FBases.size() && FBases[b].first < reference.Key)
            ++b;
        if (b == FBases.size() || FBases[b].first != reference.Key)
            return;
        const TBase& base = FBases[b].second;
        if (base.State == FFirstComparisonState && FOrigins[base.Origin].Kind == TStateOrigin::TKind::Commit) {
            result.HistoryEnds = true;
            result.HistoryEnd = FOrigins[base.Origin];
        }
        if (!base.Value ||
            (base.Type == reference.Type &&
             (base.Type == 1 ? base.Integer == reference.Integer : *base.Value == referenceNow.Value(reference))))
            return;
        TOutdatedItem item = OutdatedItemNow(referenceNow, reference, comparisonNow, comparison);
        item.Was = *base.Value;
        item.WasType = base.Type;
        if (originIndex[base.Origin] == SIZE_MAX) {
            originIndex[base.Origin] = result.Origins.size();
            result.Origins.push_back(FOrigins[base.Origin]);
        }
        item.Origin = originIndex[base.Origin];
        result.Items.push_back(std::move(item));
    });
    return result;
}

TOutdatedResult FindOutdatedInHistory(std::span<const TOutdatedState> states)
{
    TOutdatedRule rule;
    if (states.empty())
        return {};
    for (size_t k = 0; k + 1 < states.size(); ++k)
        rule.AddState(states[k]);
    return rule.Finish(states.back());
}

}  // namespace quorvale
