// The one walk of a pair of loaded files. Both trees hold their keys in ascending order (the loader refuses
// any other), so the walk goes through them side by side like the merge step of a merge sort and meets every
// key once: one that only the reference holds, one that only the comparison holds, or one that both hold.
// The comparison's two lists, the checks and the counts of `check` are all made from this walk.
#pragma once

#include "core/lng/Localization.h"

#include <cstddef>
#include <cstdint>

namespace quorvale {

// The ordering key of a property: module * 100000000 + submodule * 10000 + property, in 64 bits.
int64_t ItemKey(int32_t module, int32_t submodule, int32_t prop);

// Where a key of the walk stands.
enum class TPairPlace : uint8_t {
    Missing,      // only the reference holds it
    Unnecessary,  // only the comparison holds it
    Common,       // both hold it
};

// One key of the walk, with the entries that hold it; valid while the two trees live.
struct TPairEntry {
    TPairPlace Place = TPairPlace::Common;
    int32_t Module = 0;
    int32_t Submodule = 0;
    const TProp* Reference = nullptr;   // null where only the comparison holds the key
    const TProp* Comparison = nullptr;  // null where only the reference holds it

    int32_t Prop() const { return static_cast<int32_t>(Entry().Number); }
    // The entry a finding on this key points at: the reference's where only it holds the key, else the
    // comparison's.
    const TProp& Entry() const { return Comparison != nullptr ? *Comparison : *Reference; }
};

// A cursor over every property of one tree in key order.
class TTreeCursor {
public:
    explicit TTreeCursor(const TLocalization& tree) : FTree(tree) { Settle(); }
    bool Ended() const { return FModule >= FTree.Modules.size(); }
    int64_t Key() const { return FKey; }
    const TModule& Module() const { return FTree.Modules[FModule]; }
    const TSubmodule& Submodule() const { return Module().Submodules[FSubmodule]; }
    const TProp& Prop() const { return Submodule().Props[FProp]; }
    void Next()
    {
        ++FProp;
        Settle();
    }

private:
    // Moves past empty lists and on to the next submodule or module where one ends; then takes the key.
    void Settle()
    {
        while (FModule < FTree.Modules.size()) {
            const TModule& module = FTree.Modules[FModule];
            if (FSubmodule < module.Submodules.size()) {
                const TSubmodule& submodule = module.Submodules[FSubmodule];
                if (FProp < submodule.Props.size()) {
                    FKey = ItemKey(module.Number, submodule.Number, submodule.Props[FProp].Number);
                    return;
                }
                ++FSubmodule;
                FProp = 0;
                continue;
            }
            ++FModule;
            FSubmodule = 0;
            FProp = 0;
        }
    }

    const TLocalization& FTree;
    size_t FModule = 0, FSubmodule = 0, FProp = 0;
    int64_t FKey = 0;
};

// Calls `visit(const TPairEntry&)` for every key of either tree, in ascending key order, each key once.
template <class Visit>
void WalkPair(const TLocalization& reference, const TLocalization& comparison, Visit&& visit)
{
    TTreeCursor r(reference), c(comparison);
    TPairEntry entry;
    while (!r.Ended() || !c.Ended()) {
        if (c.Ended() || (!r.Ended() && r.Key() < c.Key())) {
            entry = {TPairPlace::Missing, r.Module().Number, r.Submodule().Number, &r.Prop(), nullptr};
            visit(static_cast<const TPairEntry&>(entry));
            r.Next();
        } else if (r.Ended() || c.Key() < r.Key()) {
            entry = {TPairPlace::Unnecessary, c.Module().Number, c.Submodule().Number, nullptr, &c.Prop()};
            visit(static_cast<const TPairEntry&>(entry));
            c.Next();
        } else {
            entry = {TPairPlace::Common, c.Module().Number, c.Submodule().Number, &r.Prop(), &c.Prop()};
            visit(static_cast<const TPairEntry&>(entry));
            r.Next();
            c.Next();
        }
    }
}

}  // namespace quorvale
