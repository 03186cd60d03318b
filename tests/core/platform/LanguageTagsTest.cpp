/*
 * Checks the conversions between Windows language identifiers, language tags and PO locale names.
 * A table drives the strict part: each row goes from identifier to tag and back, then from tag to
 * locale name and from there to the identifier, so a row passes only if no step loses anything.
 * The plain tests cover input that does not survive a round trip, namely loosely written tags and
 * identifiers without a tag of their own.
 */
#include "core/platform/LanguageTags.h"
#include "core/platform/Platform.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

struct TTagCase {
    uint16_t LangID;
    const char* Tag;     // what the identifier writes
    const char* Locale;  // the tag as a PO Language header writes it
};

class LanguageTagTest : public testing::TestWithParam<TTagCase> {};

TEST_P(LanguageTagTest, WritesTheTagAndReadsItBack)
{
    const TTagCase& c = GetParam();
    EXPECT_EQ(LanguageTagFromLangID(c.LangID), c.Tag);
    EXPECT_EQ(LangIDFromLanguageTag(c.Tag), c.LangID) << c.Tag;
    EXPECT_EQ(LocaleNameFromLanguageTag(c.Tag), c.Locale);
    EXPECT_EQ(LangIdFromLocaleName(c.Locale), c.LangID) << c.Locale;
}

// The script sits between language and region in a tag but behind an "@" in a locale name:
// "sr-Latn-RS" must become "sr_RS@latin", or the way back to 0x241A would be lost.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageTagTest,
                         testing::Values(TTagCase{0x0409, "en-US", "en_US"}, TTagCase{0x0407, "de-DE", "de_DE"},
                                         TTagCase{0x0C07, "de-AT", "de_AT"}, TTagCase{0x0411, "ja-JP", "ja_JP"},
                                         TTagCase{0x0419, "ru-RU", "ru_RU"}, TTagCase{0x0408, "el-GR", "el_GR"},
                                         TTagCase{0x0804, "zh-CN", "zh_CN"}, TTagCase{0x0404, "zh-TW", "zh_TW"},
                                         TTagCase{0x241A, "sr-Latn-RS", "sr_RS@latin"},
                                         TTagCase{0x0843, "uz-Cyrl-UZ", "uz_UZ@cyrillic"},
                                         TTagCase{0x0464, "fil-PH", "fil_PH"}, TTagCase{0x083C, "ga-IE", "ga_IE"}));

TEST(LanguageTagTest, ReadsTagsLeniently)
{
    EXPECT_EQ(LangIDFromLanguageTag("DE-de"), 0x0407);
    EXPECT_EQ(LangIDFromLanguageTag("de_AT"), 0x0C07);
    EXPECT_EQ(LangIDFromLanguageTag("de"), 0x0407);
    // An unknown region falls back to what the language alone gives, while an unknown language, as
    // in "xx-YY", gives nullopt and no default.
    EXPECT_EQ(LangIDFromLanguageTag("de-XX"), 0x0407);
    EXPECT_EQ(LangIDFromLanguageTag("zh-Hant-TW"), 0x0404);  // the script left out
    EXPECT_EQ(LangIDFromLanguageTag("sr-RS"), 0x281A);       // Serbian without a script is Cyrillic
    EXPECT_EQ(LangIDFromLanguageTag("no"), 0x0414);
    EXPECT_EQ(LangIDFromLanguageTag("es-ES"), 0x0C0A);
    EXPECT_EQ(LangIDFromLanguageTag("xx-YY"), std::nullopt);
    EXPECT_EQ(LangIDFromLanguageTag(""), std::nullopt);
}

TEST(LanguageTagTest, AnIdentifierOutsideTheTableKeepsItsLanguage)
{
    EXPECT_EQ(LanguageTagFromLangID(0x040A), "es-ES");  // the traditional sort has no tag of its own
    // The low ten bits, 0x007, are German; the sublanguage 0x4407 >> 10 = 17 has no tag, so only
    // the language is written.
    EXPECT_EQ(LanguageTagFromLangID(0x4407), "de");
    EXPECT_EQ(LanguageTagFromLangID(0x007F), "und");
}

}  // namespace
}  // namespace quorvale
