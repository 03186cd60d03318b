// The word-level difference of two texts as the window shows it: removed words struck out, added words
// underlined (so that it reads without colour too), each in a colour of its own, kept words plain; a space
// between a removed run and the added run right after it, which belongs to neither.
#pragma once

#include "core/memory/WordDiff.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quorvale::win32 {

// The runs in a rich edit control (Unicode), replacing its text.
void ShowRunsInRichEdit(HWND richEdit, const std::vector<TDiffRun>& runs);

// Draws `runs` on one line from `x` at `y` in `font` and its struck and underlined forms; `highlighted`: on a
// selection's colour, all in its text colour. Returns where the text ends; with `context` only measuring
// (`draw` false) nothing is drawn.
int DrawRuns(HDC context, int x, int y, HFONT font, const std::vector<TDiffRun>& runs, bool highlighted,
             bool draw = true);

// Draws `text` at `x`, `y` in the font selected into `context` (or only measures it, `draw` false), each
// character where the measure puts it, so that pieces drawn one after another meet as measured; returns
// where it ends.
int DrawPiece(HDC context, int x, int y, const std::wstring& text, bool draw = true);

// The colours of removed and added words.
inline constexpr COLORREF kRemovedColour = RGB(176, 0, 0);
inline constexpr COLORREF kAddedColour = RGB(0, 112, 0);

}  // namespace quorvale::win32
