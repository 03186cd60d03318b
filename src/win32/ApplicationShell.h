// The application's own resources as the Win32 window uses them, and its output without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::win32 {

// The program's own icon as the bytes of its .ico file (the resource PROGRAMICON); empty when it is
// missing.
std::vector<uint8_t> ProgramIconData();

// Prints the text of --help or --version (ProgramOptions.h) and gives the exit status: on the standard
// output where one was handed over (a file, a pipe), else on the console of the program that started this
// one, else (started from the desktop, with neither) in a message box. 2 where the output cannot be written.
int PrintOptionText(const std::string& text);

}  // namespace quorvale::win32
