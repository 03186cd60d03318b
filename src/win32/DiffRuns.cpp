/*
 * Renders the runs of a word difference in two ways, as character formats in a rich edit control
 * and as GDI text on one line. Both take their pieces from ShownRuns, so they show the same
 * characters. DrawRuns passes the x that DrawPiece returns on to the next piece, and measuring
 * follows the same path as drawing.
 */
#include "win32/DiffRuns.h"

#include "win32/GdiObjects.h"
#include "win32/WinText.h"

#include <richedit.h>

namespace quorvale::win32 {

namespace {

// What is shown of each run, in order: its text, and the space put between a removed and an added run.
struct TShownRun {
    TDiffKind Kind;
    std::wstring Text;
};

std::vector<TShownRun> ShownRuns(const std::vector<TDiffRun>& runs)
{
    std::vector<TShownRun> shown;
    for (size_t i = 0; i < runs.size(); ++i) {
        shown.push_back({runs[i].Kind, Utf8ToWide(runs[i].Text)});
        // Removed "old" before Added "new" is shown as "old", " ", "new". The space is Kept, so it
        // gets neither a line nor a colour; the opposite order, Added before Removed, gets no
        // space.
        if (runs[i].Kind == TDiffKind::Removed && i + 1 < runs.size() && runs[i + 1].Kind == TDiffKind::Added)
            shown.push_back({TDiffKind::Kept, L" "});
    }
    return shown;
}

}  // namespace

void ShowRunsInRichEdit(HWND richEdit, const std::vector<TDiffRun>& runs)
{
    const std::vector<TShownRun> shown = ShownRuns(runs);
    std::wstring text;
    for (const TShownRun& run : shown)
        text += run.Text;
    SetWindowTextW(richEdit, text.c_str());
    LONG at = 0;
    for (const TShownRun& run : shown) {
        // The end is exclusive and becomes the next start: runs of 3, 1 and 3 characters select 0
        // to 3, 3 to 4 and 4 to 7.
        const auto end = at + static_cast<LONG>(run.Text.size());
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        // All three attributes are in the mask, so one that is missing from dwEffects is switched
        // off instead of keeping its earlier state.
        format.dwMask = CFM_STRIKEOUT | CFM_UNDERLINE | CFM_COLOR;
        switch (run.Kind) {
        case TDiffKind::Kept: format.dwEffects = CFE_AUTOCOLOR; break;
        case TDiffKind::Removed:
            format.dwEffects = CFE_STRIKEOUT;
            format.crTextColor = kRemovedColour;
            break;
        case TDiffKind::Added:
            format.dwEffects = CFE_UNDERLINE;
            format.crTextColor = kAddedColour;
            break;
        }
        SendMessageW(richEdit, EM_SETSEL, static_cast<WPARAM>(at), end);
        SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        at = end;
    }
    // Collapses the selection to the start; otherwise the last run would stay selected.
    SendMessageW(richEdit, EM_SETSEL, 0, 0);
}

// Wine draws some fonts narrower than it measures them (Tahoma at 8 points): the characters are placed at
// their measured advances, which is what Windows draws anyway.
int DrawPiece(HDC context, int x, int y, const std::wstring& text, bool draw)
{
    if (text.empty())
        return x;
    const int count = static_cast<int>(text.size());
    std::vector<int> ends(text.size());
    SIZE size{};
    if (!GetTextExtentExPointW(context, text.c_str(), count, 0, nullptr, ends.data(), &size))
        return x;
    if (draw) {
        std::vector<int> advances(text.size());
        // The measure gives running totals, but ExtTextOutW wants the width of each character:
        // ends of 5, 9 and 16 become advances of 5, 4 and 7.
        for (size_t i = 0; i < ends.size(); ++i)
            advances[i] = ends[i] - (i == 0 ? 0 : ends[i - 1]);
        ExtTextOutW(context, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(count), advances.data());
    }
    return x + size.cx;
}

int DrawRuns(HDC context, int x, int y, HFONT font, const std::vector<TDiffRun>& runs, bool highlighted, bool draw)
{
    LOGFONTW shape{};
    GetObjectW(font, sizeof shape, &shape);
    shape.lfStrikeOut = TRUE;
    const TFont struck(CreateFontIndirectW(&shape));
    // The same description serves both fonts, so the strikeout has to be cleared before the
    // underlined one is made.
    shape.lfStrikeOut = FALSE;
    shape.lfUnderline = TRUE;
    const TFont underlined(CreateFontIndirectW(&shape));
    const COLORREF plain = GetTextColor(context);
    const HGDIOBJ old = SelectObject(context, font);
    for (const TShownRun& run : ShownRuns(runs)) {
        HFONT runFont = font;
        COLORREF colour = plain;
        if (run.Kind == TDiffKind::Removed) {
            runFont = struck ? struck.get() : font;
            colour = highlighted ? plain : kRemovedColour;
        } else if (run.Kind == TDiffKind::Added) {
            runFont = underlined ? underlined.get() : font;
            colour = highlighted ? plain : kAddedColour;
        }
        SelectObject(context, runFont);
        SetTextColor(context, colour);
        x = DrawPiece(context, x, y, run.Text, draw);
    }
    // Gives the context back its own font and colour; the derived fonts must not stay selected
    // after this function ends.
    SelectObject(context, old);
    SetTextColor(context, plain);
    return x;
}

}  // namespace quorvale::win32
