// A git repository for the tests, built with libgit2 from file contents: commits on HEAD's branch or on no
// branch (a side branch to merge), tags, and the paths of its loose objects (to cut history short or to
// spoil an object). The files live in lang/ of the work tree.
#pragma once

#include "TestFiles.h"
#include "core/text/Unicode.h"

#include <git2.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale::test {

namespace fs = std::filesystem;

// The files of one commit: name in lang/ to bytes, or, beginning with "/", a path from the work tree's root
// ("/.gitattributes", "/locale/german.lng").
using TFiles = std::map<std::string, std::string>;

inline void Check(int rc)
{
    if (rc < 0)
        throw std::runtime_error(std::string("libgit2: ") + git_error_last()->message);
}

// One commit of a history written as a table: its files, and its parents by their place in the table (none:
// the commit before it, and none for the first).
struct TCommitSpec {
    TFiles Files;
    std::vector<size_t> Parents = {};
};

// A file's text as a repository keeps it with working-tree-encoding: the UTF-16 file (its mark first) as
// UTF-8 with LF line ends. (By itself, with no state of the core's: tables of cases use it as they are
// initialised.)
inline std::string StoredAsUtf8(const std::string& utf16File)
{
    std::string out;
    auto unitAt = [&](size_t k) {
        return static_cast<char16_t>(static_cast<unsigned char>(utf16File[k]) |
                                     (static_cast<unsigned char>(utf16File[k + 1]) << 8));
    };
    for (size_t k = 2; k + 1 < utf16File.size(); k += 2) {
        char32_t c = unitAt(k);
        if (c == u'\r')
            continue;
        if (IsHighSurrogate(static_cast<char16_t>(c)) && k + 3 < utf16File.size() && IsLowSurrogate(unitAt(k + 2))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(k + 2) - 0xDC00);
            k += 2;
        }
        AppendUtf8CodePoint(out, c);
    }
    return out;
}

// A repository in a fresh directory, with commits made straight from file contents (the work tree is
// written separately: the files on disk are the newest state).
class TRepository {
public:
    TRepository()
    {
        git_libgit2_init();
        Check(git_repository_init(&FRepository, Dir.Text().c_str(), 0));
        fs::create_directories(Dir.Path() / "lang");
    }
    ~TRepository()
    {
        git_repository_free(FRepository);
        git_libgit2_shutdown();
#ifdef _WIN32
        // git's objects are read-only, and Windows removes no read-only file: the directory would be left
        // behind for a later test program's directory of the same name.
        std::error_code ignored;
        for (auto entry = fs::recursive_directory_iterator(Dir.Path(), ignored);
             entry != fs::recursive_directory_iterator(); entry.increment(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, ignored);
#endif
    }
    TRepository(const TRepository&) = delete;
    TRepository& operator=(const TRepository&) = delete;

    // A commit of `files`, with `parents`; `ref` is updated (HEAD by default; null for none).
    git_oid Commit(const TFiles& files, std::vector<git_oid> parents, const std::string& message,
                   const char* ref = "HEAD")
    {
        std::map<std::string, std::string> paths;
        for (const auto& [name, bytes] : files)
            paths[name[0] == '/' ? name.substr(1) : "lang/" + name] = bytes;
        const git_oid rootId = WriteTree(paths, "");

        git_tree* root = nullptr;
        Check(git_tree_lookup(&root, FRepository, &rootId));
        std::vector<git_commit*> parentCommits;
        for (const git_oid& parent : parents) {
            git_commit* commit = nullptr;
            Check(git_commit_lookup(&commit, FRepository, &parent));
            parentCommits.push_back(commit);
        }
        git_signature* signature = nullptr;
        Check(git_signature_new(&signature, "Tester", "tester@example.org", FTime += 86400, 60));
        git_oid id;
        std::vector<const git_commit*> constParents(parentCommits.begin(), parentCommits.end());
        Check(git_commit_create(&id, FRepository, ref, signature, signature, nullptr, message.c_str(), root,
                                constParents.size(), constParents.data()));
        git_signature_free(signature);
        for (git_commit* commit : parentCommits)
            git_commit_free(commit);
        git_tree_free(root);
        return id;
    }

    // The commits of a table, oldest first, and HEAD at the last; returns them in their order.
    std::vector<git_oid> History(const std::vector<TCommitSpec>& commits)
    {
        std::vector<git_oid> made;
        for (size_t k = 0; k < commits.size(); ++k) {
            std::vector<git_oid> parents;
            for (const size_t parent : commits[k].Parents)
                parents.push_back(made.at(parent));
            if (commits[k].Parents.empty() && k > 0)
                parents.push_back(made.back());
            made.push_back(Commit(commits[k].Files, parents, "Commit " + std::to_string(k), nullptr));
        }
        if (!made.empty())
            SetHead(made.back());
        return made;
    }

    // Commits on HEAD's branch after the commit before.
    git_oid Next(const TFiles& files, const std::string& message)
    {
        FHead = FHead ? Commit(files, {*FHead}, message) : Commit(files, {}, message);
        return *FHead;
    }

    void WriteWorkTree(const TFiles& files)
    {
        for (const auto& [name, bytes] : files) {
            const fs::path path = name[0] == '/' ? Dir.Path() / name.substr(1) : Dir.Path() / "lang" / name;
            fs::create_directories(path.parent_path());
            test::WriteBytes(path.string(), bytes);
        }
    }

    // HEAD at `commit`, detached.
    void SetHead(const git_oid& commit)
    {
        Check(git_repository_set_head_detached(FRepository, &commit));
        FHead = commit;
    }

    void Tag(const std::string& name, const git_oid& commit)
    {
        git_reference* reference = nullptr;
        Check(git_reference_create(&reference, FRepository, ("refs/tags/" + name).c_str(), &commit, 0, nullptr));
        git_reference_free(reference);
    }

    fs::path ObjectFile(const git_oid& id) const
    {
        char hex[GIT_OID_HEXSZ + 1];
        git_oid_tostr(hex, sizeof hex, &id);
        return Dir.Path() / ".git" / "objects" / std::string(hex, 2) / std::string(hex + 2);
    }

    git_oid BlobOf(const std::string& bytes)
    {
        git_oid id;
        Check(git_odb_hash(&id, bytes.data(), bytes.size(), GIT_OBJECT_BLOB));
        return id;
    }

    TempDir Dir;
    std::optional<git_oid> FHead;

private:
    // The tree of the files whose paths begin with `prefix`, the directories below it written first.
    git_oid WriteTree(const std::map<std::string, std::string>& paths, const std::string& prefix)
    {
        git_treebuilder* builder = nullptr;
        Check(git_treebuilder_new(&builder, FRepository, nullptr));
        std::map<std::string, bool> directories;
        for (const auto& [path, bytes] : paths) {
            if (path.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string rest = path.substr(prefix.size());
            const size_t slash = rest.find('/');
            if (slash != std::string::npos) {
                directories[rest.substr(0, slash)] = true;
                continue;
            }
            git_oid blob;
            Check(git_blob_create_from_buffer(&blob, FRepository, bytes.data(), bytes.size()));
            Check(git_treebuilder_insert(nullptr, builder, rest.c_str(), &blob, GIT_FILEMODE_BLOB));
        }
        for (const auto& [directory, unused] : directories) {
            const git_oid subtree = WriteTree(paths, prefix + directory + "/");
            Check(git_treebuilder_insert(nullptr, builder, directory.c_str(), &subtree, GIT_FILEMODE_TREE));
        }
        git_oid id;
        Check(git_treebuilder_write(&id, builder));
        git_treebuilder_free(builder);
        return id;
    }

    git_repository* FRepository = nullptr;
    int64_t FTime = 1740000000;
};

inline std::string Hex(const git_oid& id)
{
    char hex[GIT_OID_HEXSZ + 1];
    git_oid_tostr(hex, sizeof hex, &id);
    return hex;
}

// Gives `root` and everything in it to another user (uid 65534, "nobody"), as a repository cloned by someone
// else is. Only root may: false where this process cannot (not root, or on Windows).
inline bool GiveToAnotherUser(const fs::path& root)
{
#ifdef _WIN32
    (void)root;
    return false;
#else
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0)
        return false;
    if (lchown(root.c_str(), kNobody, kNobody) != 0)
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
            return false;
    return true;
#endif
}

// libgit2's own search for the user's and the system's git configuration pointed at an empty directory for
// the object's life, so that no safe.directory of the machine's lets a test's repository through; where
// `global` is given, the directory holds it as the user's .gitconfig.
class TNoGitConfiguration {
public:
    explicit TNoGitConfiguration(const std::string& global = {})
    {
        if (!global.empty())
            test::WriteBytes(FEmpty.File(".gitconfig"), global);
        git_libgit2_init();
        for (const int level : {GIT_CONFIG_LEVEL_SYSTEM, GIT_CONFIG_LEVEL_XDG, GIT_CONFIG_LEVEL_GLOBAL})
            Check(git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, level, FEmpty.Text().c_str()));
    }
    ~TNoGitConfiguration()
    {
        for (const int level : {GIT_CONFIG_LEVEL_SYSTEM, GIT_CONFIG_LEVEL_XDG, GIT_CONFIG_LEVEL_GLOBAL})
            git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, level, nullptr);
        git_libgit2_shutdown();
    }
    TNoGitConfiguration(const TNoGitConfiguration&) = delete;
    TNoGitConfiguration& operator=(const TNoGitConfiguration&) = delete;

private:
    TempDir FEmpty;
};

}  // namespace quorvale::test
