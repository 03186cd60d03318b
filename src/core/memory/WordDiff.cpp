// The word-level difference of two texts: the words, their longest common subsequence, and the runs.
#include "core/memory/WordDiff.h"

#include "core/checks/FormatArguments.h"

#include <algorithm>

namespace quorvale {

namespace {

bool IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The words of `before` and `after` between a common start and a common end are compared cell by cell;
// beyond this many cells the middle counts as changed in whole.
constexpr size_t kMostCells = 4'000'000;

struct TStep {
    TDiffKind Kind;
    std::string_view Word;
};

// One piece of the result: kept text, or a change (what was removed and what was added).
struct TPiece {
    bool Change = false;
    std::string Kept, Removed, Added;
};

void AddStep(std::vector<TPiece>& pieces, const TStep& step)
{
    const bool change = step.Kind != TDiffKind::Kept;
    if (pieces.empty() || pieces.back().Change != change)
        pieces.push_back({change, {}, {}, {}});
    TPiece& piece = pieces.back();
    (step.Kind == TDiffKind::Kept      ? piece.Kept
     : step.Kind == TDiffKind::Removed ? piece.Removed
                                       : piece.Added) += step.Word;
}

}  // namespace

std::vector<std::string_view> DiffWords(std::string_view text)
{
    std::vector<std::string_view> words;
    const size_t n = text.size();
    auto marker = [&](size_t k) { return text[k] == '&' && k + 1 < n && IsWordByte(text[k + 1]); };
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        if (IsSpace(text[i])) {
            while (j < n && IsSpace(text[j]))
                ++j;
        } else if (text[i] == '%') {
            j = i + std::max<size_t>(1, FormatConversionLength(text, i));
        } else if (text[i] == '&' && j < n && text[j] == '&') {
            j = i + 2;  // a literal ampersand
        } else if (IsWordByte(text[i]) || marker(i)) {
            j = marker(i) ? i + 2 : i + 1;
            while (j < n) {
                if (IsWordByte(text[j]))
                    ++j;
                else if (marker(j))
                    j += 2;
                else if (text[j] == '\'' && j + 1 < n && IsWordByte(text[j + 1]))
                    ++j;
                else
                    break;
            }
        }
        words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::vector<TDiffRun> WordDifference(std::string_view before, std::string_view after)
{
    const std::vector<std::string_view> a = DiffWords(before), b = DiffWords(after);
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;

    std::vector<TStep> steps;
    for (size_t k = 0; k < head; ++k)
        steps.push_back({TDiffKind::Kept, a[k]});
    const size_t n = a.size() - head - tail, m = b.size() - head - tail;
    if ((n + 1) * (m + 1) <= kMostCells) {
        // lcs[i * (m + 1) + j]: the longest common subsequence of the middles' words from i and from j on.
        std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
        auto at = [&](size_t i, size_t j) -> uint32_t& { return lcs[i * (m + 1) + j]; };
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                steps.push_back({TDiffKind::Kept, a[head + i++]});
                ++j;
            } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
                steps.push_back({TDiffKind::Removed, a[head + i++]});
            } else {
                steps.push_back({TDiffKind::Added, b[head + j++]});
            }
        }
    } else {
        for (size_t k = 0; k < n; ++k)
            steps.push_back({TDiffKind::Removed, a[head + k]});
        for (size_t k = 0; k < m; ++k)
            steps.push_back({TDiffKind::Added, b[head + k]});
    }
    for (size_t k = a.size() - tail; k < a.size(); ++k)
        steps.push_back({TDiffKind::Kept, a[k]});

    std::vector<TPiece> pieces;
    for (const TStep& step : steps)
        AddStep(pieces, step);
    // White space alone between two changes changes with them: "Open the" -> "Close a" reads as one change.
    std::vector<TPiece> joined;
    for (size_t k = 0; k < pieces.size(); ++k) {
        TPiece& piece = pieces[k];
        const bool between = !piece.Change && !joined.empty() && joined.back().Change && k + 1 < pieces.size() &&
                             std::all_of(piece.Kept.begin(), piece.Kept.end(), IsSpace);
        if (between) {
            TPiece& change = joined.back();
            const TPiece& next = pieces[++k];
            change.Removed += piece.Kept + next.Removed;
            change.Added += piece.Kept + next.Added;
            continue;
        }
        joined.push_back(std::move(piece));
    }
    std::vector<TDiffRun> runs;
    for (TPiece& piece : joined) {
        if (!piece.Change) {
            runs.push_back({TDiffKind::Kept, std::move(piece.Kept)});
            continue;
        }
        if (!piece.Removed.empty())
            runs.push_back({TDiffKind::Removed, std::move(piece.Removed)});
        if (!piece.Added.empty())
            runs.push_back({TDiffKind::Added, std::move(piece.Added)});
    }
    return runs;
}

}  // namespace quorvale
