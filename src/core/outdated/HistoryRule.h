// Outdated items from history: translations whose English changed after they were made. The rule walks a
// history of the reference file R and the comparison files L (commits, and the files on disk as the newest
// state), each state with its parents, as git's blame walks the lines of a file:
//
// For an entry K that R and L both hold now, the state that made L's value of K is found by following that
// value back from now: into the parent that holds the same value (the first such parent of a merge, or the
// parent whose whole version of L is the same), until a state none of whose parents holds it; a value that
// came in through a merged branch is so followed into its branch, to the commit on it that made it. base(K)
// is R's value of K in that state, the English that was translated; K is outdated when base(K) exists and
// differs from R's value now. Values are compared as the loader reads them.
//
// The core knows no git: the history comes from the history library (history/OutdatedSource.h), which also
// answers "the outdated items of R against L from SOURCE" for every face.
#pragma once

#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quorvale {

// A history of the reference file (file 0) and the comparison files (1, 2, ...) as the rule walks it. The
// states are numbered so that each comes before its parents: state 0 is the newest, the files on disk. The
// rule asks for each state in turn, as it needs it, and for each version of a file it compares.
class THistory {
public:
    using TVersion = uint64_t;  // the same for the same version of one file; 0 where the file is not there

    virtual ~THistory() = default;
    virtual size_t States() = 0;
    // The parents of a state, in their order (for a merge, the branch merged into first); each is a later
    // state than the state itself.
    virtual std::span<const size_t> Parents(size_t state) = 0;
    // Whether history is cut short at the state: it has parents that are not there (a shallow clone).
    virtual bool Cut(size_t state) = 0;
    virtual TVersion Version(size_t state, size_t file) = 0;
    // The entries of a version of a file; null where it does not load (the history notes it, once). The
    // versions of state 0 load, each with its lines.
    virtual std::shared_ptr<const TStoredEntries> Entries(size_t file, TVersion version) = 0;
    virtual TStateOrigin Origin(size_t state) = 0;
    // Looked at between states: once true, the walk gives up.
    virtual bool Cancelled() { return false; }
};

// The outdated items of each comparison file 1 to `comparisons` against the reference, in that order; none
// when the walk was cancelled. Each result's Oldest is the oldest state the walk reached for its file, and
// HistoryEnd the state where history was cut short, where an entry's value came from it.
std::optional<std::vector<TOutdatedResult>> FindOutdatedInHistory(THistory& history, size_t comparisons);

}  // namespace quorvale
