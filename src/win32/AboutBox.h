// The About box on Win32: the program's icon, its name in large bold type, a version line, a copyright line
// and an OK button, in a small fixed dialog centred on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace quorvale::win32 {

// The controls of the box, by their identifiers.
inline constexpr int kInfoIconImage = 101;
inline constexpr int kInfoProgramLabel = 102;
inline constexpr int kInfoVersionLabel = 103;
inline constexpr int kInfoCopyrightLabel = 104;
inline constexpr int kInfoBevel = 105;
inline constexpr int kInfoOKButton = IDOK;

// Shows the box modally, owned by `owner`, and returns when it is closed (OK, Enter, Escape or the close
// box alike): `caption` as its caption, the three texts in its labels, and the image of `icon` (the bytes
// of an .ico file) that fits 32 pixels on this screen. A copyright text with a carriage return gets a
// label 8 pixels higher up and 16 pixels taller. Texts in the ANSI code page.
void ShowInfoForm(HWND owner, const std::string& caption, const std::string& program, const std::string& version,
                  const std::string& copyright, std::span<const uint8_t> icon);

}  // namespace quorvale::win32
