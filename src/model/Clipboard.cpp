/*
 * Joins the lines at given rows of a page into one text, leaving out rows that are outside the
 * page.
 */
#include "model/Clipboard.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvale::model {

bool AnyLine(const std::vector<int>& rows, size_t count)
{
    return std::any_of(rows.begin(), rows.end(),
                       [count](int row) { return row >= 0 && static_cast<size_t>(row) < count; });
}

std::string JoinLines(const std::vector<std::string>& lines, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // unique drops only equal neighbours, so the sort must come first: 3, 1, 3 becomes 1, 3.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::string text;
    bool first = true;
    for (const int row : rows) {
        // A line that copies as nothing (a note of the Outdated Items page) is left out.
        if (row < 0 || static_cast<size_t>(row) >= lines.size() || lines[static_cast<size_t>(row)].empty())
            continue;
        // The break goes before each line after the first one taken, so skipped rows leave no
        // stray break at either end.
        if (!first)
            text += '\n';
        text += lines[static_cast<size_t>(row)];
        first = false;
    }
    return text;
}

std::string JoinAllLines(const std::vector<std::string>& lines)
{
    std::vector<int> rows(lines.size());
    std::iota(rows.begin(), rows.end(), 0);
    return JoinLines(lines, std::move(rows));
}

}  // namespace quorvale::model
