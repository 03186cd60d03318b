// The git side of outdated items, over libgit2: the history of the files as the rule walks it, and a
// revision's files as a baseline. Only read: no object, reference, index or configuration is written, no
// hook or filter program runs, nothing is fetched. Internal to the history library.
#pragma once

#include "core/outdated/RemovedRule.h"

#include "history/OutdatedSource.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvale::git {

// Whether `directory` lies in the work tree of a git repository that opens (never throws).
bool InWorkTree(const std::string& directory);

// The outdated items of each comparison from the history of the files, the reference's history read once
// for all of them. None when the files' directory lies in no work tree and `required` is false. Throws
// EOutdatedSource when it does not and `required` is set, and for a repository that cannot be read; a
// comparison whose file does not load now has that error as its failure.
std::optional<std::vector<TOutdatedOutcome>> FromHistory(const TAvailableLocalization& reference,
                                                         std::span<const TAvailableLocalization* const> comparisons,
                                                         bool required, const std::atomic<bool>* cancel);

// The translations of entries removed since, from the history of the two files (see
// core/outdated/RemovedRule.h). None where the directory lies in no work tree, or when cancelled. Throws
// EOutdatedSource for a repository that cannot be read, and the load errors of the files now.
std::optional<std::vector<TRemovedTranslation>> RemovedFromHistory(const TAvailableLocalization& reference,
                                                                   const TAvailableLocalization& comparison,
                                                                   const std::atomic<bool>* cancel);

// The outdated items against the files that `revision` holds in the directory. EOutdatedSource with
// UnknownRevision set when the repository has no such revision.
TOutdatedReport FromRevision(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                             const std::string& revision);

}  // namespace quorvale::git
