// Outdated items from history: translations whose English changed after they were made. The rule works on
// states of the two files (each state the values of the reference file R and the comparison file L), oldest
// to newest, the last one the files on disk.
//
// For an entry K that R and L both hold now, t(K) is the newest state in which L's value of K differs from
// the state before it (or first appears); base(K) is R's value of K in state t(K), the English that was
// translated. K is outdated when base(K) exists and differs from R's value now.
//
// The core knows no git: the states come from the history library (history/OutdatedSource.h), which also
// answers "the outdated items of R against L from SOURCE" for every face.
#pragma once

#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvale {

// One state of the two files. Either side may be missing (the file did not exist, or did not load there).
// States that share a file's version should share its pointer: the rule then skips the comparison.
struct TOutdatedState {
    std::shared_ptr<const TStoredEntries> Reference;
    std::shared_ptr<const TStoredEntries> Comparison;
    TStateOrigin Origin;
};

// The rule fed one state at a time, oldest first, so that only the state before and the one at hand need
// to live. Finish takes the newest state (the files on disk).
class TOutdatedRule {
public:
    void AddState(const TOutdatedState& state);
    // The number of states given so far.
    size_t States() const { return FStates; }
    TOutdatedResult Finish(const TOutdatedState& now);

private:
    struct TBase {
        std::optional<std::u16string> Value;  // R's value at t(K); none where R lacked K then
        uint8_t Type = 0;
        int32_t Integer = 0;
        size_t Origin = 0;  // into FOrigins
        size_t State = 0;   // t(K)
    };
    void Record(int64_t key, const TOutdatedState& state, size_t origin);

    std::shared_ptr<const TStoredEntries> FLastComparison;
    std::vector<std::pair<int64_t, TBase>> FBases;  // sorted by key
    std::vector<std::pair<int64_t, TBase>> FPending;
    std::vector<TStateOrigin> FOrigins;
    size_t FStates = 0;
    size_t FFirstComparisonState = SIZE_MAX;  // the oldest state that holds L
};

// The whole rule over states oldest to newest; the last state is "now".
TOutdatedResult FindOutdatedInHistory(std::span<const TOutdatedState> states);

}  // namespace quorvale
