// The history that the rule of outdated items walks, read from a repository with libgit2: the files on disk
// (state 0), then every commit reachable from HEAD, children before parents and the newer first. Each
// file is followed back by its path, through renames as git's rename detection finds them; each version is
// read as checking it out writes it, and parsed after the version read before it. Only read: nothing is
// written. Internal to the history library.
#pragma once

#include "core/outdated/HistoryRule.h"
#include "history/GitCheckout.h"
#include "history/GitRepository.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvale::git {

// One file of the history: its path in the repository now, its entries on disk, its name in notes.
struct THistoryFile {
    std::string Path;
    std::shared_ptr<const TStoredEntries> Now;
    std::string Name;
};

class TCommitHistory final : public THistory {
public:
    // Walks the commits from HEAD (none where HEAD is unborn). Throws EOutdatedSource for a commit that
    // cannot be read, unless it lies beyond a shallow clone's end.
    TCommitHistory(git_repository* repository, std::vector<THistoryFile> files, const std::atomic<bool>* cancel);

    size_t States() override { return FStates.size(); }
    std::span<const size_t> Parents(size_t state) override { return FStates[state].Parents; }
    bool Cut(size_t state) override { return FStates[state].Cut; }
    TVersion Version(size_t state, size_t file) override;
    std::shared_ptr<const TStoredEntries> Entries(size_t file, TVersion version) override;
    TStateOrigin Origin(size_t state) override;
    bool Cancelled() override { return FCancel != nullptr && FCancel->load(); }

    // Each version of the file that did not load, in words, once, named by the oldest commit the walk saw
    // holding it.
    std::vector<std::string> Notes(size_t file);

private:
    static constexpr TVersion kNow = 1;  // the file on disk; a version in a commit is its blob's number + 2

    struct TState {
        git_oid Commit{};  // none for state 0
        std::vector<size_t> Parents;
        size_t FirstChild = SIZE_MAX;  // the state through which a file's path is followed to this one
        bool Cut = false;
    };
    struct TFile {
        THistoryFile Known;
        std::vector<std::pair<TVersion, std::string>> Failed;  // the versions that did not load, and why
        std::shared_ptr<const TStoredEntries> Last;            // the version read last, which the next is read after
        std::vector<std::pair<TVersion, std::shared_ptr<const TStoredEntries>>> Recent;  // newest first
    };
    struct TOidHash {
        size_t operator()(const git_oid& id) const;
    };
    struct TOidEqual {
        bool operator()(const git_oid& a, const git_oid& b) const { return git_oid_equal(&a, &b) != 0; }
    };
    // Where a state holds a file: its path (an index into FPaths) and its version.
    struct TPlace {
        uint32_t Path = UINT32_MAX;  // not known yet
        TVersion Version = 0;
    };

    void Walk();
    TPlace& PlaceAt(size_t state, size_t file);
    git_tree* TreeOf(size_t state);
    std::optional<git_oid> BlobAt(size_t state, const std::string& path);
    // The path in `parent` of what `child` holds at `path`, where the commit `child` renamed it.
    std::optional<std::string> RenamedFrom(size_t parent, size_t child, const std::string& path);
    uint32_t PathIndex(const std::string& path);

    git_repository* FRepository;
    const std::atomic<bool>* FCancel;
    TCheckout FCheckout;
    std::vector<TFile> FFiles;
    std::vector<TState> FStates;
    std::vector<TPlace> FPlaces;  // state * files + file
    std::vector<std::string> FPaths;
    std::map<std::string, uint32_t> FPathIndex;
    // The blobs seen, by number: the id, and the state and path where first seen (which its attributes
    // are read from).
    struct TSeen {
        git_oid Blob;
        size_t State;  // the first
        uint32_t Path;
        size_t Oldest;  // the oldest state seen holding it
    };
    std::vector<TSeen> FBlobs;
    std::unordered_map<git_oid, TVersion, TOidHash, TOidEqual> FBlobNumbers;
    std::vector<std::pair<size_t, TTree>> FTrees;  // the trees looked at last, newest first
    std::map<std::tuple<size_t, size_t, std::string>, std::optional<std::string>> FRenames;  // (parent, child, path)
};

}  // namespace quorvale::git
