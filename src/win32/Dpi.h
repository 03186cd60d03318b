// The DPI of the screen and of a window's monitor, and a window's frame at a DPI.
#pragma once

#include <windows.h>

namespace quorvale::win32 {

// The screen's logical DPI (LOGPIXELSY).
int ScreenDpi();

// The DPI of the monitor a window is on, where Windows tells it per window (10 1607 and later, with the
// per-monitor awareness of the manifest); else the screen's.
int WindowDpi(HWND window);

// The outer size of a window of `style` and `exStyle` whose client area is `width` x `height` at `dpi` (the
// frame at that DPI where Windows can tell it, 10 1607 and later).
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, int dpi);

}  // namespace quorvale::win32
