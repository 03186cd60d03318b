// The bytes of a version of a file as checking its commit out writes them into the work tree: as stored, or,
// where the commit's attributes give the file a working-tree-encoding (the usual way to keep UTF-16 files
// diffable in git: stored as UTF-8, checked out as UTF-16), converted as git converts it, after the line
// ends that the attributes and the configuration ask for (eol, text, core.autocrlf). The attributes are the
// commit's own .gitattributes, with $GIT_DIR/info/attributes and the user's and the system's, as at a
// checkout of that commit; no filter program runs. Internal to the history library.
#pragma once

#include "history/GitRepository.h"

#include <map>
#include <optional>
#include <string>

namespace quorvale::git {

class TCheckout {
public:
    // Attributes are looked up in `repository` from here on without its index (git_repository_set_index):
    // the commit's own hold.
    explicit TCheckout(git_repository* repository);

    // The bytes of blob `blob` checked out as `path` from `commit`. Throws EOutdatedSource where the blob
    // cannot be read; where git's conversion would fail, the bytes are empty and `problem` says why.
    std::string Read(const git_oid& blob, const std::string& path, const git_oid& commit, std::string& problem);

private:
    // The working-tree-encoding that `path` has in `commit`, none where it has none (or UTF-8).
    std::optional<std::string> Encoding(const std::string& path, const git_oid& commit);

    git_repository* FRepository;
    TIndex FIndex;  // empty: the attributes of the index are not those of an older commit
    // The encoding by path and the .gitattributes files on its way (the only ones that can change it).
    std::map<std::string, std::optional<std::string>> FEncodings;
};

}  // namespace quorvale::git
