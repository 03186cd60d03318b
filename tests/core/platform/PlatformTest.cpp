// The platform layer: the user's language from the locale, and files that may only be opened when they
// are regular files.
#include "core/platform/Platform.h"
#include "ExpectThrow.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quorvale;
using namespace quorvale::test;

namespace {

struct TLocaleCase {
    const char* Name;
    uint16_t LangID;
};

class LocaleTest : public testing::TestWithParam<TLocaleCase> {};

TEST_P(LocaleTest, MapsToTheWindowsLanguageIdentifier)
{
    EXPECT_EQ(LangIdFromLocaleName(GetParam().Name), GetParam().LangID) << GetParam().Name;
}

// The codeset behind the "." does not matter, and of the modifiers "@latin" selects another
// identifier while "@euro" changes nothing. An unknown region falls back to the language, so
// "de_XX" gives the same as "de". "C", "POSIX", an empty name and an unknown language all end at
// 0x0409, where a language tag would give no value.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleTest,
                         testing::Values(TLocaleCase{"de_DE.UTF-8", 0x0407}, TLocaleCase{"fr_CA", 0x0C0C},
                                         TLocaleCase{"pt_BR", 0x0416}, TLocaleCase{"pt_PT.UTF-8", 0x0816},
                                         TLocaleCase{"en_GB.UTF-8", 0x0809}, TLocaleCase{"de_AT@euro", 0x0C07},
                                         TLocaleCase{"es_ES.UTF-8", 0x0C0A}, TLocaleCase{"sr_RS.UTF-8@latin", 0x241A},
                                         TLocaleCase{"de_XX.UTF-8", 0x0407}, TLocaleCase{"de", 0x0407},
                                         TLocaleCase{"ru_UA.UTF-8", 0x0419}, TLocaleCase{"C", 0x0409},
                                         TLocaleCase{"C.UTF-8", 0x0409}, TLocaleCase{"POSIX", 0x0409},
                                         TLocaleCase{"", 0x0409}, TLocaleCase{"xx_YY", 0x0409}));

struct TPathCase {
    const char* Path;
    const char* Directory;  // NormalizeDirectory
    const char* FileName;   // ExtractFileName
};

class PathTest : public testing::TestWithParam<TPathCase> {};

// The two functions treat a trailing delimiter differently: NormalizeDirectory adds one only where
// it is missing, so "/lang/" stays as it is, while ExtractFileName finds nothing behind it and
// returns an empty name.
TEST_P(PathTest, NormalisesTheDirectoryAndFindsTheFileName)
{
    EXPECT_EQ(NormalizeDirectory(GetParam().Path), GetParam().Directory) << GetParam().Path;
    EXPECT_EQ(ExtractFileName(GetParam().Path), GetParam().FileName) << GetParam().Path;
}

#ifdef _WIN32
// A drive's colon also ends the directory part for ExtractFileName, so "C:de.lng" gives "de.lng"
// and "C:" gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathTest,
    testing::Values(TPathCase{"C:\\Lang", "C:\\Lang\\", "Lang"}, TPathCase{"C:\\Lang\\", "C:\\Lang\\", ""},
                    TPathCase{"", "\\", ""}, TPathCase{"C:", "C:\\", ""}, TPathCase{"C:de.lng", "C:de.lng\\", "de.lng"},
                    // "/" is a separator too, but only "\\" ends a directory as the search wants it.
                    TPathCase{"C:/Lang/", "C:/Lang/\\", ""}, TPathCase{"C:/Lang/de.lng", "C:/Lang/de.lng\\", "de.lng"},
                    TPathCase{"de.lng", "de.lng\\", "de.lng"}));
#else
INSTANTIATE_TEST_SUITE_P(Cases, PathTest,
                         testing::Values(TPathCase{"/lang", "/lang/", "lang"}, TPathCase{"/lang/", "/lang/", ""},
                                         TPathCase{"", "/", ""}, TPathCase{"/", "/", ""},
                                         TPathCase{"lang/de.lng", "lang/de.lng/", "de.lng"},
                                         // "\\" and ":" are characters of a name here.
                                         TPathCase{"lang/a\\b:c.lng", "lang/a\\b:c.lng/", "a\\b:c.lng"},
                                         TPathCase{"de.lng", "de.lng/", "de.lng"}));
#endif

#ifndef _WIN32

// The environment belongs to the whole process and each step builds on the one before, so the
// order of the calls matters. The variables are consulted as LC_ALL, LC_MESSAGES, LANG.
TEST(UserLanguage, TakesTheFirstSetLocaleVariable)
{
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides and LANG is not
    // reached.
    EXPECT_EQ(GetUserDefaultLangID(), 0x0C0C);
    ::setenv("LC_ALL", "pt_BR", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0416);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    ::unsetenv("LANG");
    // With none of the three set, the result is the same 0x0409 that the locale "C" gives.
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

// Opening a FIFO for reading normally waits until some process opens it for writing. Nobody does
// so here, so an open that waits would hang the test instead of failing it.
TEST(FileStream, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("f.lng").c_str(), 0600), 0);
    // POSIX lets a directory be opened for reading, so a successful open alone does not prove that
    // there is a file to read; the refusal has its own message.
    std::filesystem::create_directory(dir.File("d.lng"));
    EXPECT_THROW_MSG(TFileStream(dir.File("f.lng")), EFOpenError,
                     "Cannot open file \"" + dir.File("f.lng") + "\". Not a regular file");
    EXPECT_THROW_MSG(TFileStream(dir.File("d.lng")), EFOpenError,
                     "Cannot open file \"" + dir.File("d.lng") + "\". Is a directory");
}

TEST(FileStream, NamesTheExpandedPathAndTheSystemsReason)
{
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The relative name "missing.lng" is expanded against the working directory, which is shared
    // by the whole process and therefore put back at the end.
    std::filesystem::current_path(dir.Path());
    // The expected path is built from current_path() and not from dir.Path(), since the system may
    // report the directory under another spelling, for example with symbolic links resolved.
    EXPECT_THROW_MSG(TFileStream("missing.lng"), EFOpenError,
                     "Cannot open file \"" + std::filesystem::current_path().string() +
                         "/missing.lng\". No such file or directory");
    std::filesystem::current_path(previous);
}

#endif

TEST(FileStream, ReadsARegularFileAndKnowsItsSize)
{
    TempDir dir;
    WriteBytes(dir.File("x.lng"), "abcdef");
    TFileStream file(dir.File("x.lng"));
    EXPECT_EQ(file.Size(), 6u);
    char buffer[8] = {};
    // Asking for 8 bytes of a 6-byte file is no error: the read returns the 6 there are, and the
    // next one returns 0 for the end.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    // A move has to carry the open file along, so the new object still answers with the size.
    TFileStream moved = std::move(file);
    EXPECT_EQ(moved.Size(), 6u);
}

}  // namespace

// "plain.txt" exists and is still refused, so the check has to look at the kind of the entry and
// not just at its presence. A missing name gives false and no exception.
TEST(DirectoryExists, NamesOnlyDirectories)
{
    TempDir dir;
    WriteBytes(dir.File("plain.txt"), "not a directory");
    std::filesystem::create_directory(dir.File("sub"));
    EXPECT_TRUE(DirectoryExists(dir.Path().string()));
    EXPECT_TRUE(DirectoryExists(dir.File("sub")));
    EXPECT_FALSE(DirectoryExists(dir.File("plain.txt")));
    EXPECT_FALSE(DirectoryExists(dir.File("nowhere")));
    // The empty text names nothing, though with a delimiter appended it would be the root.
    EXPECT_FALSE(DirectoryExists(""));
}
