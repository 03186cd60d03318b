// The index of pairs of adjacent characters, and the search through it.
#include "core/memory/FuzzyIndex.h"

#include "core/memory/Similarity.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace quorvale {

namespace {

uint64_t PairKey(char32_t a, char32_t b) { return static_cast<uint64_t>(a) << 32 | b; }

// The scratch of one search, kept per thread: the pairs each text shares so far, and the texts touched.
struct TSearchScratch {
    std::vector<uint32_t> Shared;
    struct TCandidate {
        uint32_t Rank;
        uint32_t Slot;  // its length's place in the tables of the search
    };
    std::vector<TCandidate> Alive;
    std::vector<uint32_t> Grams;
    std::vector<long long> Allowed, Needed;
    std::vector<uint8_t> Whole;
};

TSearchScratch& Scratch(size_t texts)
{
    thread_local TSearchScratch scratch;
    if (scratch.Shared.size() < texts)
        scratch.Shared.resize(texts, 0);
    return scratch;
}

// The least number of pairs that a text of `length` characters must share with one of `asked` characters
// to be `minimum` percent alike; 0 or less where the pairs say nothing.
long long LeastShared(size_t asked, size_t length, int minimum)
{
    const size_t longer = std::max(asked, length);
    return static_cast<long long>(longer) - 1 - 2 * static_cast<long long>(AllowedDistance(longer, minimum));
}

}  // namespace

TFuzzyIndex::TFuzzyIndex(std::span<const std::u32string_view> texts)
    : TFuzzyIndex(
          [&] {
              std::u32string characters;
              for (const auto& text : texts)
                  characters += text;
              return characters;
          }(),
          [&] {
              std::vector<size_t> ends;
              size_t end = 0;
              for (const auto& text : texts)
                  ends.push_back(end += text.size());
              return ends;
          }())
{}

TFuzzyIndex::TFuzzyIndex(std::u32string characters, std::span<const size_t> ends) : FCharacters(std::move(characters))
{
    // The texts by rank: in ascending order of length (a counting sort, which keeps the order of equal ones).
    const size_t count = ends.size();
    auto start = [&](size_t id) { return id == 0 ? size_t{0} : ends[id - 1]; };
    auto length = [&](size_t id) { return ends[id] - start(id); };
    size_t longest = 0;
    for (size_t id = 0; id < count; ++id)
        longest = std::max(longest, length(id));
    std::vector<uint32_t> firstOfLength(longest + 2, 0);
    for (size_t id = 0; id < count; ++id)
        ++firstOfLength[length(id) + 1];
    std::partial_sum(firstOfLength.begin(), firstOfLength.end(), firstOfLength.begin());
    FIds.resize(count);
    for (uint32_t id = 0; id < count; ++id)
        FIds[firstOfLength[length(id)]++] = id;
    FLengths.reserve(count);
    FStarts.reserve(count);
    for (const uint32_t id : FIds) {
        FLengths.push_back(static_cast<uint32_t>(length(id)));
        FStarts.push_back(start(id));
    }
    const size_t total = FCharacters.size();

    // Each text's distinct pairs with their counts, in rank order (a pair met again in the same text counts
    // up where it was first put); then the lists of each pair, filled in that order so that every list is
    // sorted by rank, and so by length.
    std::vector<uint32_t> gramOf;
    std::vector<uint8_t> countOf;
    gramOf.reserve(total);
    countOf.reserve(total);
    std::vector<uint32_t> gramStart(count + 1, 0);
    std::vector<uint32_t> lastRank(kAsciiGrams, UINT32_MAX);  // per pair, the last text that held it
    std::vector<uint32_t> lastAt(kAsciiGrams, 0);             // and where in gramOf
    uint32_t nextId = kAsciiGrams;
    for (uint32_t rank = 0; rank < count; ++rank) {
        const std::u32string_view text = Text(rank);
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const char32_t a = text[i], b = text[i + 1];
            uint32_t id;
            if (a < 128 && b < 128) {
                id = a * 128 + b;
            } else {
                const auto [at, added] = FOtherGrams.try_emplace(PairKey(a, b), nextId);
                if (added) {
                    ++nextId;
                    lastRank.push_back(UINT32_MAX);
                    lastAt.push_back(0);
                }
                id = at->second;
            }
            if (lastRank[id] == rank) {
                uint8_t& held = countOf[lastAt[id]];
                held = static_cast<uint8_t>(std::min(held + 1, 255));
                continue;
            }
            lastRank[id] = rank;
            lastAt[id] = static_cast<uint32_t>(gramOf.size());
            gramOf.push_back(id);
            countOf.push_back(1);
        }
        gramStart[rank + 1] = static_cast<uint32_t>(gramOf.size());
    }
    FPostingStarts.assign(static_cast<size_t>(nextId) + 1, 0);
    for (const uint32_t gram : gramOf)
        ++FPostingStarts[gram + 1];
    std::partial_sum(FPostingStarts.begin(), FPostingStarts.end(), FPostingStarts.begin());
    FRanks.resize(gramOf.size());
    FCounts.resize(gramOf.size());
    std::vector<uint32_t>& fill = lastAt;  // reused: the next place in each pair's list
    std::copy(FPostingStarts.begin(), FPostingStarts.end() - 1, fill.begin());
    for (uint32_t rank = 0; rank < count; ++rank)
        for (uint32_t k = gramStart[rank]; k < gramStart[rank + 1]; ++k) {
            const uint32_t at = fill[gramOf[k]]++;
            FRanks[at] = rank;
            FCounts[at] = countOf[k];
        }
}

uint32_t TFuzzyIndex::GramId(char32_t a, char32_t b) const
{
    if (a < 128 && b < 128)
        return a * 128 + b;
    const auto found = FOtherGrams.find(PairKey(a, b));
    return found == FOtherGrams.end() ? kNoGram : found->second;
}

void TFuzzyIndex::Search(std::u32string_view text, int minimum, std::vector<TFuzzyHit>& hits, size_t best,
                         const TExclude& exclude) const
{
    const size_t asked = text.size();
    if (asked == 0 || FIds.empty())
        return;
    minimum = std::clamp(minimum, 1, 100);
    // The lengths in reach: shorter by at most the distance allowed at the asked length, longer up to
    // where the allowed distance no longer covers the difference (length * minimum <= 100 * asked).
    const size_t shortest = asked - AllowedDistance(asked, minimum);
    const size_t longest = std::min<size_t>(asked * 100 / static_cast<size_t>(minimum), FLengths.back());
    if (shortest > longest)
        return;
    const auto first =
        static_cast<uint32_t>(std::lower_bound(FLengths.begin(), FLengths.end(), shortest) - FLengths.begin());
    const auto end =
        static_cast<uint32_t>(std::upper_bound(FLengths.begin(), FLengths.end(), longest) - FLengths.begin());
    if (first >= end)
        return;

    // Per length in reach, the distance allowed and the least share of pairs.
    TSearchScratch& scratch = Scratch(FIds.size());
    std::vector<long long>& allowed = scratch.Allowed;
    std::vector<long long>& needed = scratch.Needed;
    allowed.resize(longest - shortest + 1);
    needed.resize(longest - shortest + 1);
    for (size_t length = shortest; length <= longest; ++length) {
        allowed[length - shortest] = static_cast<long long>(AllowedDistance(std::max(asked, length), minimum));
        needed[length - shortest] = LeastShared(asked, length, minimum);
    }
    auto slot = [&](uint32_t rank) { return static_cast<uint32_t>(FLengths[rank] - shortest); };
    std::vector<uint8_t>& whole = scratch.Whole;  // per length: measured whole, below
    whole.assign(longest - shortest + 1, 0);

    const TEditDistance measure(text);
    const size_t found = hits.size();
    auto verify = [&](uint32_t rank) {
        if (exclude && exclude(FIds[rank]))
            return;
        const size_t distance = measure.Distance(Text(rank));
        if (static_cast<long long>(distance) <= allowed[slot(rank)])
            hits.push_back({FIds[rank], distance, FLengths[rank]});
    };

    // Lengths where sharing pairs proves nothing are measured whole; the least share of the rest bounds
    // the search below.
    long long least = LLONG_MAX;
    for (uint32_t rank = first; rank < end;) {
        const uint32_t length = FLengths[rank];
        const auto next = static_cast<uint32_t>(
            std::upper_bound(FLengths.begin() + rank, FLengths.begin() + end, length) - FLengths.begin());
        if (needed[length - shortest] <= 0) {
            whole[length - shortest] = 1;
            for (uint32_t r = rank; r < next; ++r)
                verify(r);
        } else {
            least = std::min(least, needed[length - shortest]);
        }
        rank = next;
    }
    if (least == LLONG_MAX)
        return;

    // The asked text's distinct pairs with their counts, each with the part of its list in reach, rarest
    // first.
    struct TGram {
        uint32_t Begin, End;
        uint32_t Count;
    };
    std::vector<uint32_t>& ids = scratch.Grams;
    ids.clear();
    for (size_t i = 0; i + 1 < asked; ++i) {
        const uint32_t id = GramId(text[i], text[i + 1]);
        if (id != kNoGram && id + 1 < FPostingStarts.size())
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    std::vector<TGram> grams;
    long long remaining = 0;
    const uint32_t* list = FRanks.data();
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j < ids.size() && ids[j] == ids[i])
            ++j;
        const uint32_t lo = FPostingStarts[ids[i]], hi = FPostingStarts[ids[i] + 1];
        const auto begin = static_cast<uint32_t>(std::lower_bound(list + lo, list + hi, first) - list);
        const auto stop = static_cast<uint32_t>(std::lower_bound(list + begin, list + hi, end) - list);
        if (begin < stop) {
            grams.push_back({begin, stop, static_cast<uint32_t>(j - i)});
            remaining += static_cast<long long>(j - i);
        }
        i = j;
    }
    std::sort(grams.begin(), grams.end(),
              [](const TGram& a, const TGram& b) { return a.End - a.Begin < b.End - b.Begin; });

    std::vector<uint32_t>& shared = scratch.Shared;
    std::vector<TSearchScratch::TCandidate>& alive = scratch.Alive;
    alive.clear();
    // A count of 255 stands for that many or more: the asked text's count bounds it then.
    auto share = [&](size_t k, uint32_t count) {
        return FCounts[k] == 255 ? count : std::min<uint32_t>(count, FCounts[k]);
    };
    // Every text that the rarest pairs meet is a candidate, until the pairs left could not bring a text not
    // met yet to the least share.
    size_t g = 0;
    for (; g < grams.size() && remaining >= least; ++g) {
        const TGram& gram = grams[g];
        for (uint32_t k = gram.Begin; k < gram.End; ++k) {
            const uint32_t rank = list[k];
            if (shared[rank] == 0)
                alive.push_back({rank, slot(rank)});
            shared[rank] += share(k, gram.Count);
        }
        remaining -= gram.Count;
    }
    // Drops the candidates that can no longer reach their least share (and those measured whole).
    auto prune = [&] {
        size_t kept = 0;
        for (const auto& candidate : alive) {
            const long long want = needed[candidate.Slot];
            if (want > 0 && static_cast<long long>(shared[candidate.Rank]) + remaining >= want)
                alive[kept++] = candidate;
            else
                shared[candidate.Rank] = 0;
        }
        alive.resize(kept);
    };
    prune();

    // Where only the best few are wanted, the candidates that share the most are measured first, and the
    // distance that the last of the best few reached becomes the bar for the rest.
    if (best > 0 && !alive.empty()) {
        const size_t early = std::min(alive.size(), std::max<size_t>(16, 4 * best));
        std::partial_sort(alive.begin(), alive.begin() + static_cast<std::ptrdiff_t>(early), alive.end(),
                          [&](const auto& a, const auto& b) { return shared[a.Rank] > shared[b.Rank]; });
        for (size_t k = 0; k < early; ++k) {
            verify(alive[k].Rank);
            shared[alive[k].Rank] = 0;
        }
        alive.erase(alive.begin(), alive.begin() + static_cast<std::ptrdiff_t>(early));
        if (hits.size() - found >= best) {
            // The bar: the distance of the last of the best few against its longer length.
            std::vector<std::pair<size_t, size_t>> reached;  // (distance, longer length)
            for (size_t k = found; k < hits.size(); ++k)
                reached.emplace_back(hits[k].Distance, std::max(asked, hits[k].Length));
            std::nth_element(reached.begin(), reached.begin() + static_cast<std::ptrdiff_t>(best - 1), reached.end(),
                             [](const auto& a, const auto& b) { return a.first * b.second < b.first * a.second; });
            const auto [distance, longer] = reached[best - 1];
            for (size_t length = shortest; length <= longest; ++length) {
                if (whole[length - shortest] != 0)
                    continue;
                const size_t other = std::max(asked, length);
                allowed[length - shortest] =
                    std::min(allowed[length - shortest], static_cast<long long>(other * distance / longer));
                needed[length - shortest] = static_cast<long long>(other) - 1 - 2 * allowed[length - shortest];
            }
            prune();
        }
    }

    // Then the candidates alone: each further pair adds to those that hold it. A list much longer than the
    // candidates is searched for them rather than read through; the candidates that can no longer reach
    // their least share are dropped now and then, as often as the work since the last time repays it.
    size_t work = 0;
    for (; g < grams.size() && !alive.empty(); ++g) {
        if (work >= alive.size()) {
            prune();
            work = 0;
            if (alive.empty())
                break;
        }
        const TGram& gram = grams[g];
        if (alive.size() * 16 < gram.End - gram.Begin) {
            for (const auto& candidate : alive) {
                const uint32_t* at = std::lower_bound(list + gram.Begin, list + gram.End, candidate.Rank);
                if (at != list + gram.End && *at == candidate.Rank)
                    shared[candidate.Rank] += share(static_cast<size_t>(at - list), gram.Count);
            }
            work += alive.size() * 4;
        } else {
            for (uint32_t k = gram.Begin; k < gram.End; ++k)
                if (shared[list[k]] != 0)
                    shared[list[k]] += share(k, gram.Count);
            work += gram.End - gram.Begin;
        }
        remaining -= gram.Count;
    }
    prune();
    for (const auto& candidate : alive) {
        shared[candidate.Rank] = 0;
        verify(candidate.Rank);
    }
}

size_t TFuzzyIndex::StorageBytes() const
{
    return FLengths.capacity() * 4 + FIds.capacity() * 4 + FStarts.capacity() * sizeof(size_t) +
           FCharacters.capacity() * 4 + FPostingStarts.capacity() * 4 + FRanks.capacity() * 4 + FCounts.capacity() +
           FOtherGrams.size() * 32;
}

}  // namespace quorvale
