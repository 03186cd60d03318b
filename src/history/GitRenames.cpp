// Where a file that a commit added came from, by git's rename detection.
#include "history/GitRenames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace quorvale::git {

namespace {

constexpr int kMaxScore = 60000;
constexpr int kRenameScore = 30000;  // git's default: half
constexpr size_t kRenameLimit = 1000;

// The bytes of each chunk of a file by the hash of the chunk, as git counts them: a chunk ends at an LF or
// after 64 bytes; in a text file (no NUL in its first 8000 bytes) the CR of a CR LF does not count; a last
// chunk that ends neither way is left out.
std::unordered_map<uint32_t, uint64_t> Chunks(std::string_view data)
{
    constexpr uint32_t kHashBase = 107927;
    const bool text = std::memchr(data.data(), 0, std::min<size_t>(data.size(), 8000)) == nullptr;
    std::unordered_map<uint32_t, uint64_t> chunks;
    uint32_t accum1 = 0, accum2 = 0;
    unsigned length = 0;
    for (size_t k = 0; k < data.size(); ++k) {
        const auto c = static_cast<unsigned char>(data[k]);
        if (text && c == '\r' && k + 1 < data.size() && data[k + 1] == '\n')
            continue;
        const uint32_t old1 = accum1;
        accum1 = (accum1 << 7) ^ (accum2 >> 25);
        accum2 = (accum2 << 7) ^ (old1 >> 25);
        accum1 += c;
        if (++length < 64 && c != '\n')
            continue;
        chunks[(accum1 + accum2 * 0x61) % kHashBase] += length;
        length = 0;
        accum1 = accum2 = 0;
    }
    return chunks;
}

bool SameBaseName(const std::string& a, const std::string& b)
{
    const auto name = [](const std::string& path) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    return name(a) == name(b);
}

std::string Content(git_repository* repository, const git_oid& id)
{
    git_blob* raw = nullptr;
    if (git_blob_lookup(&raw, repository, &id) < 0)
        Fail("Cannot read blob " + Short(id));
    const TBlob blob(raw);
    return {static_cast<const char*>(git_blob_rawcontent(raw)), static_cast<size_t>(git_blob_rawsize(raw))};
}

bool IsFile(uint32_t mode) { return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE; }

}  // namespace

int RenameScore(std::string_view source, std::string_view destination)
{
    const uint64_t largest = std::max(source.size(), destination.size());
    const uint64_t smallest = std::min(source.size(), destination.size());
    // Sizes too far apart for a rename: no more alike than the smaller of the two.
    if (largest * (kMaxScore - kRenameScore) < (largest - smallest) * kMaxScore || destination.empty())
        return 0;
    const auto from = Chunks(source);
    const auto to = Chunks(destination);
    uint64_t copied = 0;
    for (const auto& [hash, bytes] : from)
        if (const auto found = to.find(hash); found != to.end())
            copied += std::min(bytes, found->second);
    return static_cast<int>(copied * kMaxScore / largest);
}

std::optional<std::string> RenamedFrom(git_repository* repository, git_tree* parent, git_tree* child,
                                       const std::string& path)
{
    git_tree_entry* raw = nullptr;
    if (git_tree_entry_bypath(&raw, child, path.c_str()) < 0)
        return std::nullopt;
    const TTreeEntry added(raw);
    if (!IsFile(static_cast<uint32_t>(git_tree_entry_filemode(raw))))
        return std::nullopt;
    const git_oid target = *git_tree_entry_id(raw);

    // The files the commit deleted, by path.
    git_diff* diffRaw = nullptr;
    git_diff_options options = GIT_DIFF_OPTIONS_INIT;
    if (git_diff_tree_to_tree(&diffRaw, repository, parent, child, &options) < 0)
        Fail("Cannot compare a commit with its parent");
    const TDiff diff(diffRaw);
    struct TDeleted {
        std::string Path;
        git_oid Id;
    };
    std::vector<TDeleted> deleted;
    for (size_t k = 0; k < git_diff_num_deltas(diffRaw); ++k) {
        const git_diff_delta* delta = git_diff_get_delta(diffRaw, k);
        if (delta->status == GIT_DELTA_DELETED && IsFile(delta->old_file.mode))
            deleted.push_back({delta->old_file.path, delta->old_file.id});
    }
    std::sort(deleted.begin(), deleted.end(), [](const TDeleted& a, const TDeleted& b) { return a.Path < b.Path; });
    if (deleted.empty() || deleted.size() > kRenameLimit * kRenameLimit)
        return std::nullopt;

    // The same content first, of the same name where there are several.
    const TDeleted* exact = nullptr;
    for (const TDeleted& source : deleted) {
        if (!git_oid_equal(&source.Id, &target))
            continue;
        if (exact == nullptr || (SameBaseName(source.Path, path) && !SameBaseName(exact->Path, path)))
            exact = &source;
    }
    if (exact != nullptr)
        return exact->Path;

    const std::string destination = Content(repository, target);
    const TDeleted* best = nullptr;
    int bestScore = -1;
    bool bestName = false;
    for (const TDeleted& source : deleted) {
        const int score = RenameScore(Content(repository, source.Id), destination);
        const bool name = SameBaseName(source.Path, path);
        if (score > bestScore || (score == bestScore && name && !bestName)) {
            best = &source;
            bestScore = score;
            bestName = name;
        }
    }
    if (best == nullptr || bestScore < kRenameScore)
        return std::nullopt;
    return best->Path;
}

}  // namespace quorvale::git
