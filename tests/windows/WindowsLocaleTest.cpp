// The ANSI code page and the user's language as Windows gives them. Each suite needs the system locale
// it names; the test script starts this program once per locale (LC_ALL for Wine) with a filter:
//   WesternLocale.*   en_US: code page 1252, language 0x0409
//   CyrillicLocale.*  ru_RU: code page 1251, language 0x0419
#include "ExpectThrow.h"
#include "TestFiles.h"
#include "WindowsSupport.h"
#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace quorvale;
using namespace quorvale::test;

namespace {

struct TConversion {
    const char* Utf8;
    const char* Ansi;
};

template <unsigned CodePage, uint16_t LangID>
class LocaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), CodePage) << "this suite needs the system locale of code page " << CodePage;
        UseSystemCodePage();
    }

    static void ExpectConversions(std::initializer_list<TConversion> cases)
    {
        for (const TConversion& c : cases)
            EXPECT_EQ(ActiveCodePage().ToAnsi(Utf16(c.Utf8)), c.Ansi) << c.Utf8;
    }

    // Writes a valid file and one without a byte-order mark into a directory whose name needs the code
    // page, scans it through its 8-bit name, and checks the names and messages shown to the user.
    void ExpectNonAsciiPathsWork(const std::string& folderUtf8, const std::string& fileUtf8)
    {
        const std::filesystem::path folder =
            FDir.Path() / std::filesystem::path(std::u8string(folderUtf8.begin(), folderUtf8.end()));
        std::filesystem::create_directory(folder);
        const std::filesystem::path good =
            folder / std::filesystem::path(std::u8string(fileUtf8.begin(), fileUtf8.end()));
        std::ofstream(good, std::ios::binary) << LngBytes(LngLines("Name", LangID));
        std::ofstream(folder / "plain.lng", std::ios::binary) << "Localization[V1.0]";

        const std::string dirAnsi = FDir.Text() + "\\" + Ansi(folderUtf8);
        const auto list = GetAvailableLocalizations(dirAnsi);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front().FileName, dirAnsi + "\\" + Ansi(fileUtf8));
        char id[8];
        std::snprintf(id, sizeof id, "%04X", LangID);
        EXPECT_EQ(CatalogueDisplayText(list->front()), "Name (0x" + std::string(id) + ", " + fileUtf8 + ")");
        EXPECT_NE(LoadLocalization(&list->front()), nullptr);

        TAvailableLocalization plain;
        plain.FileName = dirAnsi + "\\plain.lng";
        EXPECT_THROW_MSG(LoadLocalization(&plain), ELocalization,
                         FDir.Text() + "\\" + folderUtf8 + "\\plain.lng is not a Unicode file!");
    }

    TempDir FDir;
};

using WesternLocale = LocaleTest<1252, 0x0409>;
using CyrillicLocale = LocaleTest<1251, 0x0419>;

TEST_F(WesternLocale, TheProgramsCodePageIsTheAnsiCodePage)
{
    EXPECT_EQ(RequestedCodePageNumber(), 1252u);
    EXPECT_EQ(ActiveCodePage().Number(), 1252u);
}

TEST_F(WesternLocale, TheEnvironmentMayChooseAnotherCodePage)
{
    _putenv("QUORVALE_CODEPAGE=1251");
    EXPECT_EQ(RequestedCodePageNumber(), 1251u);
    EXPECT_EQ(MakeCodePage(RequestedCodePageNumber())->ToAnsi(Utf16("Дом é")), "\xC4\xEE\xEC e");
    _putenv("QUORVALE_CODEPAGE=");
    EXPECT_EQ(RequestedCodePageNumber(), 1252u);
    // A code page that this system cannot convert to is refused, not replaced.
    EXPECT_THROW(MakeCodePage(12345), std::runtime_error);
    EXPECT_THROW(MakeCodePage(59999), std::runtime_error);
}

TEST_F(WesternLocale, CharactersOutsideTheCodePageBecomeLookAlikesOrTheDefaultCharacter)
{
    ExpectConversions({
        {"Ärger é ß", "\xC4rger \xE9 \xDF"},        // in the code page
        {"€ “x” – š", "\x80 \x93x\x94 \x96 \x9A"},  // in the code page above 0x7F
        {"Āōł", "Aol"},                             // look-alikes
        {"Čeština", "Ce\x9Atina"},
        {"Дом", "???"},  // no look-alike: the default character
        {"😀", "??"},     // a surrogate pair
    });
}

TEST_F(WesternLocale, TheUsersLanguageIsEnglishUnitedStates)
{
    EXPECT_EQ(::GetUserDefaultLangID(), 0x0409);
    EXPECT_EQ(quorvale::GetUserDefaultLangID(), 0x0409);
}

TEST_F(WesternLocale, TheCatalogueReadsNamesThroughTheCodePage)
{
    WriteLng(FDir.File("cs.lng"), "Čeština", 0x0405);
    WriteLng(FDir.File("en.lng"), "English", 0x0409);
    WriteLng(FDir.File("ru.lng"), "Русский", 0x0419);
    const auto list = GetAvailableLocalizations(FDir.Text());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].LangName, "???????");
    EXPECT_EQ((*list)[1].LangName, "Ce\x9Atina");
    EXPECT_EQ((*list)[2].LangName, "English");
    EXPECT_EQ(CatalogueDisplayText((*list)[1]), "Ceština (0x0405, cs.lng)");
    EXPECT_EQ(FindLocalizationByLangID(*list, 0), &(*list)[2]);
}

TEST_F(WesternLocale, PathsInTheCodePageAreScannedLoadedAndShown)
{
    ExpectNonAsciiPathsWork("Übersetzung", "français.lng");
}

TEST_F(CyrillicLocale, TheProgramsCodePageIsTheAnsiCodePage)
{
    EXPECT_EQ(RequestedCodePageNumber(), 1251u);
    EXPECT_EQ(ActiveCodePage().Number(), 1251u);
}

TEST_F(CyrillicLocale, CharactersOutsideTheCodePageBecomeLookAlikesOrTheDefaultCharacter)
{
    ExpectConversions({
        {"Дом ё", "\xC4\xEE\xEC \xB8"},  // in the code page
        {"€ “x” – №", "\x88 \x93x\x94 \x96 \xB9"},
        {"é Ö Ā ł", "e O A l"},  // look-alikes of Latin letters
        {"Ω", "?"},              // no look-alike
    });
}

TEST_F(CyrillicLocale, TheUsersLanguageIsRussian)
{
    EXPECT_EQ(::GetUserDefaultLangID(), 0x0419);
    EXPECT_EQ(quorvale::GetUserDefaultLangID(), 0x0419);
}

TEST_F(CyrillicLocale, TheCatalogueReadsNamesThroughTheCodePageAndPrefersTheUsersLanguage)
{
    WriteLng(FDir.File("en.lng"), "English", 0x0409);
    WriteLng(FDir.File("fr.lng"), "Français", 0x040C);
    WriteLng(FDir.File("ru.lng"), "Русский", 0x0419);
    const auto list = GetAvailableLocalizations(FDir.Text());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].LangName, "English");
    EXPECT_EQ((*list)[1].LangName, "Francais");
    EXPECT_EQ((*list)[2].LangName, "\xD0\xF3\xF1\xF1\xEA\xE8\xE9");
    EXPECT_EQ(CatalogueDisplayText((*list)[2]), "Русский (0x0419, ru.lng)");
    EXPECT_EQ(FindLocalizationByLangID(*list, 0), &(*list)[2]);
}

TEST_F(CyrillicLocale, PathsInTheCodePageAreScannedLoadedAndShown)
{
    ExpectNonAsciiPathsWork("Перевод", "русский.lng");
}

}  // namespace
