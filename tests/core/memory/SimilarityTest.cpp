// The measure of the translation memory: a table of pairs with the similarity expected (next to what
// Translate Toolkit's pot2po --tm finds for the same pair, which it never falls below), and the bit-parallel
// distance held to the plain one on texts of every length.
#include "core/memory/Similarity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorvale {
namespace {

// The plain dynamic programme.
size_t PlainDistance(std::u32string_view a, std::u32string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

TEST(Similarity, ATableOfPairs)
{
    const struct {
        const char* A;
        const char* B;
        double Expected;
        double Pot2po;  // LevenshteinComparer(1000).similarity(a, b) of Translate Toolkit 3.8
    } cases[] = {
        {"Open file", "Open file", 100, 100},
        {"Open file", "Open a file", 100.0 * 9 / 11, 81.818},
        {"%d files copied.", "%s files copied.", 93.75, 93.75},  // a conversion counts as its characters
        {"Cannot open the file.", "Cannot open the folder.", 100.0 * 20 / 23, 86.957},
        {"Connection timed out", "Connection timed out.", 100.0 * 20 / 21, 95.238},
        {"Größe ändern", "Grösse ändern", 100.0 * 11 / 13, 84.615},  // characters, not bytes
        {"Options...", "Options\u2026", 70, 70},
        {"Delete", "Remove", 100.0 * 2 / 6, 33.333},
        {"abc", "xyz", 0, 0},
        {"", "", 100, 0},
        {"", "Open", 0, 0},
        // Access keys do not count: the texts are also compared without their markers.
        {"&Cut", "Cu&t", kAccessKeysOnly, 50},
        {"&Open", "Open", kAccessKeysOnly, 80},
        {"Save &As...", "Save As...", kAccessKeysOnly, 90.909},
        {"&Open the file", "Open a file", 100.0 * 10 / 13, 71.429},
        {"Tom && Jerry", "Tom & Jerry", 100.0 * 11 / 12, 91.667},  // "&&" is an ampersand, no marker
    };
    for (const auto& c : cases) {
        const double similarity = TextSimilarity(c.A, c.B);
        EXPECT_NEAR(similarity, c.Expected, 1e-9) << c.A << " | " << c.B;
        EXPECT_NEAR(similarity, TextSimilarity(c.B, c.A), 1e-9) << c.A << " | " << c.B;
        if (c.Pot2po > 0) {
            EXPECT_GE(similarity + 1e-3, c.Pot2po) << c.A << " | " << c.B;
        }
    }
}

TEST(Similarity, TheAllowedDistanceIsTheLargestThatStillReachesTheMinimum)
{
    for (size_t longer = 1; longer < 300; ++longer)
        for (const int minimum : {1, 50, 60, 75, 99, 100}) {
            const size_t allowed = AllowedDistance(longer, minimum);
            EXPECT_GE(SimilarityPercent(allowed, longer) + 1e-9, minimum) << longer << " " << minimum;
            if (allowed < longer) {
                EXPECT_LT(SimilarityPercent(allowed + 1, longer), minimum) << longer << " " << minimum;
            }
        }
}

TEST(EditDistance, IsThePlainDistanceAtEveryLength)
{
    std::mt19937 random(27);
    const std::u32string alphabet = U"abcde \u00E4\u4E2D\U0001F600";
    auto text = [&](size_t length) {
        std::u32string s;
        for (size_t k = 0; k < length; ++k)
            s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (const size_t length : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200}) {
        for (int round = 0; round < 20; ++round) {
            const std::u32string a = text(length);
            std::u32string b = a;
            // A few edits, or a text of its own.
            if (round % 4 == 3) {
                b = text(random() % 150);
            } else {
                for (int e = 0; e < 1 + round; ++e) {
                    const size_t at = b.empty() ? 0 : random() % b.size();
                    switch (random() % 3) {
                    case 0: b.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                    case 1:
                        if (!b.empty())
                            b.erase(at, 1);
                        break;
                    default:
                        if (!b.empty())
                            b[at] = alphabet[random() % alphabet.size()];
                    }
                }
            }
            EXPECT_EQ(EditDistance(a, b), PlainDistance(a, b)) << length << " round " << round;
            EXPECT_EQ(EditDistance(b, a), PlainDistance(a, b)) << length << " round " << round;
        }
    }
}

TEST(CodePoints, AreCharactersAndABrokenByteIsOneReplacement)
{
    EXPECT_EQ(CodePoints("G\xC3\xB6\xE2\x80\xA6\xF0\x9F\x98\x80"), U"G\u00F6\u2026\U0001F600");
    EXPECT_EQ(CodePoints("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(CodePoints("\xE2\x80x"), U"\uFFFD\uFFFDx");
    EXPECT_EQ(CodePoints("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
}

}  // namespace
}  // namespace quorvale
