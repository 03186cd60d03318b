// The safe replacement of a file: old or new content, never a part; permissions kept; a change made since
// the file was read refused; every failure leaves the file as it was.
#include "core/platform/SafeWrite.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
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

// Runs `body` in a child process and returns its wait status.
template <typename F>
int InChild(F body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

const char* gStopAt = nullptr;

void StopAtSeam(const char* step)
{
    if (std::string_view(step) == gStopAt)
        ::_exit(42);  // as if the power went: no destructor, no clean-up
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
        ASSERT_TRUE(WIFEXITED(status)) << step;
        EXPECT_EQ(WEXITSTATUS(status), 42) << step;
        const std::string now = ReadAll(path);
        EXPECT_TRUE(now == oldContent || now == newContent) << step << ": " << now.size() << " bytes";
        EXPECT_EQ(now == newContent, std::string_view(step) == "renamed") << step;
        // A stopped writer leaves its temporary file, hidden and without .lng, so the catalogue passes it by.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "german.lng" || (name.starts_with(".german.lng.") && !name.ends_with(".lng"))) << name;
        }
    }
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
