// The git side of outdated items, over libgit2: the first-parent history of two files as states, and a
// revision's files as a baseline. Only read: no object, reference, index or configuration is written, no
// hook or filter runs, nothing is fetched. Internal to the history library.
#pragma once

#include "history/OutdatedSource.h"

#include <atomic>
#include <optional>
#include <string>

namespace quorvale::git {

// Whether `directory` lies in the work tree of a git repository that opens (never throws).
bool InWorkTree(const std::string& directory);

// The outdated items of `comparison` from the history of both files. None when the files' directory lies in
// no work tree and `required` is false; EOutdatedSource when it does not and `required` is set, and for a
// repository that cannot be read.
std::optional<TOutdatedReport> FromHistory(const TAvailableLocalization& reference,
                                           const TAvailableLocalization& comparison, bool required,
                                           const std::atomic<bool>* cancel);

// The outdated items against the files that `revision` holds in the directory. EOutdatedSource with
// UnknownRevision set when the repository has no such revision.
TOutdatedReport FromRevision(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                             const std::string& revision);

}  // namespace quorvale::git
