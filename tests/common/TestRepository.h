// A git repository for the tests, built with libgit2 from file contents: commits on HEAD's branch or on no
// branch (a side branch to merge), tags, and the paths of its loose objects (to cut history short or to
// spoil an object). The files live in lang/ of the work tree.
#pragma once

#include "TestFiles.h"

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

// The files of one commit: name in lang/ to bytes.
using TFiles = std::map<std::string, std::string>;

inline void Check(int rc)
{
    if (rc < 0)
        throw std::runtime_error(std::string("libgit2: ") + git_error_last()->message);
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

    // A commit of `files` under lang/, with `parents`; `ref` is updated (HEAD by default; null for none).
    git_oid Commit(const TFiles& files, std::vector<git_oid> parents, const std::string& message,
                   const char* ref = "HEAD")
    {
        git_treebuilder* builder = nullptr;
        Check(git_treebuilder_new(&builder, FRepository, nullptr));
        for (const auto& [name, bytes] : files) {
            git_oid blob;
            Check(git_blob_create_from_buffer(&blob, FRepository, bytes.data(), bytes.size()));
            Check(git_treebuilder_insert(nullptr, builder, name.c_str(), &blob, GIT_FILEMODE_BLOB));
        }
        git_oid langTree;
        Check(git_treebuilder_write(&langTree, builder));
        git_treebuilder_free(builder);
        Check(git_treebuilder_new(&builder, FRepository, nullptr));
        Check(git_treebuilder_insert(nullptr, builder, "lang", &langTree, GIT_FILEMODE_TREE));
        git_oid rootId;
        Check(git_treebuilder_write(&rootId, builder));
        git_treebuilder_free(builder);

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

    // Commits on HEAD's branch after the commit before.
    git_oid Next(const TFiles& files, const std::string& message)
    {
        FHead = FHead ? Commit(files, {*FHead}, message) : Commit(files, {}, message);
        return *FHead;
    }

    void WriteWorkTree(const TFiles& files)
    {
        for (const auto& [name, bytes] : files)
            test::WriteBytes((Dir.Path() / "lang" / name).string(), bytes);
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
// the object's life, so that no safe.directory of the machine's lets a test's repository through.
class TNoGitConfiguration {
public:
    TNoGitConfiguration()
    {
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
