// The git side of outdated items over libgit2. Blobs are read as stored (git_blob_rawcontent): no filter,
// no working-tree-encoding conversion, so a file that the repository keeps in another encoding does not
// load at that commit and is passed over with a note.
#include "history/GitHistory.h"

#include "core/outdated/BaselineRule.h"
#include "core/outdated/HistoryRule.h"
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"
#include "core/platform/Platform.h"

#include <git2.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace quorvale::git {

namespace {

namespace fs = std::filesystem;

// The delta-base cache of a pack file: a 20,000-entry file is 1.5 MB, and a chain of 50 deltas of two such
// files is about 150 MB.
constexpr size_t kPackCacheObject = size_t{64} << 20;
constexpr size_t kPackCacheMemory = size_t{256} << 20;

void EnsureLibrary()
{
    struct TLibrary {
        TLibrary()
        {
            git_libgit2_init();
            // Objects are read as git's own readers read them: a damaged object still fails to inflate, but
            // each version of a file of megabytes is not hashed again on every read.
            git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
            // Each pack file keeps the delta bases it rebuilt, so that the next version of a file starts
            // from the nearest one instead of its chain's root: up to kPackCacheMemory for each pack file,
            // each base up to kPackCacheObject (tools/patches/libgit2-pack-cache.patch).
            git_libgit2_opts(GIT_OPT_SET_PACK_CACHE_LIMITS, kPackCacheObject, kPackCacheMemory);
        }
        ~TLibrary() { git_libgit2_shutdown(); }
    };
    static const TLibrary library;
}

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

std::string LastError()
{
    const git_error* error = git_error_last();
    return error != nullptr && error->message != nullptr ? error->message : "unknown error";
}

[[noreturn]] void Fail(const std::string& what) { throw EOutdatedSource(what + ": " + LastError()); }

std::string Hex(const git_oid& id)
{
    char text[GIT_OID_HEXSZ + 1];
    git_oid_tostr(text, sizeof text, &id);
    return text;
}

std::string Short(const git_oid& id) { return Hex(id).substr(0, 7); }

// The directory that holds a catalogued file.
std::string DirectoryOf(const TAvailableLocalization& entry)
{
    const fs::path parent = fs::path(entry.FileName).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string RefusedByOwner(const std::string& shown)
{
    return "git refuses the repository of " + shown + ": another user owns it";
}

// libgit2 1.5 answers "not found" for a repository that its owner check refuses where no safe.directory is
// configured at all. A repository that is found without being opened is such a refusal: throws
// EOutdatedSource naming it, and returns where there is no repository.
void RefusedRepository(const std::string& directory)
{
    const std::string openError = LastError();
    git_buf found = GIT_BUF_INIT;
    const bool exists = git_repository_discover(&found, directory.c_str(), 0, nullptr) == 0;
    const std::string gitDir = exists && found.ptr != nullptr ? found.ptr : "";
    git_buf_dispose(&found);
    if (!exists)
        return;
    const std::string shown = PathForDisplay(directory);
#ifndef _WIN32
    struct stat status {};
    if (::stat(gitDir.c_str(), &status) == 0 && status.st_uid != ::geteuid())
        throw EOutdatedSource(RefusedByOwner(shown) + " (repository path '" + PathForDisplay(gitDir) +
                              "' is not owned by current user)");
#endif
    throw EOutdatedSource("git refuses the repository " + PathForDisplay(gitDir) + " of " + shown + " (" + openError +
                          ")");
}

struct TOpened {
    TRepository Repository;
    fs::path WorkDir;  // canonical
};

// The repository whose work tree holds `directory`; none when there is none and `required` is false.
std::optional<TOpened> Open(const std::string& directory, bool required)
{
    EnsureLibrary();
    const std::string shown = PathForDisplay(directory);
    git_repository* raw = nullptr;
    const int rc = git_repository_open_ext(&raw, directory.c_str(), 0, nullptr);
    if (rc == GIT_ENOTFOUND) {
        RefusedRepository(directory);
        if (!required)
            return std::nullopt;
        throw EOutdatedSource(shown + " lies in no git work tree");
    }
    if (rc == GIT_EOWNER)
        throw EOutdatedSource(RefusedByOwner(shown) + " (" + LastError() + ")");
    if (rc < 0)
        Fail("Cannot open the git repository of " + shown);
    TRepository repository(raw);
    const char* workdir = git_repository_workdir(raw);
    if (git_repository_is_bare(raw) || workdir == nullptr) {
        if (!required)
            return std::nullopt;
        throw EOutdatedSource(shown + " lies in no git work tree");
    }
    std::error_code error;
    fs::path canonical = fs::canonical(workdir, error);
    if (error)
        throw EOutdatedSource("Cannot read the work tree " + PathForDisplay(workdir) + ": " + error.message());
    return TOpened{std::move(repository), std::move(canonical)};
}

// A file's path in the repository ("lang/english.lng"); none when it lies outside the work tree.
std::optional<std::string> RepositoryPath(const TOpened& opened, const std::string& file)
{
    std::error_code error;
    const fs::path path(file);
    const fs::path parent = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
    if (error)
        return std::nullopt;
    const fs::path relative = (parent / path.filename()).lexically_relative(opened.WorkDir);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".git")
        return std::nullopt;
    return relative.generic_string();
}

// The blob ids of the two files in one commit.
struct TIds {
    std::optional<git_oid> Reference;
    std::optional<git_oid> Comparison;

    bool Any() const { return Reference || Comparison; }
    static bool Same(const std::optional<git_oid>& a, const std::optional<git_oid>& b)
    {
        return a.has_value() == b.has_value() && (!a || git_oid_equal(&*a, &*b));
    }
    bool operator==(const TIds& other) const
    {
        return Same(Reference, other.Reference) && Same(Comparison, other.Comparison);
    }
};

std::optional<git_oid> BlobAt(git_tree* tree, const std::string& path, const git_oid& commit)
{
    git_tree_entry* raw = nullptr;
    const int rc = git_tree_entry_bypath(&raw, tree, path.c_str());
    if (rc == GIT_ENOTFOUND)
        return std::nullopt;
    if (rc < 0)
        Fail("Cannot read " + path + " at commit " + Short(commit));
    const TTreeEntry entry(raw);
    if (git_tree_entry_type(raw) != GIT_OBJECT_BLOB)
        return std::nullopt;
    return *git_tree_entry_id(raw);
}

TIds IdsAt(git_commit* commit, const std::string& referencePath, const std::string& comparisonPath)
{
    git_tree* raw = nullptr;
    if (git_commit_tree(&raw, commit) < 0)
        Fail("Cannot read the tree of commit " + Short(*git_commit_id(commit)));
    const TTree tree(raw);
    return {BlobAt(raw, referencePath, *git_commit_id(commit)), BlobAt(raw, comparisonPath, *git_commit_id(commit))};
}

TStateOrigin CommitOrigin(git_commit* commit)
{
    TStateOrigin origin;
    origin.Kind = TStateOrigin::TKind::Commit;
    origin.Commit = Hex(*git_commit_id(commit));
    origin.Time = static_cast<int64_t>(git_commit_time(commit));
    origin.Offset = git_commit_time_offset(commit);
    const char* summary = git_commit_summary(commit);
    origin.Summary = summary != nullptr ? summary : "";
    return origin;
}

std::string DescribeCommit(const TStateOrigin& origin)
{
    return "commit " + origin.ShortText() + " (" + origin.DateText() + ")";
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// Reads versions of one file, parsing each blob once: a state that shares the blob of the state before
// shares its entries.
class TVersions {
public:
    TVersions(git_repository* repository, std::string name, std::vector<std::string>& notes)
        : FRepository(repository), FName(std::move(name)), FNotes(notes)
    {}

    // The entries of `blob` (none for an absent file); false when that version does not load.
    bool At(const std::optional<git_oid>& blob, const TStateOrigin& origin,
            std::shared_ptr<const TStoredEntries>& entries)
    {
        if (!blob) {
            entries = nullptr;
            return true;
        }
        if (FLast && git_oid_equal(&*FLast, &*blob)) {
            entries = FEntries;
            return FLoads;
        }
        FLast = *blob;
        FEntries = nullptr;
        FLoads = false;
        git_blob* raw = nullptr;
        if (git_blob_lookup(&raw, FRepository, &*blob) < 0)
            Fail("Cannot read " + FName + " at " + DescribeCommit(origin));
        const TBlob held(raw);
        const std::string_view bytes(static_cast<const char*>(git_blob_rawcontent(raw)),
                                     static_cast<size_t>(git_blob_rawsize(raw)));
        try {
            // Consecutive versions differ in a few lines: only those are parsed again.
            FEntries = std::make_shared<const TStoredEntries>(
                FLoaded ? TStoredEntries::ParseAfter(*FLoaded, bytes, FName) : TStoredEntries::Parse(bytes, FName));
            FLoaded = FEntries;
            FLoads = true;
        } catch (const EFileError& error) {
            FNotes.push_back(FName + " at " + DescribeCommit(origin) +
                             " does not load and is passed over: " + ErrorReportText(error.what()));
        }
        entries = FEntries;
        return FLoads;
    }

private:
    git_repository* FRepository;
    std::string FName;
    std::vector<std::string>& FNotes;
    std::optional<git_oid> FLast;
    std::shared_ptr<const TStoredEntries> FEntries;
    std::shared_ptr<const TStoredEntries> FLoaded;  // the last version that loaded
    bool FLoads = false;
};

struct TChainLink {
    git_oid Commit;
    TIds Ids;
    TStateOrigin Origin;
};

}  // namespace

bool InWorkTree(const std::string& directory)
{
    try {
        return Open(directory, false).has_value();
    } catch (const EOutdatedSource&) {
        return false;
    }
}

std::optional<TOutdatedReport> FromHistory(const TAvailableLocalization& reference,
                                           const TAvailableLocalization& comparison, bool required,
                                           const std::atomic<bool>* cancel)
{
    auto opened = Open(DirectoryOf(reference), required);
    if (!opened)
        return std::nullopt;
    const auto referencePath = RepositoryPath(*opened, reference.FileName);
    const auto comparisonPath = RepositoryPath(*opened, comparison.FileName);
    if (!referencePath || !comparisonPath) {
        if (!required)
            return std::nullopt;
        throw EOutdatedSource(PathForDisplay(DirectoryOf(reference)) + " lies in no git work tree");
    }
    git_repository* repository = opened->Repository.get();
    const std::string referenceName = PathForDisplay(ExtractFileName(reference.FileName));
    const std::string comparisonName = PathForDisplay(ExtractFileName(comparison.FileName));

    TOutdatedReport report;
    report.Available = true;

    // The first-parent chain from HEAD, newest first, keeping the commits that change either file.
    std::vector<TChainLink> chain;
    bool shallowEnd = false;
    git_reference* head = nullptr;
    const int headRc = git_repository_head(&head, repository);
    if (headRc < 0 && headRc != GIT_EUNBORNBRANCH && headRc != GIT_ENOTFOUND)
        Fail("Cannot read HEAD of the repository of " + PathForDisplay(DirectoryOf(reference)));
    if (headRc >= 0) {
        const TReference headReference(head);
        git_object* peeled = nullptr;
        if (git_reference_peel(&peeled, head, GIT_OBJECT_COMMIT) < 0)
            Fail("Cannot read the commit of HEAD");
        TCommit current(reinterpret_cast<git_commit*>(peeled));
        TIds ids = IdsAt(current.get(), *referencePath, *comparisonPath);
        for (;;) {
            if (Cancelled(cancel)) {
                report.Available = false;
                report.Cancelled = true;
                return report;
            }
            if (git_commit_parentcount(current.get()) == 0) {
                if (ids.Any())
                    chain.push_back({*git_commit_id(current.get()), ids, CommitOrigin(current.get())});
                break;
            }
            git_commit* parentRaw = nullptr;
            const int rc = git_commit_parent(&parentRaw, current.get(), 0);
            if (rc == GIT_ENOTFOUND && git_repository_is_shallow(repository) == 1) {
                shallowEnd = true;
                if (ids.Any())
                    chain.push_back({*git_commit_id(current.get()), ids, CommitOrigin(current.get())});
                break;
            }
            if (rc < 0)
                Fail("Cannot read the parent of commit " + Short(*git_commit_id(current.get())));
            TCommit parent(parentRaw);
            TIds parentIds = IdsAt(parent.get(), *referencePath, *comparisonPath);
            if (!(parentIds == ids))
                chain.push_back({*git_commit_id(current.get()), ids, CommitOrigin(current.get())});
            current = std::move(parent);
            ids = std::move(parentIds);
        }
    }

    // The states, oldest first, then the files on disk.
    TOutdatedRule rule;
    std::vector<std::string> notes;
    TVersions referenceVersions(repository, referenceName, notes);
    TVersions comparisonVersions(repository, comparisonName, notes);
    bool added = false;
    std::optional<git_oid> lastComparison;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        if (Cancelled(cancel)) {
            report.Available = false;
            report.Cancelled = true;
            return report;
        }
        // A state in which L is as in the state before changes no t(K): R is read only where L changed.
        if (added && TIds::Same(link->Ids.Comparison, lastComparison))
            continue;
        TOutdatedState state;
        state.Origin = link->Origin;
        if (!comparisonVersions.At(link->Ids.Comparison, link->Origin, state.Comparison) ||
            !referenceVersions.At(link->Ids.Reference, link->Origin, state.Reference))
            continue;
        rule.AddState(state);
        added = true;
        lastComparison = link->Ids.Comparison;
    }
    TOutdatedState now;
    now.Origin.Kind = TStateOrigin::TKind::WorkingFiles;
    now.Reference = std::make_shared<const TStoredEntries>(TStoredEntries::Read(reference.FileName));
    now.Comparison = std::make_shared<const TStoredEntries>(TStoredEntries::Read(comparison.FileName));
    report.Result = rule.Finish(now);
    report.Result.Notes = std::move(notes);

    if (report.Result.HistoryEnds && report.Result.HistoryEnd) {
        const TStateOrigin& end = *report.Result.HistoryEnd;
        const bool atShallowEnd = shallowEnd && !chain.empty() && chain.back().Origin.Commit == end.Commit;
        report.Result.Notes.push_back("History of " + comparisonName + " ends at " + DescribeCommit(end) +
                                      (atShallowEnd ? ", where the shallow clone ends" : "") +
                                      ": translations made before it count as made there.");
    }
    if (chain.empty())
        report.SourceText = "history of " + referenceName + " and " + comparisonName + ": no commit holds them";
    else
        report.SourceText = "history of " + referenceName + " and " + comparisonName + " since " +
                            chain.back().Origin.ShortText() + ", " + chain.back().Origin.DateText();
    return report;
}

TOutdatedReport FromRevision(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                             const std::string& revision)
{
    const std::string directory = DirectoryOf(reference);
    auto opened = Open(directory, false);
    if (!opened)
        throw EOutdatedSource("'" + revision + "' is no directory, and " + PathForDisplay(directory) +
                                  " lies in no git work tree to read it as a revision from",
                              true);
    git_repository* repository = opened->Repository.get();

    git_object* found = nullptr;
    const int rc = git_revparse_single(&found, repository, revision.c_str());
    if (rc == GIT_ENOTFOUND || rc == GIT_EINVALIDSPEC || rc == GIT_EAMBIGUOUS)
        throw EOutdatedSource("Unknown revision '" + revision + "': " + LastError(), true);
    if (rc < 0)
        Fail("Cannot read the revision '" + revision + "'");
    const TObject object(found);
    git_object* peeled = nullptr;
    if (git_object_peel(&peeled, found, GIT_OBJECT_COMMIT) < 0)
        throw EOutdatedSource("The revision '" + revision + "' names no commit: " + LastError(), true);
    const TCommit commit(reinterpret_cast<git_commit*>(peeled));
    TStateOrigin origin = CommitOrigin(commit.get());
    origin.Kind = TStateOrigin::TKind::Baseline;
    origin.Path = revision;

    // The directory's tree at that commit.
    git_tree* rootRaw = nullptr;
    if (git_commit_tree(&rootRaw, commit.get()) < 0)
        Fail("Cannot read the tree of " + revision);
    const TTree root(rootRaw);
    const auto directoryPath = RepositoryPath(*opened, (fs::path(directory) / "x").string());
    if (!directoryPath)
        throw EOutdatedSource(PathForDisplay(directory) + " lies in no git work tree");
    const std::string inside = fs::path(*directoryPath).parent_path().generic_string();
    TTree owned;
    git_tree* tree = rootRaw;
    if (!inside.empty()) {
        git_tree_entry* raw = nullptr;
        if (git_tree_entry_bypath(&raw, rootRaw, inside.c_str()) < 0)
            throw EOutdatedSource(revision + " holds no directory " + inside);
        const TTreeEntry entry(raw);
        git_object* subtree = nullptr;
        if (git_tree_entry_type(raw) != GIT_OBJECT_TREE || git_tree_entry_to_object(&subtree, repository, raw) < 0)
            throw EOutdatedSource(revision + " holds no directory " + inside);
        owned.reset(reinterpret_cast<git_tree*>(subtree));
        tree = owned.get();
    }

    // The catalogue of that directory, by the usual rules.
    TAvailableLocalizationList list;
    std::vector<git_oid> blobs;
    for (size_t k = 0; k < git_tree_entrycount(tree); ++k) {
        const git_tree_entry* entry = git_tree_entry_byindex(tree, k);
        const std::string name = git_tree_entry_name(entry);
        if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB || name.size() < 4 || name[0] == '.')
            continue;
        if (!HasLngSuffix(name))
            continue;
        git_blob* raw = nullptr;
        if (git_blob_lookup(&raw, repository, git_tree_entry_id(entry)) < 0)
            Fail("Cannot read " + name + " at " + revision);
        const TBlob blob(raw);
        TMemorySource source(git_blob_rawcontent(raw), static_cast<size_t>(git_blob_rawsize(raw)));
        TWideReader reader(source, static_cast<uint64_t>(git_blob_rawsize(raw)), 512);
        TAvailableLocalization available;
        if (!ReadLocalizationHeader(reader, available))
            continue;
        available.FileName = revision + ":" + name;
        list.push_back(std::move(available));
        blobs.push_back(*git_tree_entry_id(entry));
    }
    std::vector<size_t> order(list.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return list[a].LangName < list[b].LangName; });
    TAvailableLocalizationList sorted;
    std::vector<git_oid> sortedBlobs;
    for (size_t k : order) {
        sorted.push_back(list[k]);
        sortedBlobs.push_back(blobs[k]);
    }

    auto load = [&](const TAvailableLocalization* entry) -> std::optional<TStoredEntries> {
        if (entry == nullptr)
            return std::nullopt;
        const size_t index = static_cast<size_t>(entry - sorted.data());
        git_blob* raw = nullptr;
        if (git_blob_lookup(&raw, repository, &sortedBlobs[index]) < 0)
            Fail("Cannot read " + entry->FileName);
        const TBlob blob(raw);
        try {
            return TStoredEntries::Parse(std::string_view(static_cast<const char*>(git_blob_rawcontent(raw)),
                                                          static_cast<size_t>(git_blob_rawsize(raw))),
                                         entry->FileName);
        } catch (const EFileError& error) {
            throw EOutdatedSource(entry->FileName + " does not load: " + ErrorReportText(error.what()));
        }
    };
    const auto referenceBefore = load(FindSameLanguage(sorted, reference.LangID));
    if (!referenceBefore)
        throw EOutdatedSource(revision + " holds no file in the language of " + CatalogueDisplayText(reference));
    const auto comparisonBefore = load(FindSameLanguage(sorted, comparison.LangID));

    const TStoredEntries referenceNow = TStoredEntries::Read(reference.FileName);
    const TStoredEntries comparisonNow = TStoredEntries::Read(comparison.FileName);
    TOutdatedReport report;
    report.Available = true;
    report.SourceText = "compared with " + revision + " (" + Short(*git_commit_id(commit.get())) + ", " +
                        CommitOrigin(commit.get()).DateText() + ")";
    report.Result = FindOutdatedAgainstBaseline(referenceNow, comparisonNow, *referenceBefore,
                                                comparisonBefore ? &*comparisonBefore : nullptr, origin,
                                                CatalogueDisplayText(comparison));
    return report;
}

}  // namespace quorvale::git
