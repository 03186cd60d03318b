// The windows' fonts: the design font at a DPI, in a family that draws the ANSI code page's script.
#pragma once

#include "win32/GdiObjects.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quorvale::win32 {

// The width in pixels of the widest of `texts` (ANSI) in the font of `control`.
int WidestText(HWND control, const std::vector<std::string>& texts);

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

}  // namespace quorvale::win32
