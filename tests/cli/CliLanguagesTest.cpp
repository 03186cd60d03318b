// The languages that a command's options name, looked up in the catalogue of a directory written here.
#include "cli/CliLanguages.h"
#include "TestFiles.h"
#include "core/platform/Platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvale::cli {
namespace {

using test::TempDir;
using test::WriteLng;

// Calls ChooseLanguages in-process on a temporary directory that holds an English, a French and a
// German file. Each test first fills the shared Options, with names parsed as the command line
// would give them, then asks Choose for one kind of choice. It checks the catalogue positions that
// come back, or the empty result together with the text left in Err.
class CliLanguages : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLng(Dir.File("english.lng"), "English", 0x0409);
        WriteLng(Dir.File("french.lng"), "Francais", 0x040C);
        WriteLng(Dir.File("german.lng"), "Deutsch", 0x0407);
        Options.Directory = Dir.Text();
    }

    // Err gathers the text of every call in a test and is not cleared in between, so a test that
    // calls twice checks that the first call was silent.
    std::optional<TChosenLanguages> Choose(TLanguageChoice choice)
    {
        const TConsole console{Out, Err};
        return ChooseLanguages(console, Options, choice);
    }

    // The position of a file in the catalogue that a choice returned.
    static size_t Position(const TChosenLanguages& chosen, const std::string& fileName)
    {
        for (size_t k = 0; k < chosen.List->size(); ++k)
            if (EntryFileName((*chosen.List)[k]) == fileName)
                return k;
        // ADD_FAILURE does not leave the function. The size returned after it is no valid
        // position, so the caller's comparison fails as well.
        ADD_FAILURE() << fileName << " is not in the catalogue";
        return chosen.List->size();
    }

    TempDir Dir;
    TCliOptions Options;
    std::ostringstream Out, Err;
};

TEST_F(CliLanguages, LangOptionsKeepTheirOrderAndNameEachFileOnce)
{
    // Four names for two files: 0x040C is French, and 1031 is 4 * 256 + 7 = 0x0407, German again.
    // The order of first mention counts, so German stays ahead of French.
    for (const char* text : {"german.lng", "0x040C", "1031", "french.lng"})
        Options.Languages.push_back(ParseLanguageArgument("--lang", text));
    const auto chosen = Choose(TLanguageChoice::Others);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Reference, static_cast<int>(Position(*chosen, "english.lng")));
    EXPECT_EQ(chosen->Others, (std::vector<size_t>{Position(*chosen, "german.lng"), Position(*chosen, "french.lng")}));
    EXPECT_EQ(chosen->Comparison, -1);
    EXPECT_EQ(Err.str(), "");
}

TEST_F(CliLanguages, WithoutLangTheOthersAreEveryLanguageButTheReference)
{
    Options.Reference = ParseLanguageArgument("--ref", "french.lng");
    const auto chosen = Choose(TLanguageChoice::Others);
    ASSERT_TRUE(chosen);
    std::vector<size_t> expected;
    for (size_t k = 0; k < chosen->List->size(); ++k)
        if (k != Position(*chosen, "french.lng"))
            expected.push_back(k);
    EXPECT_EQ(chosen->Others, expected);
    // Guards the comparison above, which two equally short lists would also pass: English and
    // German must both be there.
    EXPECT_EQ(expected.size(), 2u);
}

// --cmp is looked up only where the command takes it: elsewhere a name that matches nothing does no harm.
TEST_F(CliLanguages, TheComparisonIsLookedUpOnlyWhenAskedFor)
{
    Options.Comparison = ParseLanguageArgument("--cmp", "italian.lng");
    const auto referenceOnly = Choose(TLanguageChoice::ReferenceOnly);
    ASSERT_TRUE(referenceOnly);
    EXPECT_EQ(referenceOnly->Comparison, -1);
    EXPECT_TRUE(referenceOnly->Others.empty());
    EXPECT_EQ(Err.str(), "");

    EXPECT_FALSE(Choose(TLanguageChoice::Comparison));
    // rfind with position 0 matches only at the start, so nothing may come before this message.
    EXPECT_EQ(Err.str().rfind("error: no language file matches --cmp italian.lng in " + Dir.Text() + "; it has:\n", 0),
              0u)
        << Err.str();
}

// The first name that matches nothing ends the look-up: one message, and the names after it are not tried.
TEST_F(CliLanguages, TheFirstUnknownLanguageEndsTheLookUp)
{
    for (const char* text : {"french.lng", "klingon.lng", "vulcan.lng"})
        Options.Languages.push_back(ParseLanguageArgument("--lang", text));
    EXPECT_FALSE(Choose(TLanguageChoice::Others));
    const std::string err = Err.str();
    EXPECT_NE(err.find("--lang klingon.lng"), std::string::npos) << err;
    EXPECT_EQ(err.find("vulcan"), std::string::npos) << err;
    EXPECT_EQ(Out.str(), "");
}

TEST_F(CliLanguages, AMissingDirectoryIsSaidBeforeAnyLanguage)
{
    // Directory and reference are both wrong here; comparing the whole of Err shows that only the
    // directory is reported.
    Options.Directory = Dir.File("nowhere");
    Options.Reference = ParseLanguageArgument("--ref", "klingon.lng");
    EXPECT_FALSE(Choose(TLanguageChoice::Comparison));
    EXPECT_EQ(Err.str(), "error: no such directory: " + PathForDisplay(Options.Directory) + "\n");
}

}  // namespace
}  // namespace quorvale::cli
