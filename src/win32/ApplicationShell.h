// The application's own resources as the Win32 window uses them.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvale::win32 {

// The program's own icon as the bytes of its .ico file (the resource PROGRAMICON); empty when it is
// missing.
std::vector<uint8_t> ProgramIconData();

}  // namespace quorvale::win32
