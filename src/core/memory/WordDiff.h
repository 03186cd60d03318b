// The difference of two texts word by word, for a person to read: what an outdated entry's English lost
// and gained, or where a suggestion's English differs from the text asked for. Texts are UTF-8.
//
// A word is a run of letters and digits (every byte beyond ASCII counts as a letter, so no character is
// cut), with an access-key marker ("&F") and an apostrophe between letters ("don't") inside it; a format
// conversion ("%d", "%1$s", "%%") is one word; a run of white space is one; any other character is one on
// its own. The fewest words kept are changed (a longest common subsequence of words), and a change reads
// as one piece: the space between two changed words changes with them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class TDiffKind : uint8_t { Kept, Removed, Added };

struct TDiffRun {
    TDiffKind Kind = TDiffKind::Kept;
    std::string Text;
    bool operator==(const TDiffRun&) const = default;
};

// The runs that turn `before` into `after`: the kept and removed runs spell `before`, the kept and added
// runs spell `after`. Within a change the removed run comes first. Adjacent runs differ in kind.
std::vector<TDiffRun> WordDifference(std::string_view before, std::string_view after);

// The words of a text as the difference reads them.
std::vector<std::string_view> DiffWords(std::string_view text);

}  // namespace quorvale
