// The safe replacement of a file: old or new content, never a part; a link followed to its target; mode,
// owner and group kept; a change made since the file was read refused; every failure leaves the file as it
// was; the temporary files of a stopped writer removed by the next write, and a live writer's left alone.
#include "core/platform/SafeWrite.h"
#include "ChildProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvale {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteBytes;

size_t FilesIn(const TempDir& dir)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    return count;
}

TEST(SafeWriteTest, ReplacesTheContentAndKeepsABackupOnRequest)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    const TFileSnapshot before = ReadFileSnapshot(path);
    EXPECT_EQ(before.Bytes, "old");
    TReplaceOptions options;
    options.Backup = true;
    ReplaceFileContent(path, "new content", before, options);
    EXPECT_EQ(ReadAll(path), "new content");
    EXPECT_EQ(ReadAll(path + ".bak"), "old");
    EXPECT_EQ(FilesIn(dir), 2u);  // no temporary file left
}

TEST(SafeWriteTest, AFileChangedSinceItWasReadIsNotWritten)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    const TFileSnapshot before = ReadFileSnapshot(path);
    WriteBytes(path, "someone else's");
    try {
        ReplaceFileContent(path, "new", before);
        FAIL() << "no error";
    } catch (const EWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("changed since it was read"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadAll(path), "someone else's");
    EXPECT_EQ(FilesIn(dir), 1u);
}

#ifndef _WIN32

using test::InChild;

TEST(SafeWriteTest, KeepsThePermissions)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ReplaceFileContent(path, "new", ReadFileSnapshot(path));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SafeWriteTest, AReadOnlyFileIsLeftAsItWas)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try {
        ReplaceFileContent(path, "new", ReadFileSnapshot(path));
        FAIL() << "no error";
    } catch (const EWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(SafeWriteTest, AReadOnlyDirectoryLeavesTheFileAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only directory";
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    const TFileSnapshot before = ReadFileSnapshot(path);
    ASSERT_EQ(::chmod(dir.Text().c_str(), 0555), 0);
    EXPECT_THROW(ReplaceFileContent(path, "new", before), EWriteError);
    ::chmod(dir.Text().c_str(), 0755);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(dir), 1u);
}

const char* gStopAt = nullptr;

void StopAtSeam(const char* step)
{
    if (std::string_view(step) == gStopAt)
        ::raise(SIGKILL);  // kill -9: no destructor, no clean-up
}

// The names in the directory, sorted.
std::vector<std::string> NamesIn(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeWriteTest, StoppedAtAnyStepTheFileIsOldOrNewNeverAPart)
{
    const std::string oldContent(100000, 'o');
    const std::string newContent(150000, 'n');
    for (const char* step : {"temporary created", "half written", "written", "flushed", "renamed"}) {
        TempDir dir;
        const std::string path = dir.File("german.lng");
        WriteBytes(path, oldContent);
        const int status = InChild([&] {
            gStopAt = step;
            SetWriteSeam(StopAtSeam);
            ReplaceFileContent(path, newContent, ReadFileSnapshot(path));
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << step;
        EXPECT_EQ(WTERMSIG(status), SIGKILL) << step;
        const std::string now = ReadAll(path);
        EXPECT_TRUE(now == oldContent || now == newContent) << step << ": " << now.size() << " bytes";
        EXPECT_EQ(now == newContent, std::string_view(step) == "renamed") << step;
        // A stopped writer leaves its temporary file, hidden and without .lng, so the catalogue passes it by;
        // the next write of the file removes it.
        for (const std::string& name : NamesIn(dir))
            EXPECT_TRUE(name == "german.lng" || (name.starts_with(".german.lng.") && name.ends_with(".quorvale-tmp")))
                << name;
        const std::string later = ReadAll(path) + " and later";
        ReplaceFileContent(path, later, ReadFileSnapshot(path));
        EXPECT_EQ(ReadAll(path), later) << step;
        EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"german.lng"}) << step;
    }
}

TEST(SafeWriteTest, ALiveWritersTemporaryFileIsLeftAloneAndItsWriteRefused)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, std::string(100000, 'o'));
    // The child stops half way through its write until the parent has written; the parent's write must not
    // take the child's temporary file, and the child must then find the file changed.
    int go[2], ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    static int sGo = -1, sReady = -1;
    sGo = go[0];
    sReady = ready[1];
    const pid_t pid = ::fork();
    if (pid == 0) {
        SetWriteSeam([](const char* step) {
            if (std::string_view(step) == "half written") {
                char c = 0;
                if (::write(sReady, "r", 1) != 1 || ::read(sGo, &c, 1) != 1)
                    ::_exit(5);
            }
        });
        try {
            ReplaceFileContent(path, std::string(150000, 'c'), ReadFileSnapshot(path));
        } catch (const EFileChanged&) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(NamesIn(dir).size(), 2u);  // the file and the child's temporary file
    ReplaceFileContent(path, "parent", ReadFileSnapshot(path));
    EXPECT_EQ(NamesIn(dir).size(), 2u) << "the live writer's temporary file was taken";
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadAll(path), "parent");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"german.lng"});
    for (const int fd : {go[0], go[1], ready[0], ready[1]})
        ::close(fd);
}

TEST(SafeWriteTest, ASymbolicLinkIsFollowedAndStays)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "shared");
    const std::string target = dir.File("shared/de.lng");
    WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = dir.File("german.lng");
    std::filesystem::create_symlink("shared/de.lng", link);
    TReplaceOptions options;
    options.Backup = true;
    ReplaceFileContent(link, "new", ReadFileSnapshot(link), options);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "shared/de.lng");
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(ReadAll(link + ".bak"), "old");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // No temporary file in either directory.
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"german.lng", "german.lng.bak", "shared"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "shared"), {}), 1);

    // A link that leads nowhere is refused, and nothing is made where it points.
    const std::string dangling = dir.File("dangling.lng");
    std::filesystem::create_symlink("shared/gone.lng", dangling);
    TFileSnapshot none;
    EXPECT_THROW(ReplaceFileContent(dangling, "new", none), EWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shared" / "gone.lng"));
}

// The groups of the process besides its own.
std::vector<gid_t> SupplementaryGroups()
{
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    std::erase(groups, ::getegid());
    return groups;
}

TEST(SafeWriteTest, TheOwnerAndAGroupOfTheWritersOwnAreKept)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    uid_t owner = ::geteuid();
    gid_t group = 0;
    if (::geteuid() == 0) {
        // Root may give the file to anyone: another owner and another group than its own.
        owner = 4241;
        group = 4300;
    } else if (const std::vector<gid_t> groups = SupplementaryGroups(); !groups.empty()) {
        group = groups.front();
    } else {
        GTEST_SKIP() << "not root, and the user belongs to no second group to give the file";
    }
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    ReplaceFileContent(path, "new", ReadFileSnapshot(path));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadAll(path), "new");
}

TEST(SafeWriteTest, ATeamMemberWhoDoesNotOwnTheFileKeepsItsGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file that another user owns, and a user of the file's group";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Text().c_str(), 0777), 0);
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    // Owned by one user, writable by the team's group, written by another member of that team.
    const uid_t owner = 4241, member = 4242;
    const gid_t team = 4300, membersOwnGroup = 4299;
    ASSERT_EQ(::chown(path.c_str(), owner, team), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const int status = InChild([&] {
        if (::setgroups(1, &team) != 0 || ::setgid(membersOwnGroup) != 0 || ::setuid(member) != 0)
            ::_exit(4);
        try {
            ReplaceFileContent(path, "new", ReadFileSnapshot(path));
        } catch (const EWriteError&) {
            ::_exit(3);
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(after.st_gid, team) << "the file went to the writer's own group";
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_uid, member);  // only root gives a file away
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"german.lng"});
}

TEST(SafeWriteTest, AFullDiskLeavesTheFileAsItWasWithAClearError)
{
    TempDir dir;
    const std::string path = dir.File("german.lng");
    WriteBytes(path, "old");
    const std::string message = dir.File("message");
    const int status = InChild([&] {
        // Files may grow to 64 KiB: the new content does not fit.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{65536, 65536};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ReplaceFileContent(path, std::string(200000, 'n'), ReadFileSnapshot(path));
        } catch (const EWriteError& error) {
            WriteBytes(message, error.what());
            ::_exit(3);
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(ReadAll(message).find("File too large"), std::string::npos) << ReadAll(message);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(dir), 2u);  // the file and the message: no temporary file
}

#endif

}  // namespace
}  // namespace quorvale
