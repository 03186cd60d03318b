// The windows' fonts: the design font at a DPI, in a family that draws the ANSI code page's script, and a
// fallback for the letters of texts that it lacks.
#pragma once

#include "win32/GdiObjects.h"

#include <windows.h>

#include <bitset>
#include <string>
#include <vector>

namespace quorvale::win32 {

// The width in pixels of the widest of `texts` (ANSI) in the font of `control`, and of one text in the font
// selected into `context`.
int WidestText(HWND control, const std::vector<std::string>& texts);
int TextWidth(HDC context, const std::string& ansi);

// Whether a font family is installed, with the characters of `charset` where one is given.
bool FontInstalled(const char* family, BYTE charset = DEFAULT_CHARSET);

// The character set of the program's ANSI code page; DEFAULT_CHARSET where the code page has none of its own
// (UTF-8), whose texts may hold any script.
BYTE CodePageCharset();

// What a font is to show: texts of any kind, or only the program's own name and texts in plain ASCII.
enum class TFontTexts { Any, Ascii };

// A font whose characters are `pixelHeight` pixels high at 96 DPI, scaled to `dpi`; bold when asked. For texts
// of any kind the family is `family` where it is installed with the characters of the code page; else the
// system's message font, whose fallbacks (font linking) draw the scripts that it lacks itself. The windows'
// own font is "MS Sans Serif" at 8 points, 11 pixels at 96 DPI, which has no Japanese, Chinese or Korean and,
// with a UTF-8 code page, gives way to the message font. For ASCII texts the family is taken whatever the
// code page is, as the system has it or its stand-in for it (the About box's "Quorvale" in bold Arial).
TFont CreateDesignFont(int pixelHeight, int dpi, bool bold = false, const char* family = "MS Sans Serif",
                       TFontTexts texts = TFontTexts::Any);
inline constexpr int kDesignFontHeight = 11;

// A font of `family` (UTF-16) at the height of CreateDesignFont.
TFont CreateFamilyFont(const std::wstring& family, int pixelHeight, int dpi);

// The characters (of the Basic Multilingual Plane) that a window shows, one bit each; ASCII is left out, as
// every font has it.
using TCharacterSet = std::bitset<0x10000>;
// Adds the characters of `utf8` to `set`.
void AddCharacters(const std::string& utf8, TCharacterSet& set);
// The characters of `set`, in order.
std::wstring Characters(const TCharacterSet& set);

// Those of `characters` for which `font` has no glyph of its own; none where the font cannot tell.
std::wstring MissingCharacters(HFONT font, const std::wstring& characters);
// Those of `characters` that text drawn in `font` shows as missing letters (the box of a letter that no font
// has, or nothing): its own glyphs and those of the fonts linked to it (font linking) are drawn.
std::wstring UndrawnCharacters(HFONT font, const std::wstring& characters);

// The family in which `characters` are drawn where `font` does not draw them all: of the installed scalable
// fonts (the well-known fonts of the system's own user interface first) the one that draws them all, or else
// the most of them. Empty where `font` draws them all, or none draws more.
std::wstring FallbackFamily(HFONT font, const std::wstring& characters);

}  // namespace quorvale::win32
