// Where a file that a commit added came from, as git's rename detection finds it when it follows one file
// (git log --follow, git blame): of the files the commit deleted, one with the very same content (one of
// the same name first), else the one most like it, where at least half of the larger of the two is the same
// by git's measure (the bytes of the lines, cut at 64 bytes, that both hold). Internal to the history
// library.
#pragma once

#include "history/GitRepository.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvale::git {

// The path in `parent` of the file that `child` holds at `path`, where the commit renamed it.
std::optional<std::string> RenamedFrom(git_repository* repository, git_tree* parent, git_tree* child,
                                       const std::string& path);

// How alike two files are, by git's measure: 0 to 60000 (git's MAX_SCORE), a rename from 30000 on.
int RenameScore(std::string_view source, std::string_view destination);

}  // namespace quorvale::git
