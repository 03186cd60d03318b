// How alike two English texts are, for the translation memory: the edit distance of their characters
// (code points, not bytes) against the longer one's length, as a percentage.
//
// A text's access-key markers ("&" before a letter) do not count against it: two texts are also compared
// with their markers removed, and the higher of the two figures holds, so that "Cu&t" finds "&Cut". Texts
// that differ only in their markers score kAccessKeysOnly, never 100, which is kept for the same text.
// Format conversions ("%d", "%1$s") count as the characters they are written with, as any other text: "%s
// files" against "%d files" is one character changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

inline constexpr double kAccessKeysOnly = 99.5;

// The code points of UTF-8 text, appended to `out`. A byte that begins no valid sequence counts as one
// U+FFFD.
void AppendCodePoints(std::u32string& out, std::string_view utf8);
std::u32string CodePoints(std::string_view utf8);

// The largest edit distance at which two texts, the longer `longer` characters long, are still `minimum`
// percent alike: floor((100 - minimum) * longer / 100).
size_t AllowedDistance(size_t longer, int minimum);

// The percentage of a distance between texts whose longer one has `longer` characters; 100 for two empty
// texts.
double SimilarityPercent(size_t distance, size_t longer);

// The Levenshtein distance of texts to one pattern, bit-parallel (Myers' algorithm, 64 characters of the
// pattern a step). A long pattern and a text that share a start or an end are measured between them only,
// which gives the same distance: near-duplicates of long texts cost little.
class TEditDistance {
public:
    explicit TEditDistance(std::u32string_view pattern);
    size_t PatternLength() const { return FLength; }
    size_t Distance(std::u32string_view text) const;

private:
    const uint64_t* Masks(char32_t c) const;

    std::u32string FPattern;
    size_t FLength = 0;
    size_t FBlocks = 0;
    std::vector<uint64_t> FAscii;  // 128 characters x FBlocks masks
    std::vector<char32_t> FOthers;
    std::vector<uint64_t> FOtherMasks;  // per entry of FOthers, FBlocks masks
    std::vector<uint64_t> FNone;
    mutable std::vector<uint64_t> FPositive, FNegative;
};

// The Levenshtein distance of two texts (for tests and single pairs).
size_t EditDistance(std::u32string_view a, std::u32string_view b);

// A text in the two forms the measure looks at: as written, and without its access-key markers.
struct TComparableText {
    std::u32string Raw;
    std::u32string WithoutKeys;  // empty where the text has no marker: then Raw stands for it
    bool HasKeys = false;
    std::u32string_view Plain() const { return HasKeys ? std::u32string_view(WithoutKeys) : std::u32string_view(Raw); }

    static TComparableText Of(std::string_view utf8);
};

// The similarity of two texts by the measure above, in percent; `rawDistance`, where known, is the edit
// distance of the texts as written.
double TextSimilarity(const TComparableText& a, const TComparableText& b,
                      std::optional<size_t> rawDistance = std::nullopt);
double TextSimilarity(std::string_view a, std::string_view b);

}  // namespace quorvale
