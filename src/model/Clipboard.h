// What Copy on a page's menu puts on the clipboard: lines of the page, top to bottom, one per line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvale::model {

// Whether any of `rows` is a line of a page of `count` lines.
bool AnyLine(const std::vector<int>& rows, size_t count);

// The lines at `rows`, top to bottom, each row once, one per line (a single line without a line break). A
// row past the lines and a line that copies as nothing (empty) are left out.
std::string JoinLines(const std::vector<std::string>& lines, std::vector<int> rows);

// Every line, one per line, as JoinLines joins them.
std::string JoinAllLines(const std::vector<std::string>& lines);

}  // namespace quorvale::model
