// The conversions between UTF-16 and UTF-8: where each refuses a text or replaces part of it.
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorvale {
namespace {

// The bytes in hexadecimal, for a failure's message.
std::string Hex(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

TEST(Utf8ToUtf16, TakesTheEdgesOfEachLengthAndRefusesWhatLiesBeyond)
{
    struct TCase {
        const char* Utf8;
        std::u16string Units;  // empty: refused
    };
    const TCase cases[] = {
        {"\xC2\x80", u"\u0080"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xC1\xBF", u""},          // U+007F in two bytes
        {"\xE0\x9F\xBF", u""},      // U+07FF in three
        {"\xF0\x8F\xBF\xBF", u""},  // U+FFFF in four
        {"\xED\xA0\x80", u""},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u""},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", u""},  // no lead byte
        {"\xE2\x28\xA1", u""},      // the second byte is no continuation
        {"\xE2\x82\x28", u""},      // nor the third
        {"a\xF0\x9F\x98", u""},     // cut off at the end
        {"\xBF", u""},              // a continuation alone
    };
    for (const auto& c : cases) {
        const auto units = Utf8ToUtf16(c.Utf8);
        if (c.Units.empty()) {
            EXPECT_FALSE(units) << Hex(c.Utf8);
            continue;
        }
        ASSERT_TRUE(units) << Hex(c.Utf8);
        EXPECT_EQ(*units, c.Units) << Hex(c.Utf8);
        EXPECT_EQ(Utf16ToUtf8(*units), std::string(c.Utf8)) << Hex(c.Utf8);
    }
}

TEST(Utf16ToUtf8Replacing, WritesALoneSurrogateAsTheReplacementCharacter)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct TCase {
        std::u16string Units;
        std::string Utf8;
    };
    const TCase cases[] = {
        {u"", ""},
        {u"ab\u00E9", "ab\xC3\xA9"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)), replacement},                               // high at the end
        {std::u16string{char16_t(0xD83D), u'x'}, replacement + "x"},                      // high before no low
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, replacement + replacement},  // low before high
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToUtf8Replacing(c.Units), c.Utf8);
        // The strict conversion refuses exactly the texts that needed a replacement.
        EXPECT_EQ(Utf16ToUtf8(c.Units).has_value(), c.Utf8.find(replacement) == std::string::npos);
    }
}

TEST(Utf16ToUtf8Replacing, KeepsCharactersWholeAcrossLongAsciiRuns)
{
    // ASCII is copied in blocks; characters beyond it stand at and around the blocks' edges.
    std::u16string units;
    std::string utf8;
    for (int k = 0; k < 700; ++k) {
        if (k % 255 == 0 || k % 256 == 255) {
            units += u"\u00E9\U0001F600";
            utf8 += "\xC3\xA9\xF0\x9F\x98\x80";
        }
        units += static_cast<char16_t>(u'a' + k % 26);
        utf8 += static_cast<char>('a' + k % 26);
    }
    units += char16_t(0xD800);
    utf8 += "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8Replacing(units), utf8);
    std::string appended = "x";
    AppendUtf8(appended, units);
    EXPECT_EQ(appended, "x" + utf8);
}

}  // namespace
}  // namespace quorvale
