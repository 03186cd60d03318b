/*
 * Finds the DPI and the frame size through user32 functions looked up by name at run time, so the
 * program also starts where they do not exist. Each lookup runs once and is kept in a function's
 * static; a null result leads to the older call.
 */
#include "win32/Dpi.h"

namespace quorvale::win32 {

namespace {

// A function of user32 that older Windows lacks, or none.
template <class Function>
Function User32Function(const char* name)
{
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

}  // namespace

int ScreenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr)
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    return ScreenDpi();
}

SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, int dpi)
{
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<TAdjustForDpi>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The frame grows outwards from 0, 0, so its left and top are negative or zero. With borders
    // of 8 and a top of 31, a 200 x 100 client gives -8, -31, 208, 108, hence 216 x 139.
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace quorvale::win32
