// The program's 8-bit text: conversion to the code page and back to UTF-8 for display.
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvale;

namespace {

#ifndef _WIN32

// Converts UTF-16 units to the bytes of a code page and those bytes back to UTF-8, comparing exact
// results. Each TConversionCase becomes one run of ConvertsWithLookAlikes, which builds its own
// page with MakeCodePage. These tests, with the refusals and the environment variable, are built
// outside Windows; SanitizeUtf8 is tested on all platforms.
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
                    TConversionCase{1252, u"\u0100\u0141", "AL"},             // look-alikes
                    TConversionCase{1252, u"\u4E00", "?"},                    // none known
                    TConversionCase{1252, std::u16string{0xD83D, 0xDE00}, "?"},              // a pair is one character
                    TConversionCase{1252, std::u16string{u'a', 0xD800, u'b', 0xDC00}, "a?b?"},         // lone surrogates
                    TConversionCase{1252, u"\u200B", "?"},                    // never nothing
                    TConversionCase{1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                    TConversionCase{1251, u"\u0420\u0443\u0441", "\xD0\xF3\xF1"},
                    TConversionCase{1250, u"\u0141\u00F3d\u017A", "\xA3\xF3\x64\x9F"},
                    TConversionCase{65001, std::u16string{0x00E9, 0xD83D, 0xDE00}, "\xC3\xA9\xF0\x9F\x98\x80"},
                    TConversionCase{65001, std::u16string{0xD800}, "\xEF\xBF\xBD"}));

TEST(CodePage, DecodesBackToUtf8ForDisplay)
{
    EXPECT_EQ(MakeCodePage(1252)->ToUtf8("espa\xF1ol \x80"), "espa\xC3\xB1ol \xE2\x82\xAC");
    EXPECT_EQ(MakeCodePage(1251)->ToUtf8("\xD0\xF3\xF1"), "\xD0\xA0\xD1\x83\xD1\x81");
    // A byte that 1252 leaves undefined shows as the replacement character.
    EXPECT_EQ(MakeCodePage(1252)->ToUtf8("\x81"), "\xEF\xBF\xBD");
    EXPECT_EQ(MakeCodePage(65001)->ToUtf8("ok\xFF"), "ok\xEF\xBF\xBD");
}

TEST(CodePage, RefusesCodePagesItCannotConvertTo)
{
    // ADD_FAILURE is reached when MakeCodePage returns instead of throwing, and prints the number
    // it accepted.
    for (const unsigned number : {0u, 437u, 932u, 1200u, 1259u}) {
        try {
            MakeCodePage(number);
            ADD_FAILURE() << number;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Code page " + std::to_string(number) + " is not supported on this platform");
        }
    }
}

TEST(CodePage, TheEnvironmentChoosesTheNumber)
{
    ::setenv("QUORVALE_CODEPAGE", "1251", 1);
    // The variable belongs to the whole process, so the order counts: the default 1252 can be seen
    // after the unsetenv and not before.
    EXPECT_EQ(RequestedCodePageNumber(), 1251u);
    ::setenv("QUORVALE_CODEPAGE", "cyrillic", 1);
    EXPECT_THROW(RequestedCodePageNumber(), std::runtime_error);
    ::unsetenv("QUORVALE_CODEPAGE");
    EXPECT_EQ(RequestedCodePageNumber(), 1252u);
}

#endif

TEST(SanitizeUtf8, ReplacesEachBadByte)
{
    EXPECT_EQ(SanitizeUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(SanitizeUtf8("a\xC3"), "a\xEF\xBF\xBD");
    // Decoded without a check, ED A0 80 would give U+D800, and C0 AF below would give 0x2F, a
    // slash in two bytes. Each byte of such a sequence is replaced, hence three marks here and two
    // there.
    EXPECT_EQ(SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // an encoded surrogate
    EXPECT_EQ(SanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // an overlong form
}

} // namespace
