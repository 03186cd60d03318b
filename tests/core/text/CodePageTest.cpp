// The program's 8-bit text: conversion to the code page and back to UTF-8 for display, the code page that
// the locale chooses, and where a text may be cut without breaking a character.
#include "core/text/CodePage.h"
#include "ExpectThrow.h"
#include "ScopedSettings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <locale.h>
#endif

using namespace quorvale;
using namespace quorvale::test;

namespace {

#ifndef _WIN32

struct TConversionCase {
    unsigned CodePage;
    std::u16string Units;
    std::string Expected;
};

class ToAnsiTest : public testing::TestWithParam<TConversionCase> {};

TEST_P(ToAnsiTest, ConvertsWithLookAlikes)
{
    const auto page = MakeCodePage(GetParam().CodePage);
    EXPECT_EQ(page->ToAnsi(GetParam().Units), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToAnsiTest,
    testing::Values(TConversionCase{1252, u"Deutsch", "Deutsch"},
                    TConversionCase{1252, u"espa\u00F1ol \u20AC", "espa\xF1ol \x80"},
                    TConversionCase{1252, u"\u0100\u0141", "AL"},                // look-alikes
                    TConversionCase{1252, u"\u4E00", "?"},                       // none known
                    TConversionCase{1252, std::u16string{0xD83D, 0xDE00}, "?"},  // a pair is one character
                    TConversionCase{1252, std::u16string{u'a', 0xD800, u'b', 0xDC00}, "a?b?"},  // lone surrogates
                    TConversionCase{1252, u"\u200B", "?"},                                      // never nothing
                    TConversionCase{1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                    TConversionCase{1251, u"\u0420\u0443\u0441", "\xD0\xF3\xF1"},
                    TConversionCase{1250, u"\u0141\u00F3d\u017A", "\xA3\xF3\x64\x9F"},
                    TConversionCase{65001, std::u16string{0x00E9, 0xD83D, 0xDE00}, "\xC3\xA9\xF0\x9F\x98\x80"},
                    TConversionCase{65001, std::u16string{0xD800}, "\xEF\xBF\xBD"},
                    // The double-byte code pages of East Asia; half-width katakana is one byte in 932.
                    TConversionCase{932, u"\u65E5\u672C a\uFF71", "\x93\xFA\x96\x7B a\xB1"},
                    TConversionCase{932, u"\u4E2D\uD55C", "\x92\x86?"},
                    // Of two forms of one character, the code page's own: row 1 before NEC's row 13, and
                    // the IBM extension before NEC's copy of it.
                    TConversionCase{932, u"\u2252\u7E8A", "\x81\xE0\xFA\x5C"},
                    TConversionCase{936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
                    TConversionCase{949, u"\uD55C\uAD6D", "\xC7\xD1\xB1\xB9"},
                    TConversionCase{950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
                    TConversionCase{950, std::u16string{0xD83D, 0xDE00}, "?"}));

struct TDisplayCase {
    unsigned CodePage;
    std::string Ansi;
    std::string Utf8;
};

class ToUtf8Test : public testing::TestWithParam<TDisplayCase> {};

TEST_P(ToUtf8Test, DecodesForDisplayWithOneReplacementPerBrokenCharacter)
{
    EXPECT_EQ(MakeCodePage(GetParam().CodePage)->ToUtf8(GetParam().Ansi), GetParam().Utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToUtf8Test,
    testing::Values(TDisplayCase{1252, "espa\xF1ol \x80", "espa\xC3\xB1ol \xE2\x82\xAC"},
                    TDisplayCase{1251, "\xD0\xF3\xF1", "\xD0\xA0\xD1\x83\xD1\x81"},
                    TDisplayCase{1252, "\x81", "\xEF\xBF\xBD"},  // a byte that 1252 leaves undefined
                    TDisplayCase{65001, "ok\xFF", "ok\xEF\xBF\xBD"},
                    TDisplayCase{65001, "ok\xE2\x82", "ok\xEF\xBF\xBD"},  // a character cut off at the end
                    TDisplayCase{932, "\x93\xFA\x96\x7B a\xB1", "\xE6\x97\xA5\xE6\x9C\xAC a\xEF\xBD\xB1"},
                    TDisplayCase{932, "\x93\xFA\x96", "\xE6\x97\xA5\xEF\xBF\xBD"},  // a lead byte at the end
                    TDisplayCase{932, "\x96\x0Dx", "\xEF\xBF\xBD\x0Dx"},            // one without its trail
                    TDisplayCase{936, "\xD6\xD0\xCE", "\xE4\xB8\xAD\xEF\xBF\xBD"},
                    TDisplayCase{949, "\xC7\xD1", "\xED\x95\x9C"}, TDisplayCase{950, "\xA4\xA4", "\xE4\xB8\xAD"}));

TEST(CodePage, RefusesCodePagesItCannotConvertTo)
{
    for (const unsigned number : {0u, 437u, 1200u, 1259u, 20127u, 54936u}) {
        EXPECT_THROW_MSG(MakeCodePage(number), std::runtime_error,
                         "Code page " + std::to_string(number) + " is not supported on this platform");
    }
}

TEST(CodePage, TheEnvironmentChoosesTheNumber)
{
    TEnvironmentGuard environment{{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", "C.UTF-8"}};
    environment.Set("QUORVALE_CODEPAGE", "1251");
    EXPECT_EQ(RequestedCodePageNumber(), 1251u);  // over the locale's 65001
    environment.Set("QUORVALE_CODEPAGE", "cyrillic");
    EXPECT_THROW_MSG(RequestedCodePageNumber(), std::runtime_error,
                     "QUORVALE_CODEPAGE is not a code page number: cyrillic");
    environment.Set("QUORVALE_CODEPAGE", std::nullopt);
    EXPECT_EQ(RequestedCodePageNumber(), 65001u);
    environment.Set("LANG", std::nullopt);
    EXPECT_EQ(RequestedCodePageNumber(), 1252u);
}

struct TLocaleCase {
    const char* Locale;  // nullptr: unset
    unsigned CodePage;
};

class LocaleCodePageTest : public testing::TestWithParam<TLocaleCase> {};

TEST_P(LocaleCodePageTest, FollowsTheCharacterSet)
{
    const char* locale = GetParam().Locale;
    TEnvironmentGuard environment{{"LC_ALL", std::nullopt},
                                  {"LC_CTYPE", std::nullopt},
                                  {"LANG", locale != nullptr ? std::optional<std::string>(locale) : std::nullopt}};
    EXPECT_EQ(LocaleCodePageNumber(), GetParam().CodePage) << (locale != nullptr ? locale : "(unset)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleCodePageTest,
    testing::Values(
        // None, or none with a character set of its own: Windows-1252.
        TLocaleCase{nullptr, 1252}, TLocaleCase{"", 1252}, TLocaleCase{"C", 1252}, TLocaleCase{"POSIX", 1252},
        TLocaleCase{"xx_YY", 1252},
        // UTF-8 in any spelling.
        TLocaleCase{"C.UTF-8", 65001}, TLocaleCase{"C.utf8", 65001}, TLocaleCase{"ru_RU.UTF-8", 65001},
        TLocaleCase{"en_US.utf8", 65001}, TLocaleCase{"sr_RS.UTF-8@latin", 65001},
        // Legacy character sets with a Windows twin.
        TLocaleCase{"de_DE.ISO-8859-1", 1252}, TLocaleCase{"de_DE.ISO-8859-15@euro", 1252},
        TLocaleCase{"fr_FR.iso885915@euro", 1252}, TLocaleCase{"pl_PL.ISO-8859-2", 1250},
        TLocaleCase{"ru_RU.KOI8-R", 1251}, TLocaleCase{"ru_RU.ISO-8859-5", 1251}, TLocaleCase{"bg_BG.CP1251", 1251},
        TLocaleCase{"el_GR.ISO-8859-7", 1253}, TLocaleCase{"tr_TR.ISO-8859-9", 1254}, TLocaleCase{"ja_JP.eucJP", 932},
        TLocaleCase{"ja_JP.EUC-JP", 932}, TLocaleCase{"ja_JP.ujis", 932}, TLocaleCase{"ja_JP.SJIS", 932},
        TLocaleCase{"ja_JP.Shift_JIS", 932}, TLocaleCase{"zh_CN.GB2312", 936}, TLocaleCase{"zh_CN.GBK", 936},
        TLocaleCase{"zh_CN.GB18030", 936}, TLocaleCase{"ko_KR.EUC-KR", 949}, TLocaleCase{"zh_TW.Big5", 950},
        // Character sets without a twin among them.
        TLocaleCase{"he_IL.ISO-8859-8", 1252}, TLocaleCase{"th_TH.TIS-620", 1252},
        TLocaleCase{"zh_HK.BIG5-HKSCS", 1252}, TLocaleCase{"en_US.ANSI_X3.4-1968", 1252}));

TEST(LocaleCodePage, TakesLcAllThenLcCtypeThenLang)
{
    TEnvironmentGuard environment{{"LC_ALL", std::nullopt},
                                  {"LC_CTYPE", "ru_RU.KOI8-R"},
                                  {"LANG", "ja_JP.UTF-8"},
                                  {"LC_MESSAGES", "el_GR.ISO-8859-7"}};  // not the character set's
    EXPECT_EQ(LocaleCodePageNumber(), 1251u);
    environment.Set("LC_ALL", "C");
    EXPECT_EQ(LocaleCodePageNumber(), 1252u);
    environment.Set("LC_ALL", "");  // an empty one counts as unset
    EXPECT_EQ(LocaleCodePageNumber(), 1251u);
    environment.Set("LC_CTYPE", std::nullopt);
    EXPECT_EQ(LocaleCodePageNumber(), 65001u);
}

TEST(LocaleCodePage, ANameWithoutACharacterSetTakesTheOneItsLocaleIsBuiltWith)
{
    struct TCase {
        const char* Locale;
        unsigned Installed;  // where the system has the locale; 1252 where it has not
    };
    for (const TCase c : {TCase{"ru_RU", 1251}, TCase{"ja_JP", 932}, TCase{"de_DE", 1252}, TCase{"el_GR", 1253}}) {
        const locale_t installed = newlocale(LC_CTYPE_MASK, c.Locale, static_cast<locale_t>(nullptr));
        if (installed != static_cast<locale_t>(nullptr))
            freelocale(installed);
        TEnvironmentGuard environment{{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", c.Locale}};
        EXPECT_EQ(LocaleCodePageNumber(), installed != static_cast<locale_t>(nullptr) ? c.Installed : 1252u)
            << c.Locale;
    }
}

TEST(CodePageGuard, PutsBackTheCodePageThatWasThere)
{
    TCodePageGuard outer(1251);
    {
        TCodePageGuard inner(65001);
        inner.Select(1250);
        EXPECT_EQ(ActiveCodePage().Number(), 1250u);
    }
    EXPECT_EQ(ActiveCodePage().Number(), 1251u);
}

struct TPrefixCase {
    unsigned CodePage;
    std::string Ansi;
    size_t MaxBytes;
    size_t Expected;
};

class CharacterPrefixTest : public testing::TestWithParam<TPrefixCase> {};

TEST_P(CharacterPrefixTest, NeverEndsInsideACharacter)
{
    const TPrefixCase& c = GetParam();
    EXPECT_EQ(MakeCodePage(c.CodePage)->CharacterPrefix(c.Ansi, c.MaxBytes), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterPrefixTest,
    testing::Values(TPrefixCase{1252, "ab\xE9", 2, 2}, TPrefixCase{1252, "ab", 5, 2},
                    TPrefixCase{65001, "a\xC3\xA9z", 2, 1}, TPrefixCase{65001, "a\xC3\xA9z", 3, 3},
                    TPrefixCase{65001, "\xF0\x9F\x98\x80", 3, 0}, TPrefixCase{65001, "\xE2\x82\xAC", 9, 3},
                    TPrefixCase{65001, "\xFF\x80\x80\x80", 2, 2},  // broken bytes may be cut anywhere
                    TPrefixCase{932, "a\x93\xFA\x96\x7B", 2, 1}, TPrefixCase{932, "a\x93\xFA\x96\x7B", 3, 3},
                    // \xFA is a lead byte too, but here it is the trail of \x93\xFA.
                    TPrefixCase{932, "\x93\xFA\x96\x7B", 2, 2}, TPrefixCase{932, "\x93\xFA\x96\x7B", 3, 2},
                    TPrefixCase{932, "\xB1\xB1\x93", 2, 2}, TPrefixCase{949, "\xC7\xD1\xB1\xB9", 3, 2}));

#endif

// The forms a code page knows without a call are the bytes AppendAnsi gives: for the characters of the
// code page, for the look-alikes that it has already been asked for, and never for a surrogate.
class KnownUnitFormTest : public testing::TestWithParam<unsigned> {};

TEST_P(KnownUnitFormTest, AgreesWithTheConversion)
{
    const auto page = MakeCodePage(GetParam());
    auto bytesOf = [](uint32_t form) {
        std::string bytes;
        for (uint32_t k = 0; k < form >> 24; ++k)
            bytes += static_cast<char>((form >> (8 * k)) & 0xFF);
        return bytes;
    };
    size_t known = 0;
    for (uint32_t u = 0x80; u <= 0xFFFF; ++u) {
        const uint32_t form = page->KnownUnitForm(static_cast<char16_t>(u));
        if (form == 0)
            continue;
        ++known;
        ASSERT_GE(form >> 24, 1u) << std::hex << u;
        if (form >> 24 <= 3) {
            ASSERT_EQ(bytesOf(form), page->ToAnsi(std::u16string(1, static_cast<char16_t>(u)))) << std::hex << u;
        }
    }
    for (const char16_t surrogate : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xDC00), char16_t(0xDFFF)})
        EXPECT_EQ(page->KnownUnitForm(surrogate), 0u);
#ifdef _WIN32
    // On Windows only UTF-8 knows its forms; the others ask the system each time.
    EXPECT_EQ(known > 0, GetParam() == 65001);
#else
    // Off Windows every code page keeps a table, and a look-alike once found is known from then on.
    EXPECT_GT(known, 90u);
    const char16_t rare = u'\u0100';  // A WITH MACRON: a letter of none of these code pages but UTF-8
    const std::string converted = page->ToAnsi(std::u16string(1, rare));
    EXPECT_EQ(bytesOf(page->KnownUnitForm(rare)), converted);
#endif
}

INSTANTIATE_TEST_SUITE_P(CodePages, KnownUnitFormTest, testing::Values(1252u, 1250u, 1251u, 65001u));

TEST(CodePage, KeepsLatin1OnlyWhereLatin1LettersAreTheirOwnBytes)
{
    EXPECT_TRUE(MakeCodePage(1252)->KeepsLatin1());
    // Windows-1254 (Turkish) differs from Latin-1 in six letters only.
    for (const unsigned number : {1250u, 1251u, 1253u, 1254u, 65001u})
        EXPECT_FALSE(MakeCodePage(number)->KeepsLatin1()) << number;
}

TEST(CodePage, CodePageFromLocaleNameReadsOnlyTheCharacterSet)
{
    EXPECT_EQ(CodePageFromLocaleName("ru_RU.KOI8-R"), 1251u);
    EXPECT_EQ(CodePageFromLocaleName("de_DE.UTF-8@euro"), 65001u);
    EXPECT_EQ(CodePageFromLocaleName("de_DE@euro"), 0u);  // the modifier is no character set
    EXPECT_EQ(CodePageFromLocaleName("ru_RU"), 0u);
    EXPECT_EQ(CodePageFromLocaleName("C"), 0u);
}

TEST(SanitizeUtf8, ReplacesEachBrokenSequenceWithOneReplacementCharacter)
{
    EXPECT_EQ(SanitizeUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(SanitizeUtf8("a\xC3"), "a\xEF\xBF\xBD");
    EXPECT_EQ(SanitizeUtf8("a\xF0\x9F\x98"), "a\xEF\xBF\xBD");  // a character cut off at the end
    EXPECT_EQ(SanitizeUtf8("\xE2\x82x\xE2\x82\xAC"), "\xEF\xBF\xBDx\xE2\x82\xAC");
    EXPECT_EQ(SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // an encoded surrogate
    EXPECT_EQ(SanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // an overlong form
    EXPECT_EQ(SanitizeUtf8("\xF4\x90\x80\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // above U+10FFFF
}

}  // namespace
