// Texts between the window model (UTF-8) and the Win32 controls, which take 8-bit text in the program's
// ANSI code page.
#pragma once

#include <windows.h>

#include <string>

namespace quorvale::win32 {

// UTF-8 as the program's code page; characters the code page lacks become look-alikes or "?".
std::string Utf8ToAnsi(const std::string& utf8);

// UTF-8 as UTF-16, for the wide functions, which carry every script whatever the code page is.
std::wstring Utf8ToWide(const std::string& utf8);
// UTF-16 (a zero-terminated text of a wide function) as UTF-8.
std::string WideToUtf8(const wchar_t* wide);

// Text of the program's code page as UTF-8, and as UTF-16.
std::string AnsiToUtf8(const std::string& ansi);
std::wstring AnsiToWide(const std::string& ansi);

// The whole text of a window or control, as it holds it (ANSI).
std::string WindowTextA(HWND window);
// The whole text of a window or control as UTF-8, through its Unicode text (every letter of a Unicode
// control kept).
std::string WindowTextUtf8(HWND window);

}  // namespace quorvale::win32
