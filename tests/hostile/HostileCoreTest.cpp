// The core under hostile input: it never writes, never leaks a file descriptor, scans many files in
// bounded memory, and answers huge files, devices, FIFOs, vanishing files and undecodable paths with a
// result or a clear message, never by blocking.
#include "ExpectThrow.h"
#include "HostileSupport.h"
#include "ScopedSettings.h"
#include "TestFiles.h"

#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvale::test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kOneGiB = uint64_t{1} << 30;

class HostileCore : public ::testing::Test {
protected:
    TCodePageGuard FWesternEuropean{1252};
    TempDir FDir;
};

// A directory of usable and unusable files of every kind the scan meets.
void FillMixedDirectory(const TempDir& dir)
{
    WriteLng(dir.File("english.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0000-0000-1:0x20"});
    WriteLng(dir.File("german.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen", "0003-0000-0000-0:Extra"});
    WriteLng(dir.File("broken.lng"), "Kaputt", 0x0405, {"0002-0000-0000-0:a", "0001-0000-0000-0:b"});
    WriteBytes(dir.File("ansi.lng"), "Localization[V1.0]\r\n");
    WriteBytes(dir.File("empty.lng"), "");
    WriteLng(dir.File("readonly.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
    ::chmod(dir.File("readonly.lng").c_str(), 0444);
    WriteLng(dir.File(".hidden.lng"), "Hidden", 0x0410);
    fs::create_directory(dir.Path() / "folder.lng");
    WriteLng((dir.Path() / "folder.lng" / "inner.lng").string(), "Inner", 0x0413);
    WriteBytes(dir.File("notes.txt"), "not a localization file");
    ::mkfifo(dir.File("f.lng").c_str(), 0644);
    fs::create_symlink("/dev/zero", dir.Path() / "z.lng");
    fs::create_symlink("loop.lng", dir.Path() / "loop.lng");
    fs::create_symlink("english.lng", dir.Path() / "link.lng");
}

const TAvailableLocalization* ByName(const TAvailableLocalizationList& list, const std::string& name)
{
    for (const auto& entry : list)
        if (entry.LangName == name)
            return &entry;
    return nullptr;
}

TEST_F(HostileCore, ScanLoadAndCompareChangeNothingInTheDirectory)
{
    FillMixedDirectory(FDir);
    const TDirSnapshot before = SnapshotDirectory(FDir.Text());

    auto list = GetAvailableLocalizations(FDir.Text());
    ASSERT_NE(ByName(*list, "English"), nullptr);
    ASSERT_NE(ByName(*list, "Kaputt"), nullptr);
    for (const auto& entry : *list) {
        try {
            auto tree = LoadLocalization(&entry);
            FreeLocalization(tree);
        } catch (const ELocalization&) {
            // broken.lng; the point here is only what the load leaves behind
        }
    }
    const int english = IndexOfLocalization(*list, ByName(*list, "English"));
    const int german = IndexOfLocalization(*list, ByName(*list, "Deutsch"));
    const int broken = IndexOfLocalization(*list, ByName(*list, "Kaputt"));
    const auto result = CompareLanguages(*list, english, german);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->Missing.empty());
    EXPECT_THROW(CompareLanguages(*list, english, broken), ELocalization);
    FreeAvailableLocalizations(list);

    EXPECT_EQ(SnapshotDirectory(FDir.Text()), before);
}

TEST_F(HostileCore, ScanListsOnlyRegularFilesAndNeverBlocks)
{
    FillMixedDirectory(FDir);
    const auto result = RunBounded(30, [&] {
        std::string names;
        auto list = GetAvailableLocalizations(FDir.Text());
        for (const auto& entry : *list)
            names += fs::path(entry.FileName).filename().string() + " ";
        return names;
    });
    ASSERT_FALSE(result.TimedOut) << "the scan blocked";
    ASSERT_FALSE(result.Crashed) << result.Text;
    // Sorted by language name; the link to english.lng counts as the file it points to.
    EXPECT_TRUE(result.Text == "german.lng english.lng link.lng readonly.lng broken.lng " ||
                result.Text == "german.lng link.lng english.lng readonly.lng broken.lng ")
        << result.Text;
}

// Loading something that is not a regular file is refused at once with the file-open message.
TEST_F(HostileCore, LoadOfADeviceAFifoOrADirectoryIsRefusedWithoutBlocking)
{
    FillMixedDirectory(FDir);
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c : {Case{"z.lng", "Not a regular file"}, Case{"f.lng", "Not a regular file"},
                          Case{"folder.lng", "Is a directory"}, Case{"loop.lng", "Too many levels of symbolic links"},
                          Case{"gone.lng", "No such file or directory"}}) {
        SCOPED_TRACE(c.name);
        const auto result = RunBounded(30, [&] {
            TAvailableLocalization entry;
            entry.FileName = FDir.File(c.name);
            try {
                LoadLocalization(&entry);
                return std::string("loaded");
            } catch (const EFOpenError& error) {
                return std::string(error.what());
            }
        });
        ASSERT_FALSE(result.TimedOut) << "the load blocked";
        ASSERT_FALSE(result.Crashed) << result.Text;
        EXPECT_EQ(result.Text, "Cannot open file \"" + FDir.File(c.name) + "\". " + c.reason);
    }
}

// A first line of a gigabyte without a CR: the scan gives the file up after a few dozen bytes, the loader
// reads it through in bounded memory and finds no entries. A gigabyte line after a good header is a
// blank line (it is all NUL characters).
TEST_F(HostileCore, AGigabyteLineIsReadInBoundedMemoryAndTime)
{
    const std::string endless = FDir.File("endless.lng");
    WriteSparseFile(endless, "\xFF\xFE", kOneGiB);
    const std::string tail = FDir.File("tail.lng");
    WriteSparseFile(tail, LngBytes(LngLines("Tail", 0x0409)) + Utf16LeBytes(u"\r\n", false), kOneGiB);

    const auto result = RunBounded(300, [&] {
        if (!ResetPeakMemory())
            return std::string("no peak reset");
        const uint64_t start = PeakMemory();
        auto list = GetAvailableLocalizations(FDir.Text());
        std::string text = std::to_string(list->size()) + " listed";
        for (const char* path : {endless.c_str(), tail.c_str()}) {
            TAvailableLocalization entry;
            entry.FileName = path;
            auto tree = LoadLocalization(&entry);
            text += ", " + std::to_string(tree->Modules.size()) + " modules";
        }
        const uint64_t growth = PeakMemory() - start;
        return text + (growth < (uint64_t{128} << 20) ? ", bounded" : ", grew by " + std::to_string(growth));
    });
    ASSERT_FALSE(result.TimedOut) << "reading a gigabyte did not end";
    ASSERT_FALSE(result.Crashed) << result.Text;
    if (result.Text == "no peak reset")
        GTEST_SKIP() << "the system cannot reset the peak memory of a process";
    // Only tail.lng has a usable header; its tree holds module 0 with header entry 0002.
    EXPECT_EQ(result.Text, "1 listed, 0 modules, 1 modules, bounded");
}

TEST_F(HostileCore, TenThousandFilesScanInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator keeps freed memory aside and sizes its caches by the machine's processors (70 MB on 15,
    // 32 MB on 2, against 3.5 MB without it), so the peak would say nothing of the scan's own.
    GTEST_SKIP() << "the peak memory of a scan is measured without AddressSanitizer";
#endif
    constexpr int kFiles = 10000;
    const std::string body = LngBytes(LngLines("Sprache", 0x0407, {"0001-0001-0001-0:Text"}));
    for (int k = 0; k < kFiles; ++k)
        WriteBytes(FDir.File("l" + std::to_string(k) + ".lng"), body);

    const auto result = RunBounded(300, [&] {
        if (!ResetPeakMemory())
            return std::string("no peak reset");
        const uint64_t start = PeakMemory();
        auto list = GetAvailableLocalizations(FDir.Text());
        const uint64_t growth = PeakMemory() - start;
        bool sameEntry = true;
        for (const auto& entry : *list)
            sameEntry = sameEntry && entry.LangName == "Sprache" && entry.LangID == 0x0407;
        return std::to_string(list->size()) + (sameEntry ? " entries" : " mixed entries") +
               (growth < (uint64_t{64} << 20) ? ", bounded" : ", grew by " + std::to_string(growth));
    });
    ASSERT_FALSE(result.TimedOut);
    ASSERT_FALSE(result.Crashed) << result.Text;
    if (result.Text == "no peak reset")
        GTEST_SKIP() << "the system cannot reset the peak memory of a process";
    EXPECT_EQ(result.Text, "10000 entries, bounded");
}

// Every way in and out of the readers closes what it opened.
TEST_F(HostileCore, EveryDescriptorOpenedIsClosedOnSuccessAndFailure)
{
    FillMixedDirectory(FDir);
    WriteLng(FDir.File("badint.lng"), "Zahl", 0x0406, {"0001-0001-0001-1:abc"});
    const auto list = GetAvailableLocalizations(FDir.Text());  // warms up whatever the code page keeps open
    const int english = IndexOfLocalization(*list, ByName(*list, "English"));
    const int german = IndexOfLocalization(*list, ByName(*list, "Deutsch"));
    const int broken = IndexOfLocalization(*list, ByName(*list, "Kaputt"));
    const int badint = IndexOfLocalization(*list, ByName(*list, "Zahl"));
    ASSERT_GE(badint, 0);

    auto loadPath = [&](const char* name) {
        TAvailableLocalization entry;
        entry.FileName = FDir.File(name);
        auto tree = LoadLocalization(&entry);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"scan", [&] { GetAvailableLocalizations(FDir.Text()); }},
        {"scan of a missing directory", [&] { GetAvailableLocalizations(FDir.File("none")); }},
        {"load", [&] { loadPath("english.lng"); }},
        {"load without mark", [&] { loadPath("ansi.lng"); }},
        {"load of an empty file", [&] { loadPath("empty.lng"); }},
        {"load with a bad entry", [&] { loadPath("broken.lng"); }},
        {"load with a bad integer", [&] { loadPath("badint.lng"); }},
        {"load of a FIFO", [&] { loadPath("f.lng"); }},
        {"load of a device", [&] { loadPath("z.lng"); }},
        {"load of a directory", [&] { loadPath("folder.lng"); }},
        {"load of a missing file", [&] { loadPath("gone.lng"); }},
        {"compare", [&] { CompareLanguages(*list, english, german); }},
        {"compare failing", [&] { CompareLanguages(*list, german, broken); }},
        {"compare failing on an integer", [&] { CompareLanguages(*list, badint, english); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = OpenDescriptorCount();
        try {
            c.run();
        } catch (const std::exception&) {
            // failures are the point of half the cases; what matters is what stays open
        }
        EXPECT_EQ(OpenDescriptorCount(), before);
    }
}

// Between the scan and the load the files move under the program's feet.
TEST_F(HostileCore, FilesThatChangeAfterTheScanGiveAClearMessage)
{
    WriteLng(FDir.File("english.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(FDir.File("german.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Öffnen"});
    auto list = GetAvailableLocalizations(FDir.Text());
    const int english = IndexOfLocalization(*list, ByName(*list, "English"));
    const int german = IndexOfLocalization(*list, ByName(*list, "Deutsch"));
    const std::string path = FDir.File("german.lng");

    struct Case {
        const char* what;
        std::function<void()> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"vanished", [&] { fs::remove(path); }, "Cannot open file \"" + path + "\". No such file or directory"},
        {"became a directory",
         [&] {
             fs::remove(path);
             fs::create_directory(path);
         },
         "Cannot open file \"" + path + "\". Is a directory"},
        {"became a FIFO",
         [&] {
             fs::remove_all(path);
             ::mkfifo(path.c_str(), 0644);
         },
         "Cannot open file \"" + path + "\". Not a regular file"},
        {"became empty",
         [&] {
             fs::remove_all(path);
             WriteBytes(path, "");
         },
         path + " is not a Unicode file!"},
        {"directory became a file",
         [&] {
             fs::rename(FDir.Path(), FDir.Text() + ".moved");
             WriteBytes(FDir.Text(), "now a file");
         },
         "Cannot open file \"" + FDir.File("english.lng") + "\". Not a directory"},  // the reference loads first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const auto result = RunBounded(30, [&] {
            try {
                CompareLanguages(*list, english, german);
                return std::string("compared");
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        });
        ASSERT_FALSE(result.TimedOut) << "the comparison blocked";
        ASSERT_FALSE(result.Crashed) << result.Text;
        EXPECT_EQ(result.Text, c.message);
    }
    // The scan of what used to be the directory: a file now, so nothing to list.
    EXPECT_TRUE(GetAvailableLocalizations(FDir.Text())->empty());
    fs::remove(FDir.Path());
    fs::rename(FDir.Text() + ".moved", FDir.Path());
}

// Names that are not UTF-8 are used as the bytes they are, and shown with replacement characters.
TEST_F(HostileCore, PathsThatAreNotUtf8AreReadAndShownSafely)
{
    const std::string dir = FDir.File("latin\xE9-\xFF\xFE");
    fs::create_directory(dir);
    WriteLng(dir + "/fran\xE7"
                   "ais.lng",
             "Fran\xC3\xA7"
             "ais",
             0x040C, {"0001-0001-0001-0:Ouvrir"});
    WriteLng(dir + "/english.lng", "English", 0x0409, {"0001-0001-0001-0:Open", "0001-0001-0002-0:Save"});
    WriteBytes(dir + "/\xFF"
                     "bad.lng",
               "no mark");

    auto list = GetAvailableLocalizations(dir);
    ASSERT_EQ(list->size(), 2u);
    const auto* french = ByName(*list, "Fran\xE7"
                                       "ais");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->FileName, dir + "/fran\xE7"
                                      "ais.lng");
    const std::string shown = CatalogueDisplayText(*french);
    EXPECT_TRUE(IsValidUtf8(shown)) << shown;
    EXPECT_EQ(shown, "Fran\xC3\xA7"
                     "ais (0x040C, fran\xEF\xBF\xBD"
                     "ais.lng)");

    const auto result = CompareLanguages(*list, IndexOfLocalization(*list, ByName(*list, "English")),
                                         IndexOfLocalization(*list, french));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Missing, TStringList{"0001-0001-0002-0:Save"});

    TAvailableLocalization bad;
    bad.FileName = dir + "/\xFF"
                         "bad.lng";
    EXPECT_THROW_MSG(LoadLocalization(&bad), ELocalization, SanitizeUtf8(bad.FileName) + " is not a Unicode file!");
    EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(bad.FileName)));
    fs::remove(dir + "/fran\xE7"
                     "ais.lng");
    const auto vanished = THROWN(EFOpenError, LoadLocalization(french));
    ASSERT_TRUE(vanished);
    EXPECT_TRUE(IsValidUtf8(vanished->what())) << vanished->what();
}

}  // namespace
}  // namespace quorvale::test
