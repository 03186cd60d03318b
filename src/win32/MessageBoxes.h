// The program's message boxes and its question before an action, with a seam for tests that answers them
// instead of the user. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace quorvale::win32 {

// A modal message box owned by `owner`, titled "Quorvale", with an OK button and `icon` (MB_ICONWARNING,
// MB_ICONERROR), showing `text` (UTF-8). Returns the button pressed.
int ShowMessageBox(HWND owner, const std::string& text, UINT icon);

// A modal question owned by `owner`, titled `title`: `text` (UTF-8) with the buttons `action` and Cancel,
// Enter pressing `action` where `actionIsDefault`, else Cancel. True for `action`. Under a message box answer
// (for tests) the answer sees the type MB_OKCANCEL, with MB_DEFBUTTON2 where Cancel is the default, and its
// IDOK means `action`.
bool AskToProceed(HWND owner, const std::string& title, const std::string& text, const std::string& action,
                  bool actionIsDefault);

// For tests: while an answer is set, ShowMessageBox shows nothing and returns what the answer gives for
// the box's owner, text (UTF-8) and type. An empty answer restores the real box.
using TMessageBoxAnswer = std::function<int(HWND owner, const std::string& text, UINT type)>;
void SetMessageBoxAnswer(TMessageBoxAnswer answer);

}  // namespace quorvale::win32
