// The application's side of the Win32 window: the program's resources, the design font and DPI, the modal
// boxes and the message loop. Every text handed to Windows here is in the ANSI code page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvale::win32 {

// A GDI object (font, bitmap, ...) with its single owner; deleted when it goes.
struct TGdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept
    {
        if (object != nullptr)
            DeleteObject(object);
    }
};
using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;

// The program's own icon as the bytes of its .ico file (the resource PROGRAMICON); empty when it is
// missing.
std::vector<uint8_t> ProgramIconData();

// The screen's logical DPI (LOGPIXELSY).
int ScreenDpi();

// The DPI of the monitor a window is on, where Windows tells it per window (10 1607 and later, with the
// per-monitor awareness of the manifest); else the screen's.
int WindowDpi(HWND window);

// The outer size of a window of `style` and `exStyle` whose client area is `width` x `height` at `dpi` (the
// frame at that DPI where Windows can tell it, 10 1607 and later).
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, int dpi);

// Whether a font family is installed, with the characters of `charset` where one is given.
bool FontInstalled(const char* family, BYTE charset = DEFAULT_CHARSET);

// The character set of the program's ANSI code page; DEFAULT_CHARSET where the code page has none of its own
// (UTF-8), whose texts may hold any script.
BYTE CodePageCharset();

// A font whose characters are `pixelHeight` pixels high at 96 DPI, scaled to `dpi`; bold when asked. The
// family is `family` where it is installed with the characters of the code page; else the system's message
// font, whose fallbacks (font linking) draw the scripts that it lacks itself. The windows' own font is "MS
// Sans Serif" at 8 points, 11 pixels at 96 DPI, which has no Japanese, Chinese or Korean and, with a UTF-8
// code page, gives way to the message font.
TFont CreateDesignFont(int pixelHeight, int dpi, bool bold = false, const char* family = "MS Sans Serif");
inline constexpr int kDesignFontHeight = 11;

// A modal message box owned by `owner`, titled "Quorvale", with an OK button and `icon` (MB_ICONWARNING,
// MB_ICONERROR), showing `text` (UTF-8). Returns the button pressed.
int ShowMessageBox(HWND owner, const std::string& text, UINT icon);

// For tests: while an answer is set, ShowMessageBox shows nothing and returns what the answer gives for
// the box's owner, text (UTF-8) and type. An empty answer restores the real box.
using TMessageBoxAnswer = std::function<int(HWND owner, const std::string& text, UINT type)>;
void SetMessageBoxAnswer(TMessageBoxAnswer answer);

// A file dialog owned by `owner` for an XLIFF or PO file: a save dialog with `suggested` filled in, or an
// open dialog. True with `path` (UTF-8) set when the user confirmed one.
bool AskExchangeFileName(HWND owner, bool save, const std::string& title, const std::string& suggested,
                         std::string& path);
// For tests: while an answer is set, AskExchangeFileName shows nothing and returns what the answer gives
// (none: cancelled) for a save dialog or an open one.
using TFileDialogAnswer = std::function<std::optional<std::string>(bool save, const std::string& suggested)>;
void SetFileDialogAnswer(TFileDialogAnswer answer);

// A modal question owned by `owner`, titled `title`: `text` (UTF-8) with the buttons `action` and Cancel.
// True for `action`. Under a message box answer (for tests) the answer sees the type MB_OKCANCEL and its
// IDOK means `action`.
bool AskToProceed(HWND owner, const std::string& title, const std::string& text, const std::string& action);

// For tests: while a hook is set, each modal window of the program's own (the About box, the folder
// picker) hands itself to it once it is up, inside its modal loop; the hook answers it as a user would
// (a click, a key, a close), usually by posting. No timer runs and nothing is polled.
using TModalHook = std::function<void(HWND window)>;
void SetModalHook(TModalHook hook);
void CallModalHook(HWND window);

// One message of the main window's loop: first `preTranslate` (the window's own keys), then keyboard
// navigation, access keys and the Escape key through IsDialogMessage, else translated and dispatched.
using TPreTranslate = std::function<bool(const MSG& message)>;
void DispatchLoopMessage(HWND mainWindow, MSG& message, const TPreTranslate& preTranslate = {});

// The message loop of the main window until it is destroyed (DispatchLoopMessage for each message).
// Returns the exit code of WM_QUIT.
int RunMessageLoop(HWND mainWindow, const TPreTranslate& preTranslate = {});

}  // namespace quorvale::win32
