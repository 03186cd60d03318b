// The repository of a directory, opened as git opens it, and libgit2's set-up.
#include "history/GitRepository.h"

#include "core/platform/Platform.h"

#include <algorithm>

namespace quorvale::git {

namespace fs = std::filesystem;

namespace {

// The delta-base cache of each pack file (tools/patches/libgit2-pack-cache.patch), which keeps the bases used
// last: a 20,000-entry file is 1.5 MB, and a chain of 50 deltas of two such files about 150 MB. libgit2
// keeps no base larger than kPackCacheObject, and for each pack file it reads from 32 times the size of the
// files read (their versions now), at least kPackCacheLeast and at most kPackCacheMost, besides the pack
// itself, which it maps.
constexpr size_t kPackCacheObject = size_t{64} << 20;
constexpr size_t kPackCacheLeast = size_t{32} << 20;
constexpr size_t kPackCacheMost = size_t{256} << 20;

}  // namespace

void EnsureLibrary()
{
    struct TLibrary {
        TLibrary()
        {
            git_libgit2_init();
            // Objects are read as git's own readers read them: a damaged object still fails to inflate, but
            // each version of a file of megabytes is not hashed again on every read.
            git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
            // Each pack file keeps the delta bases it rebuilt, so that the next version of a file starts from
            // the nearest one instead of its chain's root.
            git_libgit2_opts(GIT_OPT_SET_PACK_CACHE_LIMITS, kPackCacheObject, kPackCacheMost);
        }
        ~TLibrary() { git_libgit2_shutdown(); }
    };
    static const TLibrary library;
}

void SizePackCache(uint64_t filesBytes)
{
    EnsureLibrary();
    const uint64_t memory = std::clamp<uint64_t>(32 * filesBytes, kPackCacheLeast, kPackCacheMost);
    git_libgit2_opts(GIT_OPT_SET_PACK_CACHE_LIMITS, std::min<size_t>(kPackCacheObject, memory),
                     static_cast<size_t>(memory));
}

std::string LastError()
{
    const git_error* error = git_error_last();
    return error != nullptr && error->message != nullptr ? error->message : "unknown error";
}

void Fail(const std::string& what) { throw EOutdatedSource(what + ": " + LastError()); }

std::string Hex(const git_oid& id)
{
    char text[GIT_OID_HEXSZ + 1];
    git_oid_tostr(text, sizeof text, &id);
    return text;
}

std::string Short(const git_oid& id) { return Hex(id).substr(0, 7); }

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

std::string DirectoryOf(const TAvailableLocalization& entry)
{
    const fs::path parent = fs::path(entry.FileName).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::optional<TOpened> Open(const std::string& directory, bool required)
{
    EnsureLibrary();
    const std::string shown = PathForDisplay(directory);
    git_repository* raw = nullptr;
    const int rc = git_repository_open_ext(&raw, directory.c_str(), 0, nullptr);
    if (rc == GIT_ENOTFOUND) {
        if (!required)
            return std::nullopt;
        throw EOutdatedSource(shown + " lies in no git work tree");
    }
    if (rc == GIT_EOWNER)
        throw EOutdatedSource("git refuses the repository of " + shown +
                              ": another user owns it, and no safe.directory lets it through (" + LastError() + ")");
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

}  // namespace quorvale::git
