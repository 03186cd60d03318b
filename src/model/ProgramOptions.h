// The window program's own command line: `quorvale [DIR|FILE]`, and the two options that, as quorvale-cli's
// do, print a text and end the program without opening the window (so that they need no display). No GUI
// library here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvale::model {

// The text that the program prints for its arguments (those after its name) and ends with exit status 0:
// its help for a first argument "--help" or "-h", its name and version for "--version". None where the
// arguments open the window (every other first argument names a directory or a file).
std::optional<std::string> ProgramOptionText(const std::vector<std::string>& arguments);

}  // namespace quorvale::model
