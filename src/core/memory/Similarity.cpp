// The similarity of two texts: their edit distance in characters, bit-parallel.
#include "core/memory/Similarity.h"

#include "core/checks/Accelerators.h"
#include "core/text/Unicode.h"

#include <algorithm>

namespace quorvale {

// Measures how alike two texts are, as a percentage taken from their edit distance in code points.
// UTF-8 is decoded first; a TEditDistance then turns one text into bit masks once, and its
// Distance can run many other texts against them. TextSimilarity relates the distance to the
// longer text and gives texts with accelerator markers a second comparison without them. Distance
// overwrites the object's FPositive and FNegative, so two threads must not measure with one object
// at the same time.
void AppendCodePoints(std::u32string& out, std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t length = TakeUtf8Character(utf8, i, c);
        out += length == 0 ? kReplacementCharacter : c;
        // A length of 0 still advances one byte, so malformed input cannot stall the loop.
        i += length == 0 ? 1 : length;
    }
}

std::u32string CodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    AppendCodePoints(out, utf8);
    return out;
}

// Rounds down, so the result still meets the minimum: for 15 characters at 70 percent, 30 * 15 /
// 100 gives 4, which is 73.3 percent alike, while 5 would be 66.7.
size_t AllowedDistance(size_t longer, int minimum)
{
    const auto percent = static_cast<size_t>(100 - std::clamp(minimum, 0, 100));
    return percent * longer / 100;
}

double SimilarityPercent(size_t distance, size_t longer)
{
    if (longer == 0)
        return 100.0;
    // Capping the distance keeps the unsigned subtraction from wrapping.
    return 100.0 * static_cast<double>(longer - std::min(distance, longer)) / static_cast<double>(longer);
}

TEditDistance::TEditDistance(std::u32string_view pattern) : FPattern(pattern), FLength(pattern.size())
{
    FBlocks = (FLength + 63) / 64;
    FAscii.assign(128 * FBlocks, 0);
    FNone.assign(FBlocks, 0);
    FPositive.resize(FBlocks);
    FNegative.resize(FBlocks);
    for (const char32_t c : pattern)
        if (c >= 128)
            FOthers.push_back(c);
    // Sorted and without duplicates, so that a binary search yields the character's row in
    // FOtherMasks, here and in Masks.
    std::sort(FOthers.begin(), FOthers.end());
    FOthers.erase(std::unique(FOthers.begin(), FOthers.end()), FOthers.end());
    FOtherMasks.assign(FOthers.size() * FBlocks, 0);
    for (size_t i = 0; i < FLength; ++i) {
        const char32_t c = pattern[i];
        uint64_t* masks;
        if (c < 128) {
            masks = &FAscii[c * FBlocks];
        } else {
            const size_t at =
                static_cast<size_t>(std::lower_bound(FOthers.begin(), FOthers.end(), c) - FOthers.begin());
            masks = &FOtherMasks[at * FBlocks];
        }
        // Position 70 of the pattern, for example, becomes bit 6 of block 1.
        masks[i / 64] |= uint64_t{1} << (i % 64);
    }
}

const uint64_t* TEditDistance::Masks(char32_t c) const
{
    if (c < 128)
        return &FAscii[c * FBlocks];
    const auto found = std::lower_bound(FOthers.begin(), FOthers.end(), c);
    if (found == FOthers.end() || *found != c)
        return FNone.data();
    return &FOtherMasks[static_cast<size_t>(found - FOthers.begin()) * FBlocks];
}

size_t TEditDistance::Distance(std::u32string_view text) const
{
    if (FLength == 0)
        return text.size();
    if (FBlocks > 1) {
        const size_t shorter = std::min(FLength, text.size());
        size_t head = 0, tail = 0;
        while (head < shorter && FPattern[head] == text[head])
            ++head;
        // Stopping at shorter - head keeps the common tail from overlapping the common head.
        while (tail < shorter - head && FPattern[FLength - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        // Common ends do not change the distance, and dropping 64 characters saves at least one
        // block. The recursion goes one level deep, as the remaining middles share no further head
        // or tail.
        if (head + tail >= 64)
            return TEditDistance(std::u32string_view(FPattern).substr(head, FLength - head - tail))
                .Distance(text.substr(head, text.size() - head - tail));
    }
    // Myers' blocks: each column of the distance matrix as vertical deltas, +1 (FPositive) and -1
    // (FNegative), a bit per row; the horizontal delta leaving a block's last row enters the next block.
    std::fill(FPositive.begin(), FPositive.end(), ~uint64_t{0});
    std::fill(FNegative.begin(), FNegative.end(), 0);
    // The pattern's last row within its last block: bit 5 for 70 characters. The score follows
    // that row, starting from the distance to an empty text.
    const uint64_t last = uint64_t{1} << ((FLength - 1) % 64);
    size_t score = FLength;
    for (const char32_t c : text) {
        const uint64_t* masks = Masks(c);
        int carry = 1;  // the first row grows by one at every column
        for (size_t b = 0; b < FBlocks; ++b) {
            uint64_t eq = masks[b];
            const uint64_t pv = FPositive[b];
            const uint64_t mv = FNegative[b];
            const uint64_t xv = eq | mv;
            if (carry < 0)
                eq |= 1;
            // The addition carries a match down through a run of +1 deltas.
            const uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            uint64_t ph = mv | ~(xh | pv);
            uint64_t mh = pv & xh;
            const uint64_t high = b + 1 == FBlocks ? last : uint64_t{1} << 63;
            // Must be read before the shifts below, which move this row's bit away.
            const int out = (ph & high) != 0 ? 1 : (mh & high) != 0 ? -1 : 0;
            ph <<= 1;
            mh <<= 1;
            if (carry < 0)
                mh |= 1;
            else if (carry > 0)
                ph |= 1;
            FPositive[b] = mh | ~(xv | ph);
            FNegative[b] = ph & xv;
            carry = out;
        }
        score = static_cast<size_t>(static_cast<long long>(score) + carry);
    }
    return score;
}

size_t EditDistance(std::u32string_view a, std::u32string_view b) { return TEditDistance(a).Distance(b); }

TComparableText TComparableText::Of(std::string_view utf8)
{
    TComparableText text;
    text.Raw = CodePoints(utf8);
    if (utf8.find('&') != std::string_view::npos) {
        const std::string plain = RemoveAcceleratorMarkers(utf8);
        // An ampersand alone is not enough: the flag is set only if removal changed the size.
        if (plain.size() != utf8.size()) {
            text.HasKeys = true;
            text.WithoutKeys = CodePoints(plain);
        }
    }
    return text;
}

// A given rawDistance must be the one between the two Raw texts; it replaces that measurement
// only.
double TextSimilarity(const TComparableText& a, const TComparableText& b, std::optional<size_t> rawDistance)
{
    if (a.Raw == b.Raw)
        return 100.0;
    double similarity = SimilarityPercent(rawDistance ? *rawDistance : EditDistance(a.Raw, b.Raw),
                                          std::max(a.Raw.size(), b.Raw.size()));
    if (a.HasKeys || b.HasKeys) {
        const std::u32string_view x = a.Plain(), y = b.Plain();
        const double plain = SimilarityPercent(EditDistance(x, y), std::max(x.size(), y.size()));
        // Likeness found only without the markers is capped at kAccessKeysOnly, and never lowers
        // the raw result.
        similarity = std::max(similarity, std::min(plain, kAccessKeysOnly));
    }
    return similarity;
}

double TextSimilarity(std::string_view a, std::string_view b)
{
    return TextSimilarity(TComparableText::Of(a), TComparableText::Of(b));
}

}  // namespace quorvale
