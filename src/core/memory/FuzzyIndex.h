// The index that finds similar texts without measuring every one: for a text asked for and a minimum
// similarity, every indexed text at or above it (by the character measure of Similarity.h, on the texts as
// given), each with its edit distance.
//
// It rests on two facts about texts within edit distance k of each other, the longer L characters long:
// their lengths differ by at most k, and they share at least L - 1 - 2k of their pairs of adjacent
// characters (an edit touches at most two pairs). The texts are ordered by length, and each pair of
// characters lists the texts that hold it, in that order, so that only texts of a length in reach are
// looked at. The pairs of the asked text are taken rarest first; once the pairs left cannot reach the
// least number a text must share, no text that has not yet turned up can qualify; the texts that did are
// counted on through the remaining pairs, dropping out once they cannot reach it, and those left are
// measured. Lengths where that number is 0 or less (short texts at low minimums) are measured whole.
// Where only the best few are wanted, the candidates sharing the most are measured first, and what they
// reach raises the bar for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvale {

struct TFuzzyHit {
    uint32_t Id = 0;  // the text's position in what the index was built from
    size_t Distance = 0;
    size_t Length = 0;  // the text's length
};

class TFuzzyIndex {
public:
    TFuzzyIndex() = default;
    // The texts one after the other in `characters`, text i ending at ends[i]; the index keeps them.
    TFuzzyIndex(std::u32string characters, std::span<const size_t> ends);
    explicit TFuzzyIndex(std::span<const std::u32string_view> texts);

    size_t Size() const { return FIds.size(); }
    // Texts that are never hits, by id.
    using TExclude = std::function<bool(uint32_t id)>;

    // Appends to `hits` every text at least `minimum` percent alike to `text`, in no particular order, except
    // those that `exclude` names. With `best` above 0, only the `best` most alike are sure to be among them
    // (and every one as alike as the last of those): the others may be left out, which saves measuring them.
    void Search(std::u32string_view text, int minimum, std::vector<TFuzzyHit>& hits, size_t best = 0,
                const TExclude& exclude = {}) const;
    // The bytes that the index holds.
    size_t StorageBytes() const;

private:
    uint32_t GramId(char32_t a, char32_t b) const;  // kNoGram where no text holds the pair
    std::u32string_view Text(uint32_t rank) const { return {FCharacters.data() + FStarts[rank], FLengths[rank]}; }

    static constexpr uint32_t kAsciiGrams = 128 * 128;
    static constexpr uint32_t kNoGram = UINT32_MAX;

    // By rank (the texts in ascending order of length): the length, the id, the start in FCharacters.
    std::vector<uint32_t> FLengths;
    std::vector<uint32_t> FIds;
    std::vector<size_t> FStarts;
    std::u32string FCharacters;  // the texts in the order of their ids
    // Per pair of characters, a range of FRanks and FCounts: the texts that hold it by rank, and how often
    // each holds it (at most 255 counted).
    std::vector<uint32_t> FPostingStarts;
    std::vector<uint32_t> FRanks;
    std::vector<uint8_t> FCounts;
    std::unordered_map<uint64_t, uint32_t> FOtherGrams;  // pairs beyond ASCII
};

}  // namespace quorvale
