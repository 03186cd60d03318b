// The ignore file that lint --write-ignore writes: the ignore lines of every finding, in a file of its own.
#pragma once

#include <string>
#include <vector>

namespace quorvale::cli {

// Writes the ignore lines, each once and sorted, to `path` and nowhere else; false when that fails.
bool WriteIgnoreFile(const std::string& path, std::vector<std::string> lines);

}  // namespace quorvale::cli
