// The view that the model drives, beyond the pages, the menus and the dialogs: the directory field, the
// language lists, the status line, the clipboard, the timers, the directory's watch and the busy cursor.
#include "win32/MainWindow.h"

#include "model/Dpi.h"
#include "win32/Fonts.h"
#include "win32/WinText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvale::win32 {

namespace {

// The status line names the compared pair as "reference → comparison". Where the code page has no such
// arrow, or the control's font cannot draw it (a box), it becomes "->".
std::string ArrowsShown(const std::string& utf8, HWND control)
{
    static const std::string arrow = "\u2192";
    if (utf8.find(arrow) == std::string::npos)
        return utf8;
    bool drawn = AnsiToUtf8(Utf8ToAnsi(arrow)) == arrow;
    if (drawn) {
        WORD glyph = 0xFFFF;
        if (const HDC context = GetDC(control)) {
            const HGDIOBJ old =
                SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
            if (GetGlyphIndicesW(context, L"\u2192", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
                glyph = 0xFFFF;
            SelectObject(context, old);
            ReleaseDC(control, context);
        }
        drawn = glyph != 0xFFFF;
    }
    if (drawn)
        return utf8;
    std::string text;
    size_t from = 0;
    for (size_t at = utf8.find(arrow); at != std::string::npos; at = utf8.find(arrow, from)) {
        text.append(utf8, from, at - from).append("->");
        from = at + arrow.size();
    }
    return text.append(utf8, from, std::string::npos);
}

// Line breaks as the clipboard's text takes them: CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result += '\r';
        result += text[i];
    }
    return result;
}

}  // namespace

HWND TMainForm::LanguageBox(model::TLanguageBox box) const
{
    return Control(box == model::TLanguageBox::Reference ? kComboBox1 : kComboBox2);
}

// The lists whose entries the window draws: 0 and 1 are the language boxes, 2 the edit pane's second language.
HWND TMainForm::EntryList(int list) const
{
    constexpr int ids[kEntryLists] = {kComboBox1, kComboBox2, kSecondLanguageBox};
    return Control(ids[list]);
}

int TMainForm::EntryListOf(UINT controlID)
{
    return controlID == static_cast<UINT>(kComboBox1) ? 0 : controlID == static_cast<UINT>(kComboBox2) ? 1 : 2;
}

std::string TMainForm::DirectoryText() const { return WindowTextA(Control(kDirectoryEdit)); }

// The edit control reports EN_CHANGE at once, even for an unchanged text; the model ignores that.
void TMainForm::SetDirectoryText(const std::string& path) { SetWindowTextA(Control(kDirectoryEdit), path.c_str()); }

void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    SetListEntries(box == model::TLanguageBox::Reference ? 0 : 1, entries);
}

void TMainForm::SetListEntries(int list, const std::vector<std::string>& entries)
{
    const HWND combo = EntryList(list);
    std::vector<std::string>& shown = FEntries[list];
    shown.clear();
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<HFONT>& fonts = FEntryFonts[list];
    fonts.clear();
    for (const std::string& entry : entries) {
        fonts.push_back(FontForText(entry));
        shown.push_back(Utf8ToAnsi(entry));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.back().c_str()));
    }
    FitOpenLists();
}

// An open list is as wide as its longest entry, with its scroll bar, where that is wider than the closed
// list; never wider than the screen's work area.
void TMainForm::FitOpenLists()
{
    for (int box = 0; box < kEntryLists; ++box) {
        const HWND combo = EntryList(box);
        if (combo == nullptr)
            continue;
        int widest = 0;
        const HDC context = GetDC(combo);
        for (size_t k = 0; k < FEntries[box].size() && k < FEntryFonts[box].size(); ++k) {
            const HGDIOBJ old = SelectObject(context, FEntryFonts[box][k]);
            widest = std::max(widest, TextWidth(context, FEntries[box][k]));
            SelectObject(context, old);
        }
        ReleaseDC(combo, context);
        int width = widest + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) +
                    model::ScaleToDpi(8, FScreenDpi);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoA(MonitorFromWindow(combo, MONITOR_DEFAULTTONEAREST), &monitor))
            width = std::min(width, static_cast<int>(monitor.rcWork.right - monitor.rcWork.left));
        // Set anew from the combo box's own width: Wine takes no width below the last one set (after a move
        // to a lower DPI) and falls back to the closed list's.
        SendMessageA(combo, CB_SETDROPPEDWIDTH, 1, 0);
        SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
    }
}

// CB_SETCURSEL sends no CBN_SELCHANGE: only the user's picks compare.
void TMainForm::SetLanguageSelection(model::TLanguageBox box, int index)
{
    SendMessageA(LanguageBox(box), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TMainForm::LanguageSelection(model::TLanguageBox box) const
{
    return static_cast<int>(SendMessageA(LanguageBox(box), CB_GETCURSEL, 0, 0));  // CB_ERR is -1
}

void TMainForm::SetStatusText(const std::string& text)
{
    const HWND status = Control(kStatusLine);
    const std::string shown = ArrowsShown(text, status);
    TCharacterSet characters;
    AddCharacters(shown, characters);
    NoteTexts(kStatusLine, characters);
    SetWindowTextA(status, Utf8ToAnsi(shown).c_str());
}

void TMainForm::StartRescanTimer(int milliseconds)
{
    SetTimer(FHandle, kRescanTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainForm::StopRescanTimer() { KillTimer(FHandle, kRescanTimer); }

// The directory's notification also reports writes to the files in it: the files need no watch of their own.
bool TMainForm::WatchFiles(const std::string& directory, const std::vector<std::string>& /*files*/)
{
    if (!FFolderWatch) {
        if (FHandle == nullptr)
            return directory.empty();
        FFolderWatch = std::make_unique<TFolderWatch>(FHandle, kFilesChangedMessage);
    }
    return FFolderWatch->Watch(directory);
}

void TMainForm::StartFollowTimer(int milliseconds)
{
    SetTimer(FHandle, kFollowTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainForm::StopFollowTimer() { KillTimer(FHandle, kFollowTimer); }

// As Unicode text: every other program reads it in its own code page (Windows makes CF_TEXT of it in the
// user's), whatever the program's ANSI code page is. An 8-bit CF_TEXT of the program's own would arrive
// garbled where that is UTF-8 and the user's is not.
void TMainForm::SetClipboardText(const std::string& text)
{
    const std::wstring wide = Utf8ToWide(WithCrLf(text));
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (!OpenClipboard(FHandle))
        throw std::runtime_error("Cannot open clipboard");
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        if (void* data = GlobalLock(memory)) {
            std::memcpy(data, wide.c_str(), bytes);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed)
            GlobalFree(memory);
    }
    CloseClipboard();
    if (!placed)
        throw std::runtime_error("Cannot put the text on the clipboard");
}

void TMainForm::SetBusy(bool busy)
{
    FBusy = busy;
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(busy ? 32514 : 32512)));  // IDC_WAIT, IDC_ARROW
}

}  // namespace quorvale::win32
