// The catalogue and the loader against the Windows file system: file attributes, sharing modes, drive
// letters and "\" separators.
#include "ExpectThrow.h"
#include "TestFiles.h"
#include "WindowsSupport.h"
#include "core/lng/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace quorvale;
using namespace quorvale::test;

namespace {

// The names come back sorted, so a test can compare the whole list without depending on the order
// in which the catalogue holds its entries.
std::vector<std::string> BaseNames(const TAvailableLocalizationList& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list)
        names.push_back(ExtractFileName(entry.FileName));
    std::sort(names.begin(), names.end());
    return names;
}

// A handle of "another program" on a file, closed when it goes.
class OtherHandle {
public:
    // OPEN_EXISTING creates nothing, so the file must be there already. A refused open does not
    // throw: it leaves INVALID_HANDLE_VALUE, which the tests read through IsOpen.
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : FHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~OtherHandle()
    {
        if (IsOpen())
            CloseHandle(FHandle);
    }
    // A copy would close the same handle a second time.
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;
    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

class WindowsFiles : public testing::Test {
protected:
    void SetUp() override { UseSystemCodePage(); }
    TempDir FDir;
};

TEST_F(WindowsFiles, HiddenAndSystemFilesAreLeftOutAndReadOnlyFilesListed)
{
    // Each file name is also written as the language name, which is what the search for
    // readonly.lng below matches. The attributes are set after writing, because a read-only file
    // can no longer be opened for writing.
    for (const char* name : {"plain.lng", "hidden.lng", "system.lng", "readonly.lng", "archived.lng"})
        WriteLng(FDir.File(name), name, 0x0409);
    // A directory whose name ends like a catalogue file must not be listed either.
    std::filesystem::create_directory(FDir.File("folder.lng"));
    SetAttributes(FDir.File("hidden.lng"), FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(FDir.File("system.lng"), FILE_ATTRIBUTE_SYSTEM);
    SetAttributes(FDir.File("readonly.lng"), FILE_ATTRIBUTE_READONLY);
    SetAttributes(FDir.File("archived.lng"), FILE_ATTRIBUTE_ARCHIVE);

    const auto list = GetAvailableLocalizations(FDir.Text());
    EXPECT_EQ(BaseNames(*list), (std::vector<std::string>{"archived.lng", "plain.lng", "readonly.lng"}));

    // The read-only file loads like any other.
    const auto readOnly = std::find_if(list->begin(), list->end(), [](const TAvailableLocalization& entry) {
        return entry.LangName == "readonly.lng";
    });
    ASSERT_NE(readOnly, list->end());
    EXPECT_NE(LoadLocalization(&*readOnly), nullptr);

    // A read-only file cannot be deleted on Windows: give the directory back in a state it can be removed in.
    for (const char* name : {"hidden.lng", "system.lng", "readonly.lng"})
        SetAttributes(FDir.File(name), FILE_ATTRIBUTE_NORMAL);
}

struct TSharingCase {
    const char* What;
    DWORD Access;
    // Windows checks sharing both ways: the later open's access must be allowed by this mode, and
    // this handle's access by the mode the later open asks for.
    DWORD Share;
    bool Usable;  // whether the scan lists the file and the loader opens it while the other handle is open
};

// WindowsFiles already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OtherProgramHoldsTheFile : public WindowsFiles, public testing::WithParamInterface<TSharingCase> {};

TEST_P(OtherProgramHoldsTheFile, ScanAndLoadFollowTheSharingMode)
{
    const TSharingCase& c = GetParam();
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407);
    WriteLng(FDir.File("en.lng"), "English", 0x0409);
    // This scan runs while nothing else holds the files. Its list must outlive the reference
    // german, which points into it and is loaded later even when the second scan leaves the file
    // out.
    const auto before = GetAvailableLocalizations(FDir.Text());
    ASSERT_EQ(before->size(), 2u);
    const TAvailableLocalization& german = before->front();
    ASSERT_EQ(german.LangName, "Deutsch");

    // Stays open until the test returns, so it covers both the second scan and the load.
    OtherHandle other(german.FileName, c.Access, c.Share);
    ASSERT_TRUE(other.IsOpen()) << c.What;

    const auto during = GetAvailableLocalizations(FDir.Text());
    if (c.Usable) {
        EXPECT_EQ(BaseNames(*during), (std::vector<std::string>{"de.lng", "en.lng"})) << c.What;
        const auto tree = LoadLocalization(&german);
        ASSERT_NE(tree, nullptr) << c.What;
        EXPECT_EQ(tree->LangName, "Deutsch");
    } else {
        // A file that cannot be opened is left out without failing the scan: en.lng is still
        // listed. Loading the entry from the earlier scan does report the error.
        EXPECT_EQ(BaseNames(*during), std::vector<std::string>{"en.lng"}) << c.What;
        const auto error = THROWN(EFOpenError, LoadLocalization(&german));
        ASSERT_TRUE(error) << c.What;
        const std::string message = error->what();
        const std::string prefix = "Cannot open file \"" + german.FileName + "\". ";
        // rfind with position 0 can match at the start and nowhere else, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_GT(message.size(), prefix.size()) << "the system's reason is missing: " << message;
    }
}

// A writer makes the file unusable even when it shares everything, since the program's own open
// does not admit writers. A reader blocks it just when it withholds FILE_SHARE_READ.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramHoldsTheFile,
    testing::Values(TSharingCase{"writer sharing reading", GENERIC_WRITE, FILE_SHARE_READ, false},
                    TSharingCase{"writer sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
                    TSharingCase{"reader sharing nothing", GENERIC_READ, 0, false},
                    TSharingCase{"reader sharing reading", GENERIC_READ, FILE_SHARE_READ, true},
                    TSharingCase{"reader sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true}),
    [](const testing::TestParamInfo<TSharingCase>& sharing) {
        // GoogleTest allows no spaces in the names of parameterised tests: "reader sharing
        // nothing" becomes "reader_sharing_nothing".
        std::string name = sharing.param.What;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(WindowsFiles, WhileAFileIsReadOthersMayReadItButNotWriteIt)
{
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407);
    TFileStream stream(FDir.File("de.lng"));
    // This handle would share both reading and writing, so the refusal must come from the mode in
    // which the stream, still open, holds the file.
    OtherHandle writer(FDir.File("de.lng"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.IsOpen());
    // Read before the next CreateFileA, which may overwrite the thread's last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    OtherHandle reader(FDir.File("de.lng"), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_TRUE(reader.IsOpen());
}

TEST_F(WindowsFiles, FileNamesKeepTheDriveLetterAndOneBackslash)
{
    WriteLng(FDir.File("de.lng"), "Deutsch", 0x0407);
    const std::string dir = FDir.Text();
    // The temporary directory is an absolute path such as C:\users\me\Temp\quorvale-test-1.
    ASSERT_GE(dir.size(), 3u);
    ASSERT_EQ(dir.substr(1, 2), ":\\") << dir;
    ASSERT_NE(dir.back(), '\\');

    // With or without a trailing backslash, the directory must give the same file name, with one
    // separator before de.lng.
    for (const std::string& given : {dir, dir + "\\"}) {
        const auto list = GetAvailableLocalizations(given);
        ASSERT_EQ(list->size(), 1u) << given;
        EXPECT_EQ(list->front().FileName, dir + "\\de.lng");
        EXPECT_EQ(CatalogueDisplayText(list->front()), "Deutsch (0x0407, de.lng)");
    }
}

TEST_F(WindowsFiles, TheDisplayTextShowsTheNameBehindTheLastBackslashOrDriveColon)
{
    // No file is created for these names. "D:de.lng" has no backslash, so there the colon ends the
    // part that is cut off.
    for (const char* fileName :
         {"C:\\Lang\\de.lng", "C:\\de.lng", "D:de.lng", "\\de.lng", "\\\\server\\share\\Lang\\de.lng", "de.lng"}) {
        TAvailableLocalization entry;
        entry.LangID = 0x0407;
        entry.LangName = "Deutsch";
        entry.FileName = fileName;
        EXPECT_EQ(CatalogueDisplayText(entry), "Deutsch (0x0407, de.lng)") << fileName;
    }
}

TEST_F(WindowsFiles, OpenErrorsNameTheFullPathWithItsDriveLetter)
{
    // The current directory belongs to the whole process. It is put back before the first ASSERT,
    // which would leave the test early, and Windows does not remove a directory that is still
    // current.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(FDir.Path());
    TAvailableLocalization entry;
    entry.FileName = "missing.lng";
    const auto error = THROWN(EFOpenError, LoadLocalization(&entry));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(error);
    const std::string message = error->what();
    EXPECT_EQ(message.rfind("Cannot open file \"" + FDir.Text() + "\\missing.lng\". ", 0), 0u) << message;
}

TEST_F(WindowsFiles, AnEmptyDirectoryTextScansTheRootOfTheCurrentDrive)
{
    // The root of the drive that holds the temporary directory gets one file of a name of its own for the
    // length of the test (Wine's drive C: is the fresh prefix; on Windows this needs write access there).
    const std::string drive = FDir.Text().substr(0, 2);
    // The process id keeps test programs running at the same time from using the same file in the
    // root.
    const std::string name = "quorvale-root-test-" + std::to_string(GetCurrentProcessId()) + ".lng";
    // The backslash matters: "C:" followed directly by a name means the current directory of that
    // drive, not its root.
    WriteLng(drive + "\\" + name, "Root", 0x0407);
    const auto previous = std::filesystem::current_path();
    // Makes the drive of the temporary directory the current one, which the empty text is then
    // resolved against.
    std::filesystem::current_path(FDir.Path());

    const auto list = GetAvailableLocalizations("");
    // The root may hold other catalogue files, so the entry is searched for by its language name
    // and the list's size is not checked.
    const auto found = std::find_if(list->begin(), list->end(),
                                    [&](const TAvailableLocalization& entry) { return entry.LangName == "Root"; });
    std::unique_ptr<TLocalization> tree;
    // Loaded before the directory is restored and the file removed: the entry's name starts with a
    // backslash and has no drive letter, so it depends on the current drive.
    if (found != list->end())
        tree = LoadLocalization(&*found);

    std::filesystem::current_path(previous);
    std::filesystem::remove(drive + "\\" + name);

    // The checks wait until the clean-up is done, since a failed ASSERT returns at once and would
    // leave the file in the root.
    ASSERT_NE(found, list->end());
    EXPECT_EQ(found->FileName, "\\" + name);
    EXPECT_EQ(CatalogueDisplayText(*found), "Root (0x0407, " + name + ")");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->LangName, "Root");
}

}  // namespace
