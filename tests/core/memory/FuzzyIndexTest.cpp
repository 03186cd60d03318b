// The index finds exactly the texts that measuring every one would: on a corpus of near-duplicates, short
// and long texts and other scripts, at several minimums.
#include "core/memory/FuzzyIndex.h"
#include "core/memory/Similarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quorvale {
namespace {

// Holds the index to the answer that plain measuring gives. Corpus draws its texts from one seeded
// generator, so the same seed and the same order of draws give the same texts. The first test
// indexes them, asks for each seventh one and compares ids and distances with EditDistance and
// SimilarityPercent run over the whole corpus, then asks again with a limit. The second test
// covers empty input and a match exactly at the minimum.
std::vector<std::u32string> Corpus(std::mt19937& random)
{
    const std::u32string words[] = {
        U"open",         U"the", U"file",   U"files", U"save",   U"as",  U"%d", U"folder", U"\u00FCber",
        U"\u4E2D\u6587", U"a",   U"cannot", U"be",    U"copied", U"...", U"x",  U"ok"};
    std::vector<std::u32string> texts;
    for (int k = 0; k < 600; ++k) {
        std::u32string text;
        if (!texts.empty() && k % 3 == 0) {
            // A near-duplicate of an earlier text: a character or two changed, dropped or added.
            text = texts[random() % texts.size()];
            // An even k makes one edit and an odd k two. The loop stops once a drop empties the
            // text, as the position is taken modulo its size.
            for (int e = 0; e < 1 + k % 2 && !text.empty(); ++e) {
                const size_t at = random() % text.size();
                if (random() % 2)
                    text[at] = U'a' + static_cast<char32_t>(random() % 26);
                else
                    text.erase(at, 1);
            }
        } else {
            const size_t length = k % 50 == 0 ? 40 + random() % 40 : 1 + random() % 6;
            for (size_t w = 0; w < length; ++w)
                text += (w > 0 ? U" " : U"") + words[random() % std::size(words)];
        }
        texts.push_back(text);
    }
    texts.push_back(U"");
    texts.push_back(U"a");
    // A pair held more often than the index counts it.
    texts.push_back(std::u32string(300, U'a'));
    // Against the 300 letters before it this takes one replacement and nine additions, distance 10
    // of 300 or about 96.7 percent, so the pair must be found even at minimum 90.
    texts.push_back(std::u32string(290, U'a') + U"b");
    return texts;
}

TEST(FuzzyIndex, FindsWhatMeasuringEveryTextFinds)
{
    std::mt19937 random(2027);
    const std::vector<std::u32string> texts = Corpus(random);
    std::vector<std::u32string_view> views(texts.begin(), texts.end());
    const TFuzzyIndex index(views);
    ASSERT_EQ(index.Size(), texts.size());
    size_t found = 0;
    for (const int minimum : {40, 60, 75, 90, 100}) {
        for (size_t q = 0; q < texts.size(); q += 7) {
            std::u32string asked = texts[q];
            // The step of 7 alternates odd and even q, so about half the queries end in a changed
            // character.
            if (q % 2 && !asked.empty())
                asked.back() = U'q';
            std::vector<TFuzzyHit> hits;
            index.Search(asked, minimum, hits);
            std::vector<std::pair<uint32_t, size_t>> got, expected;
            for (const TFuzzyHit& hit : hits)
                got.emplace_back(hit.Id, hit.Distance);
            // An empty query must find nothing, even though the corpus holds an empty text.
            if (!asked.empty())
                for (uint32_t id = 0; id < texts.size(); ++id) {
                    const size_t distance = EditDistance(asked, texts[id]);
                    if (SimilarityPercent(distance, std::max(asked.size(), texts[id].size())) >= minimum)
                        expected.emplace_back(id, distance);
                }
            // Only the set of hits is compared, not their order; a hit given twice would still
            // fail.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "minimum " << minimum << ", text " << q;
            found += got.size();
            // Asked for the best few, every one as alike as the last of the best few is found.
            for (const size_t best : {1, 3}) {
                std::vector<TFuzzyHit> few;
                index.Search(asked, minimum, few, best);
                auto ratio = [&](uint32_t id, size_t distance) {
                    return static_cast<double>(distance) /
                           static_cast<double>(std::max(asked.size(), texts[id].size()));
                };
                std::vector<double> all;
                for (const auto& [id, distance] : expected)
                    all.push_back(ratio(id, distance));
                std::sort(all.begin(), all.end());
                size_t atLeast = 0;
                for (const TFuzzyHit& hit : few) {
                    EXPECT_TRUE(std::count(expected.begin(), expected.end(), std::make_pair(hit.Id, hit.Distance)) ==
                                1);
                    // Hits beyond the limit are allowed but not counted. With ratios 0, 0.1, 0.1,
                    // 0.1, 0.3 and best 3, the bound is 0.1 and four hits are wanted, ties
                    // included. With fewer matches than best, both counts stay 0 and only the
                    // membership check above applies.
                    if (best <= all.size() && ratio(hit.Id, hit.Distance) <= all[best - 1])
                        ++atLeast;
                }
                const size_t wanted =
                    best <= all.size()
                        ? static_cast<size_t>(std::upper_bound(all.begin(), all.end(), all[best - 1]) - all.begin())
                        : 0;
                EXPECT_EQ(atLeast, wanted) << "best " << best << ", minimum " << minimum << ", text " << q;
            }
        }
    }
    EXPECT_GT(found, 500u);  // the corpus holds near-duplicates enough to test the filter
}

TEST(FuzzyIndex, AnEmptyIndexAndAnEmptyTextFindNothing)
{
    std::vector<TFuzzyHit> hits;
    TFuzzyIndex().Search(U"open", 50, hits);
    const std::u32string_view texts[] = {U"open"};
    TFuzzyIndex(texts).Search(U"", 1, hits);
    EXPECT_TRUE(hits.empty());
    // One replacement in four characters is exactly 75 percent, so the minimum itself still counts
    // as a match.
    TFuzzyIndex(texts).Search(U"opem", 75, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Distance, 1u);
}

}  // namespace
}  // namespace quorvale
