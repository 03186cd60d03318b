// The message loop of the main window, and the hook through which tests answer the program's modal
// windows inside their own loops.
#pragma once

#include <windows.h>

#include <functional>

namespace quorvale::win32 {

// One message of the main window's loop: first `preTranslate` (the window's own keys), then keyboard
// navigation, access keys and the Escape key through IsDialogMessage, else translated and dispatched.
// Messages are taken as Unicode: a character typed into the edit pane's Unicode fields keeps its letter
// whatever the ANSI code page is (the system converts them for the window's ANSI controls).
using TPreTranslate = std::function<bool(const MSG& message)>;
void DispatchLoopMessage(HWND mainWindow, MSG& message, const TPreTranslate& preTranslate = {});

// The message loop of the main window until it is destroyed (DispatchLoopMessage for each message).
// Returns the exit code of WM_QUIT.
int RunMessageLoop(HWND mainWindow, const TPreTranslate& preTranslate = {});

// For tests: while a hook is set, each modal window of the program's own (the About box, the folder
// picker) hands itself to it once it is up, inside its modal loop; the hook answers it as a user would
// (a click, a key, a close), usually by posting. No timer runs and nothing is polled.
using TModalHook = std::function<void(HWND window)>;
void SetModalHook(TModalHook hook);
void CallModalHook(HWND window);

}  // namespace quorvale::win32
