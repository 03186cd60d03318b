// The history that the rule of outdated items walks, read from a repository with libgit2.
#include "history/GitCommitHistory.h"

#include "history/GitRenames.h"

#include "core/lng/Numbers.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <tuple>

namespace quorvale::git {

namespace {

// RenamedFrom holds the tree of one state while it fetches another, so this must be at least 2.
constexpr size_t kTreesKept = 8;
// Counted for each file separately, unlike the trees, which are shared by the whole history.
constexpr size_t kVersionsKept = 3;

}  // namespace

// The leading bytes of an object id are already spread evenly, being part of a cryptographic hash,
// so they serve as the hash value unchanged. Ids that agree in them are still told apart by
// TOidEqual.
size_t TCommitHistory::TOidHash::operator()(const git_oid& id) const
{
    size_t hash = 0;
    std::memcpy(&hash, id.id, sizeof hash);
    return hash;
}

TCommitHistory::TCommitHistory(git_repository* repository, std::vector<THistoryFile> files,
                               const std::atomic<bool>* cancel)
    : FRepository(repository), FCancel(cancel), FCheckout(repository)
{
    for (THistoryFile& file : files) {
        TFile known;
        // Taken before the move below empties `file`. It makes the entries on disk the base that
        // the first version read from a commit is parsed after.
        known.Last = file.Now;
        known.Known = std::move(file);
        FFiles.push_back(std::move(known));
    }
    Walk();
    // Needs the number of states, so it comes after Walk. The loop then fills the row of state 0,
    // where every file is at its present path with version kNow; PlaceAt relies on that row being
    // complete.
    FPlaces.resize(FStates.size() * FFiles.size());
    for (size_t f = 0; f < FFiles.size(); ++f)
        FPlaces[f] = {PathIndex(FFiles[f].Known.Path), kNow};
}

// Every commit reachable from HEAD, then the states in an order where each comes before its parents: of the
// commits whose children have all come, the newest by commit time first.
void TCommitHistory::Walk()
{
    FStates.emplace_back();  // the files on disk
    git_reference* head = nullptr;
    const int headRc = git_repository_head(&head, FRepository);
    // Without a commit the history is state 0 alone, with no parents.
    if (headRc == GIT_EUNBORNBRANCH || headRc == GIT_ENOTFOUND)
        return;
    if (headRc < 0)
        Fail("Cannot read HEAD");
    const TReference headReference(head);
    git_object* peeled = nullptr;
    if (git_reference_peel(&peeled, head, GIT_OBJECT_COMMIT) < 0)
        Fail("Cannot read the commit of HEAD");
    const TObject headCommit(peeled);

    struct TNode {
        git_oid Id;
        std::vector<size_t> Parents;
        int64_t Time = 0;
        bool Missing = false;
        bool Cut = false;
        size_t Children = 0;
    };
    std::vector<TNode> nodes;
    std::unordered_map<git_oid, size_t, TOidHash, TOidEqual> known;
    const bool shallow = git_repository_is_shallow(FRepository) == 1;
    // Gives the index of a commit in `nodes`, adding it at first sight, and whether it was added.
    // Only added commits go on the stack, so each is looked up once even where branches meet. HEAD
    // gets index 0.
    auto node = [&](const git_oid& id) {
        const auto [found, added] = known.emplace(id, nodes.size());
        if (added)
            nodes.push_back({id, {}, 0, false, false, 0});
        return std::pair(found->second, added);
    };
    std::vector<size_t> stack = {node(*git_object_id(headCommit.get())).first};
    while (!stack.empty()) {
        if (Cancelled())
            return;
        const size_t at = stack.back();
        stack.pop_back();
        git_commit* raw = nullptr;
        const git_oid id = nodes[at].Id;
        const int rc = git_commit_lookup(&raw, FRepository, &id);
        // HEAD itself has to be readable even in a shallow clone; only its ancestors may be
        // absent.
        if (rc == GIT_ENOTFOUND && shallow && at != 0) {
            nodes[at].Missing = true;  // beyond the end of a shallow clone
            continue;
        }
        if (rc < 0)
            Fail("Cannot read commit " + Short(id));
        const TCommit commit(raw);
        nodes[at].Time = static_cast<int64_t>(git_commit_time(raw));
        const unsigned count = git_commit_parentcount(raw);
        for (unsigned k = 0; k < count; ++k) {
            // node() may grow `nodes` and move its elements, so nodes[at] is indexed anew each
            // time and no reference to it is kept.
            const auto [parent, added] = node(*git_commit_parent_id(raw, k));
            nodes[at].Parents.push_back(parent);
            if (added)
                stack.push_back(parent);
        }
    }
    // Missing parents are dropped before children are counted, so that no state refers to a commit
    // without a number. Cut remembers that the history went on there.
    for (TNode& each : nodes) {
        const auto missing = std::remove_if(each.Parents.begin(), each.Parents.end(),
                                            [&](size_t parent) { return nodes[parent].Missing; });
        each.Cut = missing != each.Parents.end();
        each.Parents.erase(missing, each.Parents.end());
        for (const size_t parent : each.Parents)
            ++nodes[parent].Children;
    }

    std::vector<size_t> stateOf(nodes.size(), SIZE_MAX);
    using TReady = std::tuple<int64_t, size_t>;  // newest first, then the first found
    // The queue hands out its greatest element, so "less" here means "comes later": an older time,
    // or at equal times a higher index.
    auto later = [](const TReady& a, const TReady& b) {
        return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) > std::get<1>(b);
    };
    std::priority_queue<TReady, std::vector<TReady>, decltype(later)> ready(later);
    ready.emplace(nodes[0].Time, 0);
    std::vector<size_t> order;
    while (!ready.empty()) {
        const size_t at = std::get<1>(ready.top());
        ready.pop();
        stateOf[at] = 1 + order.size();
        order.push_back(at);
        // A parent becomes ready only when its last child has been numbered, whatever its own time
        // says. If HEAD merges A (time 20) and B (time 30), both children of C, the states are
        // HEAD 1, B 2, A 3 and C 4, even if C's clock ran ahead.
        for (const size_t parent : nodes[at].Parents)
            if (--nodes[parent].Children == 0)
                ready.emplace(nodes[parent].Time, parent);
    }
    FStates[0].Parents = {1};
    // A second pass, because a parent's state number is not yet known when its child is taken from
    // the queue.
    for (const size_t at : order) {
        TState state;
        state.Commit = nodes[at].Id;
        state.Cut = nodes[at].Cut;
        for (const size_t parent : nodes[at].Parents)
            state.Parents.push_back(stateOf[parent]);
        FStates.push_back(std::move(state));
    }
    // States are visited in ascending order, so the first child is the one with the lowest number,
    // and that number is always below the parent's own. In the example above C is followed through
    // B.
    for (size_t s = 0; s < FStates.size(); ++s)
        for (const size_t parent : FStates[s].Parents)
            if (FStates[parent].FirstChild == SIZE_MAX)
                FStates[parent].FirstChild = s;
}

uint32_t TCommitHistory::PathIndex(const std::string& path)
{
    const auto [found, added] = FPathIndex.emplace(path, static_cast<uint32_t>(FPaths.size()));
    if (added)
        FPaths.push_back(path);
    return found->second;
}

// The tree belongs to the cache: the pointer holds only until enough other states have been asked
// for to push it out. State 0 has no commit and must not be passed.
git_tree* TCommitHistory::TreeOf(size_t state)
{
    for (auto tree = FTrees.begin(); tree != FTrees.end(); ++tree) {
        if (tree->first == state) {
            // Moves the tree found to the front and keeps the order of the others, so that the
            // last element is the one unused for longest.
            std::rotate(FTrees.begin(), tree, tree + 1);
            return FTrees.front().second.get();
        }
    }
    git_commit* commitRaw = nullptr;
    if (git_commit_lookup(&commitRaw, FRepository, &FStates[state].Commit) < 0)
        Fail("Cannot read commit " + Short(FStates[state].Commit));
    const TCommit commit(commitRaw);
    git_tree* raw = nullptr;
    if (git_commit_tree(&raw, commitRaw) < 0)
        Fail("Cannot read the tree of commit " + Short(FStates[state].Commit));
    if (FTrees.size() == kTreesKept)
        FTrees.pop_back();
    FTrees.emplace(FTrees.begin(), state, TTree(raw));
    return raw;
}

std::optional<git_oid> TCommitHistory::BlobAt(size_t state, const std::string& path)
{
    git_tree_entry* raw = nullptr;
    const int rc = git_tree_entry_bypath(&raw, TreeOf(state), path.c_str());
    if (rc == GIT_ENOTFOUND)
        return std::nullopt;
    if (rc < 0)
        Fail("Cannot read " + path + " at commit " + Short(FStates[state].Commit));
    const TTreeEntry entry(raw);
    // A directory or a submodule at the path counts as the file being absent.
    if (git_tree_entry_type(raw) != GIT_OBJECT_BLOB)
        return std::nullopt;
    return *git_tree_entry_id(raw);
}

std::optional<std::string> TCommitHistory::RenamedFrom(size_t parent, size_t child, const std::string& path)
{
    // "No rename" is remembered too, as an empty value, so the costly detection is not repeated
    // for the same pair of commits and path.
    const auto [found, added] = FRenames.try_emplace({parent, child, path});
    if (added) {
        git_tree* before = TreeOf(parent);
        found->second = git::RenamedFrom(FRepository, before, TreeOf(child), path);
    }
    return found->second;
}

TCommitHistory::TPlace& TCommitHistory::PlaceAt(size_t state, size_t file)
{
    const size_t files = FFiles.size();
    if (FPlaces[state * files + file].Path != UINT32_MAX)
        return FPlaces[state * files + file];
    // Up the first children to a state whose place is known, then down again: each state holds the file at
    // the path its first child holds it, or, where that commit renamed it, at the path it had before.
    std::vector<size_t> chain = {state};
    // Ends at state 0 at the latest, since each first child has a lower number and the row of
    // state 0 is filled by the constructor. A loop with an explicit chain keeps a long history
    // from exhausting the call stack.
    while (FPlaces[FStates[chain.back()].FirstChild * files + file].Path == UINT32_MAX)
        chain.push_back(FStates[chain.back()].FirstChild);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        const size_t child = FStates[*at].FirstChild;
        const TPlace& below = FPlaces[child * files + file];
        TPlace place{below.Path, 0};
        std::optional<git_oid> blob = BlobAt(*at, FPaths[below.Path]);
        // A rename is looked for only where the child holds the file and is a commit; state 0 has
        // no tree to compare. Where the file is absent, the path is carried on unchanged, so a
        // file deleted and later restored is found again further back.
        if (!blob && below.Version != 0 && child != 0) {
            if (const auto before = RenamedFrom(*at, child, FPaths[below.Path])) {
                place.Path = PathIndex(*before);
                blob = BlobAt(*at, *before);
            }
        }
        if (blob) {
            // Version 0 means absent and 1 the file on disk, so the first blob gets 2 and stands
            // at FBlobs[0]. The same contents give the same version wherever they recur, including
            // in another file.
            const auto [number, added] = FBlobNumbers.emplace(*blob, FBlobs.size() + 2);
            if (added)
                FBlobs.push_back({*blob, *at, place.Path, *at});
            TSeen& seen = FBlobs[number->second - 2];
            // Higher state numbers lie further back in the walk, so the maximum is the oldest
            // holder.
            seen.Oldest = std::max(seen.Oldest, *at);
            place.Version = number->second;
        }
        FPlaces[*at * files + file] = place;
    }
    return FPlaces[state * files + file];
}

THistory::TVersion TCommitHistory::Version(size_t state, size_t file) { return PlaceAt(state, file).Version; }

// `version` must be kNow or a number that Version has given out, not 0, since it is used as an
// index into FBlobs. A null result means the version does not load.
std::shared_ptr<const TStoredEntries> TCommitHistory::Entries(size_t file, TVersion version)
{
    TFile& known = FFiles[file];
    if (version == kNow)
        return known.Known.Now;
    for (auto recent = known.Recent.begin(); recent != known.Recent.end(); ++recent) {
        if (recent->first == version) {
            std::rotate(known.Recent.begin(), recent, recent + 1);
            return known.Recent.front().second;
        }
    }
    const TSeen& seen = FBlobs[version - 2];
    std::string problem;
    const std::string bytes = FCheckout.Read(seen.Blob, FPaths[seen.Path], FStates[seen.State].Commit, problem);
    std::shared_ptr<const TStoredEntries> entries;
    try {
        if (problem.empty())
            entries = std::make_shared<const TStoredEntries>(
                known.Last ? TStoredEntries::ParseAfter(*known.Last, bytes, known.Known.Name)
                           : TStoredEntries::Parse(bytes, known.Known.Name));
    } catch (const EFileError& error) {
        problem = ErrorReportText(error.what());
    }
    // After a failure Last stays as it was, so the next version is parsed after the last one that
    // did load.
    if (entries)
        known.Last = entries;
    else
        known.Failed.emplace_back(version, problem);
    if (known.Recent.size() == kVersionsKept)
        known.Recent.pop_back();
    // A failed version is kept as a null pointer, so asking again soon does not read it a second
    // time.
    known.Recent.emplace(known.Recent.begin(), version, entries);
    return entries;
}

// Covers only the versions that Entries has tried so far, so it is complete once the walk over the
// history is done.
std::vector<std::string> TCommitHistory::Notes(size_t file)
{
    std::vector<std::string> notes;
    for (const auto& [version, problem] : FFiles[file].Failed)
        notes.push_back(FFiles[file].Known.Name + " at " + DescribeCommit(Origin(FBlobs[version - 2].Oldest)) +
                        " does not load and is passed over: " + problem);
    return notes;
}

TStateOrigin TCommitHistory::Origin(size_t state)
{
    // The files on disk come from no commit, so their origin is left at its defaults.
    if (state == 0)
        return {};
    git_commit* raw = nullptr;
    if (git_commit_lookup(&raw, FRepository, &FStates[state].Commit) < 0)
        Fail("Cannot read commit " + Short(FStates[state].Commit));
    const TCommit commit(raw);
    return CommitOrigin(raw);
}

}  // namespace quorvale::git
