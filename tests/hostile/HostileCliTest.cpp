// The command line under hostile input: list, compare and check leave the directory as it was, end in
// bounded time whatever the directory holds, and say what went wrong in valid UTF-8.
#include "CliProcess.h"
#include "HostileSupport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace quorvale::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNothingFound = 0;
constexpr int kFound = 1;
constexpr int kTrouble = 2;

// A directory with two good files among everything that could make a reader block or stumble: a link
// to /dev/zero, a FIFO, a gigabyte of a first line, a gigabyte after a good header, undecodable names.
class HostileCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(FDir.File("english.lng"), "English", 0x0409,
                 {"0001-0001-0001-0:Open", "0001-0001-0002-0:Save", "0002-0000-0000-1:5"});
        WriteLng(FDir.File("german.lng"), "Deutsch", 0x0407,
                 {"0001-0001-0001-0:\xC3\x96"
                  "ffnen",
                  "0003-0000-0000-0:Mehr"});
        WriteLng(FDir.File("broken.lng"), "Kaputt", 0x0405, {"0001-0001-0002-0:a", "0001-0001-0001-0:b"});
        WriteLng(FDir.File("fran\xE7"
                           "ais-\xFF.lng"),
                 "Fran\xC3\xA7"
                 "ais",
                 0x040C, {"0001-0001-0001-0:Ouvrir"});
        ::mkfifo(FDir.File("f.lng").c_str(), 0644);
        fs::create_symlink("/dev/zero", FDir.Path() / "z.lng");
        WriteSparseFile(FDir.File("endless.lng"), "\xFF\xFE", uint64_t{1} << 30);
        WriteSparseFile(FDir.File("huge.lng"),
                        LngBytes(LngLines("Gross", 0x0807, {"0001-0001-0001-0:Open"})) + Utf16LeBytes(u"\r\n", false),
                        uint64_t{1} << 30);
        fs::create_directory(FDir.Path() / "sub.lng");
    }

    TCliResult Run(std::vector<std::string> args)
    {
        TCliRun run;
        run.Args = std::move(args);
        run.TimeoutSeconds = 300;  // a gigabyte is read in full by compare and check
        TCliResult result = RunCli(run);
        EXPECT_FALSE(result.TimedOut) << "quorvale-cli did not end";
        EXPECT_TRUE(IsValidUtf8(result.Out)) << result.Out;
        EXPECT_TRUE(IsValidUtf8(result.Err)) << result.Err;
        return result;
    }

    TempDir FDir;
};

TEST_F(HostileCli, ListCompareAndCheckChangeNothingAndEnd)
{
    const TDirSnapshot before = SnapshotDirectory(FDir.Text());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"list", FDir.Text()}, kNothingFound},
        {{"compare", FDir.Text(), "--cmp", "0x0407"}, kFound},
        {{"compare", FDir.Text(), "--cmp", "0x040C", "--format", "json"}, kFound},
        {{"compare", FDir.Text(), "--cmp", "huge.lng"}, kFound},
        {{"compare", FDir.Text(), "--cmp", "broken.lng"}, kTrouble},
        {{"check", FDir.Text()}, kTrouble},  // broken.lng fails to load
        {{"check", FDir.Text(), "--format", "json"}, kTrouble},
        // lint takes a file that fails to load as a finding, not as trouble.
        {{"lint", FDir.Text()}, kFound},
        {{"lint", FDir.Text(), "--lang", "broken.lng", "--lang", "0x040C", "--format", "sarif"}, kFound},
        {{"lint", FDir.Text(), "--lang", "german.lng", "--format", "github", "--checks", "+untranslated"}, kFound},
        {{"lint", FDir.Text(), "--lang", "german.lng", "--format", "json", "--fail-on", "never"}, kNothingFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] + " " + c.args[3] : ""));
        const TCliResult result = Run(c.args);
        EXPECT_EQ(result.ExitCode, c.exitCode) << result.Err;
    }
    EXPECT_EQ(SnapshotDirectory(FDir.Text()), before);
}

// Texts of 99,999 characters made of what the checks parse: every format of lint ends soon and writes valid
// UTF-8, however many findings such a text gives.
TEST(HostileCliLint, LongTextsOfPercentAndAmpersand)
{
    TempDir dir;
    std::vector<std::string> reference, comparison;
    const char* patterns[] = {"%", "%1$", "%*", "%d", "&", "&&", "%1$d%d", "%\x1B[2J&"};
    int p = 0;
    for (const char* pattern : patterns) {
        std::string text;
        while (text.size() < 99999)
            text += pattern;
        text.resize(99999);
        char key[32];
        std::snprintf(key, sizeof key, "0001-0000-%04d-0:", p++);
        reference.push_back(std::string(key) + "%d &File");
        comparison.push_back(key + text);
    }
    WriteLng(dir.File("english.lng"), "English", 0x0409, reference);
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407, comparison);
    for (const char* format : {"text", "json", "sarif", "github"}) {
        TCliRun run;
        run.Args = {"lint", dir.Text(), "--format", format, "--checks", "+untranslated"};
        run.TimeoutSeconds = 120;
        const TCliResult result = RunCli(run);
        EXPECT_FALSE(result.TimedOut) << format;
        EXPECT_EQ(result.ExitCode, kFound) << format << ": " << result.Err;
        EXPECT_TRUE(IsValidUtf8(result.Out)) << format;
        EXPECT_FALSE(result.Out.empty()) << format;
    }
}

TEST_F(HostileCli, ListShowsOnlyTheUsableFiles)
{
    const TCliResult result = Run({"list", FDir.Text()});
    EXPECT_EQ(result.ExitCode, kNothingFound);
    EXPECT_EQ(result.Out, "Deutsch (0x0407, german.lng)\n"
                          "English (0x0409, english.lng)\n"
                          "Fran\xC3\xA7"
                          "ais (0x040C, fran\xEF\xBF\xBD"
                          "ais-\xEF\xBF\xBD.lng)\n"
                          "Gross (0x0807, huge.lng)\n"
                          "Kaputt (0x0405, broken.lng)\n");
    // The file of a mark and nothing else is said; the pipe, the device and the folder are no files to it.
    EXPECT_EQ(result.Err, "warning: " + FDir.File("endless.lng") +
                              ": not catalogued: the header names no usable language (Localization[V1.0], then the "
                              "language name, identifier and header number, one a line) or the file cannot be read, "
                              "so no command sees this file\n");
}

TEST_F(HostileCli, AFileThatFailsToLoadIsNamedInTheMessage)
{
    const TCliResult result = Run({"compare", FDir.Text(), "--cmp", "broken.lng"});
    EXPECT_EQ(result.ExitCode, kTrouble);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "error: " + FDir.File("broken.lng") + ":6: Invalid property number in line 6!\n");
}

TEST_F(HostileCli, ADirectoryThatIsAFileOrMissingIsTrouble)
{
    for (const std::string& dir :
         {FDir.File("english.lng"), FDir.File("nothing-here"), FDir.File("f.lng"), FDir.File("z.lng")}) {
        SCOPED_TRACE(dir);
        const TCliResult result = Run({"list", dir});
        EXPECT_EQ(result.ExitCode, kTrouble);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "error: no such directory: " + dir + "\n");
    }
}

}  // namespace
}  // namespace quorvale::test
