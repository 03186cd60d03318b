// What every reader of git in the history library shares: libgit2 set up once, the objects it hands out
// freed by their owners, its errors in words, and the repository whose work tree holds a directory, opened
// as git would open it (safe.directory included). Internal to the history library.
#pragma once

#include "core/lng/Catalogue.h"
#include "core/outdated/OutdatedResult.h"

#include <git2.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quorvale::git {

// libgit2, initialised once for the process: objects read without hashing them again, and a delta-base cache
// that holds a localization file's versions.
void EnsureLibrary();

// The delta-base cache sized for reading the versions of files whose versions now take `filesBytes`: for the
// pack files opened from now on, 32 times as much, 32 MiB to 256 MiB for each pack file.
void SizePackCache(uint64_t filesBytes);

template <typename T, void (*Free)(T*)>
struct TFree {
    void operator()(T* object) const { Free(object); }
};
using TRepository = std::unique_ptr<git_repository, TFree<git_repository, git_repository_free>>;
using TCommit = std::unique_ptr<git_commit, TFree<git_commit, git_commit_free>>;
using TTree = std::unique_ptr<git_tree, TFree<git_tree, git_tree_free>>;
using TTreeEntry = std::unique_ptr<git_tree_entry, TFree<git_tree_entry, git_tree_entry_free>>;
using TBlob = std::unique_ptr<git_blob, TFree<git_blob, git_blob_free>>;
using TObject = std::unique_ptr<git_object, TFree<git_object, git_object_free>>;
using TReference = std::unique_ptr<git_reference, TFree<git_reference, git_reference_free>>;
using TDiff = std::unique_ptr<git_diff, TFree<git_diff, git_diff_free>>;
using TIndex = std::unique_ptr<git_index, TFree<git_index, git_index_free>>;

// libgit2's last error message.
std::string LastError();

// Throws EOutdatedSource "<what>: <libgit2's message>".
[[noreturn]] void Fail(const std::string& what);

std::string Hex(const git_oid& id);
std::string Short(const git_oid& id);  // the first 7 digits

// A commit as the outdated items name it, and as notes describe it: "commit 3f2a91c (2025-03-02)".
TStateOrigin CommitOrigin(git_commit* commit);
std::string DescribeCommit(const TStateOrigin& origin);

// The directory that holds a catalogued file.
std::string DirectoryOf(const TAvailableLocalization& entry);

struct TOpened {
    TRepository Repository;
    std::filesystem::path WorkDir;  // canonical
};

// The repository whose work tree holds `directory`; none when there is none and `required` is false.
// EOutdatedSource for a repository that cannot be opened, or that git refuses (another user owns it and no
// safe.directory lets it through), and for none when `required` is set.
std::optional<TOpened> Open(const std::string& directory, bool required);

// A file's path in the repository ("lang/english.lng"); none when it lies outside the work tree.
std::optional<std::string> RepositoryPath(const TOpened& opened, const std::string& file);

}  // namespace quorvale::git
