// The edit pane under the pages of Missing, Outdated and Suspicious Items: its controls, what the model shows
// in them, the typing, the keys of the suggestions, the suggestions drawn with the words that differ marked.
// What happens is the model's (EditPane.h); the pane's place is in MainWindowLayout.cpp.
#include "win32/MainWindow.h"

#include "model/Dpi.h"
#include "model/FormTable.h"
#include "win32/DiffRuns.h"
#include "win32/Fonts.h"
#include "win32/WinText.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <iterator>

namespace quorvale::win32 {

namespace {

// The controls that a view of Unicode texts shows them in: created as Unicode windows, their texts set and
// read as UTF-16.
HWND MakeUnicodeControl(HWND parent, HFONT font, DWORD exStyle, const wchar_t* className, DWORD style, int id)
{
    const HWND control =
        CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 10, 10, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The rich edit control of the changes (riched20.dll, which stays loaded with the program).
const wchar_t* RichEditClass()
{
    static const bool loaded = LoadLibraryA("riched20.dll") != nullptr;
    return loaded ? RICHEDIT_CLASSW : L"EDIT";
}

TCharacterSet CharactersOf(const std::string& utf8)
{
    TCharacterSet characters;
    AddCharacters(utf8, characters);
    return characters;
}

// A text that a .lng entry can hold: one line. Line breaks and other control characters that a paste brings
// become spaces.
std::wstring OneLine(const std::wstring& text)
{
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line += text[i] < 0x20 || text[i] == 0x7F ? L' ' : text[i];
    }
    return line;
}

std::wstring ClipboardUnicodeText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool AltDown() { return GetKeyState(VK_MENU) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

// Hidden until the model shows an item. Each label comes right before its control: its access key moves to
// that control, and a screen reader takes it as the control's name. The texts are read-only fields that the
// focus can reach (to read them with a screen reader, or copy them); the changes are a rich edit control.
void TMainForm::CreateEditPane()
{
    const HFONT font = FFont.get();
    const DWORD readOnly = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP;
    const auto label = [this](const char* caption, int id) {
        ShowWindow(MakeControl(0, "STATIC", caption, SS_LEFT, id), SW_HIDE);
    };
    label(model::kEnglishLabelCaption, kEnglishLabel);
    MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, L"EDIT", readOnly, kEnglishText);
    label(model::kWasLabelCaption, kWasLabel);
    MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, L"EDIT", readOnly, kWasText);
    label(model::kChangesLabelCaption, kChangesLabel);
    const HWND changes =
        MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, RichEditClass(), readOnly | WS_VSCROLL, kChangesText);
    SendMessageW(changes, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNFACE)));
    label(model::kTranslationLabelCaption, kTranslationLabel);
    const HWND translation = MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, L"EDIT",
                                                ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP, kTranslationEdit);
    SetWindowSubclass(translation, TranslationProc, 0, reinterpret_cast<DWORD_PTR>(this));
    // As long as a text of the file may be: the control's own limit (some 30,000 characters) would cut a
    // longer text typed or pasted short, and a save would write what is left.
    SendMessageW(translation, EM_SETLIMITTEXT, 0, 0);
    MakeControl(0, "BUTTON", model::kSaveButtonCaption, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSaveButton);
    label(model::kFindingsLabelCaption, kFindingsLabel);
    MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, L"EDIT", readOnly, kFindingsText);
    label(model::kSuggestionsLabelCaption, kSuggestionsLabel);
    MakeUnicodeControl(FHandle, font, WS_EX_CLIENTEDGE, L"LISTBOX",
                       LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL |
                           WS_HSCROLL | WS_TABSTOP,
                       kSuggestionsList);
    label(model::kSecondLanguageLabelCaption, kSecondLanguageLabel);
    MakeControl(0, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                kSecondLanguageBox);
    for (const int id : kPaneFields)
        ShowWindow(Control(id), SW_HIDE);
    ShowWindow(Control(kSaveButton), SW_HIDE);
}

// A field of several lines shows its vertical scroll bar only while its text needs more lines than it shows
// (the rich edit control of the changes does so itself).
void TMainForm::FitScrollBars()
{
    for (const int id : {kEnglishText, kWasText, kTranslationEdit, kFindingsText}) {
        const HWND edit = Control(id);
        for (int pass = 0; pass < 2; ++pass) {  // the bar takes width, and the text wraps anew
            RECT area{};
            SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
            TEXTMETRICW metrics{};
            const HDC context = GetDC(edit);
            const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
            GetTextMetricsW(context, &metrics);
            SelectObject(context, old);
            ReleaseDC(edit, context);
            const int shown = std::max(1, static_cast<int>((area.bottom - area.top) / std::max(1L, metrics.tmHeight)));
            const bool needed = SendMessageW(edit, EM_GETLINECOUNT, 0, 0) > shown;
            const bool has = (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0;
            if (needed == has)
                break;
            ShowScrollBar(edit, SB_VERT, needed);
        }
    }
}

// Shown with an item, the rows of an outdated item's earlier English and changes only for one.
void TMainForm::ShowPaneControls()
{
    for (size_t row = 0; row < std::size(kPaneFields); ++row) {
        const bool outdatedRow = kPaneFields[row] == kWasText || kPaneFields[row] == kChangesText;
        const int command = FPaneShown && (FPaneOutdated || !outdatedRow) ? SW_SHOW : SW_HIDE;
        ShowWindow(Control(kPaneLabels[row]), command);
        ShowWindow(Control(kPaneFields[row]), command);
    }
    ShowWindow(Control(kSaveButton), FPaneShown ? SW_SHOW : SW_HIDE);
}

void TMainForm::ShowEditPane(bool shown)
{
    if (shown == FPaneShown)
        return;
    // The focus leaves the pane for the page's list before the pane goes.
    const HWND focus = GetFocus();
    const bool focusInPane = focus != nullptr && IsPaneControl(focus);
    FPaneShown = shown;
    if (shown && !FPaneOpened) {
        FPaneOpened = true;
        OpenEditPane();
    }
    if (!shown && focusInPane) {
        const auto page = static_cast<int>(SendDlgItemMessageA(FHandle, kPageControl, TCM_GETCURSEL, 0, 0));
        SetFocus(Control(kPageLists[std::clamp(page, 0, model::kItemPageCount - 1)]));
    }
    FormResize();
    ShowPaneControls();
}

void TMainForm::SetPaneTexts(const model::TPaneTexts& texts)
{
    FPaneTexts = texts;
    NoteTexts(kEnglishText, CharactersOf(texts.English));
    SetWindowTextW(Control(kEnglishText), Utf8ToWide(texts.English).c_str());
    NoteTexts(kWasText, CharactersOf(texts.Was));
    SetWindowTextW(Control(kWasText), Utf8ToWide(texts.Was).c_str());
    ShowChanges();
    FitScrollBars();
    if (texts.Outdated != FPaneOutdated) {
        FPaneOutdated = texts.Outdated;
        FormResize();
        ShowPaneControls();
    }
}

// The changes from the earlier English to the English now, the words removed and added marked; again after
// a change of the font, which the rich edit control applies to all its text.
void TMainForm::ShowChanges()
{
    std::string all;
    for (const TDiffRun& run : FPaneTexts.Changes)
        all += run.Text;
    NoteTexts(kChangesText, CharactersOf(all));
    ShowRunsInRichEdit(Control(kChangesText), FPaneTexts.Changes);
}

// The caret after the text: what the user types next goes on from it.
void TMainForm::SetTranslationText(const std::string& text)
{
    const HWND edit = Control(kTranslationEdit);
    NoteTexts(kTranslationEdit, CharactersOf(text));
    FSettingTranslation = true;
    SetWindowTextW(edit, Utf8ToWide(text).c_str());
    FSettingTranslation = false;
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(edit));
    SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    FitScrollBars();
}

void TMainForm::SetFindings(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    NoteTexts(kFindingsText, CharactersOf(text));
    SetWindowTextW(Control(kFindingsText), Utf8ToWide(text).c_str());
    FitScrollBars();
}

// One item per suggestion, or the note of why there are none. The list holds each suggestion's line for
// screen readers; the window draws it on two lines.
void TMainForm::SetSuggestions(const std::vector<model::TPaneSuggestion>& suggestions, const std::string& note)
{
    FSuggestions = suggestions;
    FSuggestionsNote = note;
    FSuggestionFonts.clear();
    const HWND list = Control(kSuggestionsList);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const auto add = [&](const std::string& line) {
        FSuggestionFonts.push_back(FontForText(line));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(line).c_str()));
    };
    for (const model::TPaneSuggestion& suggestion : FSuggestions)
        add(suggestion.Line);
    if (FSuggestions.empty() && !note.empty())
        add(note);
    FitSuggestionWidths();
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void TMainForm::SetSecondLanguages(const std::vector<std::string>& entries, int selected)
{
    SetListEntries(2, entries);
    SendMessageA(Control(kSecondLanguageBox), CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TMainForm::StartCheckTimer(int milliseconds)
{
    SetTimer(FHandle, kCheckTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainForm::StopCheckTimer() { KillTimer(FHandle, kCheckTimer); }

void TMainForm::SetSaveEnabled(bool enabled)
{
    const HWND button = Control(kSaveButton);
    if (!enabled && GetFocus() == button)
        SetFocus(Control(kTranslationEdit));  // a disabled button would hold the focus that no key moves
    EnableWindow(button, enabled);
}

// A control of the pane, or a window inside one.
bool TMainForm::IsPaneControl(HWND window) const
{
    const auto is = [&](int id) {
        const HWND control = Control(id);
        return control != nullptr && (window == control || IsChild(control, window));
    };
    return is(kSaveButton) || std::any_of(std::begin(kPaneFields), std::end(kPaneFields), is);
}

// The save selects the page's next item and shows it in the pane: the translator types its translation at
// once, and sees its line in the list.
void TMainForm::SaveTranslation()
{
    const HWND focus = GetFocus();
    const bool inPane = focus != nullptr && IsPaneControl(focus);
    FModel->SaveTranslationClick();
    if (FPaneShown && inPane)
        SetFocus(Control(kTranslationEdit));
    ShowSelectedLine();
}

// After an edit of the file the model selects a line of the page in front, and keeps the line at the top as
// it was: the selected line is scrolled into view where that left it out.
void TMainForm::ShowSelectedLine()
{
    const auto page = static_cast<int>(SendDlgItemMessageA(FHandle, kPageControl, TCM_GETCURSEL, 0, 0));
    if (page < 0 || page >= model::kItemPageCount)
        return;
    const HWND list = Control(kPageLists[page]);
    const auto caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(caret), 0) > 0)
        SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(caret), FALSE);
}

// The notifications of the pane's controls; true when the control was one of them.
bool TMainForm::PaneCommand(int id, int code)
{
    model::TEditPane& pane = FModel->EditPane();
    switch (id) {
    case kTranslationEdit:
        if (code == EN_CHANGE && !FSettingTranslation) {
            const std::string text = WindowTextUtf8(Control(kTranslationEdit));
            NoteTexts(kTranslationEdit, CharactersOf(text));
            FitScrollBars();
            pane.TranslationChange(text);
        }
        return true;
    case kSuggestionsList:
        if (code == LBN_DBLCLK) {
            const auto line = static_cast<int>(SendMessageW(Control(kSuggestionsList), LB_GETCURSEL, 0, 0));
            if (line >= 0 && static_cast<size_t>(line) < FSuggestions.size()) {
                pane.UseSuggestion(line + 1);
                SetFocus(Control(kTranslationEdit));
            }
        }
        return true;
    case kSaveButton:
        if (code == BN_CLICKED)
            SaveTranslation();
        return true;
    case kSecondLanguageBox:
        if (code == CBN_SELCHANGE)
            pane.SecondLanguageChange(static_cast<int>(SendMessageA(Control(kSecondLanguageBox), CB_GETCURSEL, 0, 0)));
        return true;
    default: return false;
    }
}

// The pane's keys, before the focused control sees them: Ctrl+1 to Ctrl+9 put that suggestion into the
// translation wherever the focus is in the window; Enter on a suggestion does so too; Ctrl+Enter in the pane
// saves.
bool TMainForm::PaneKey(const MSG& message)
{
    if (!FPaneShown || message.message != WM_KEYDOWN)
        return false;
    const auto key = static_cast<UINT>(message.wParam);
    const bool control = ControlDown(), alt = AltDown(), shift = ShiftDown();
    int digit = 0;
    if (key >= '1' && key <= '9')
        digit = static_cast<int>(key - '0');
    else if (key >= VK_NUMPAD1 && key <= VK_NUMPAD9)
        digit = static_cast<int>(key - VK_NUMPAD0);
    if (digit != 0 && control && !alt && !shift) {
        FModel->EditPane().UseSuggestion(digit);
        return true;
    }
    if (key == VK_RETURN && control && !alt && IsPaneControl(message.hwnd)) {
        SaveTranslation();
        return true;
    }
    if (key == VK_RETURN && !control && !alt && !shift && message.hwnd == Control(kSuggestionsList)) {
        PaneCommand(kSuggestionsList, LBN_DBLCLK);
        return true;
    }
    return false;
}

// The translation field holds one line, as an entry does, wrapped to its width: Enter adds no line break
// (the keyboard moves on as in a field of one line: Tab, Escape), and a pasted text of several lines becomes
// one.
LRESULT CALLBACK TMainForm::TranslationProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                            DWORD_PTR /*form*/)
{
    switch (message) {
    case WM_GETDLGCODE: return DefSubclassProc(edit, message, wParam, lParam) & ~DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\n')
            return 0;
        break;
    case WM_PASTE: {
        const std::wstring text = OneLine(ClipboardUnicodeText(edit));
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return 0;
    }
    case WM_NCDESTROY: RemoveWindowSubclass(edit, TranslationProc, 0); break;
    default: break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// A suggestion takes two lines of the window's text: what it offers, then where it comes from.
void TMainForm::MeasureSuggestion(MEASUREITEMSTRUCT& item) const { item.itemHeight = SuggestionHeight(); }

int TMainForm::SuggestionHeight() const { return 2 * DesignLineHeight() + model::ScaleToDpi(4, FScreenDpi); }

namespace {

int DrawPlain(HDC context, int x, int y, const std::string& utf8, bool draw)
{
    return DrawPiece(context, x, y, Utf8ToWide(utf8), draw);
}

// Draws (or only measures) a suggestion from `x`: on the first line its shortcut, similarity and translation;
// on the second, indented by `indent`, its source and the English it translates, where that differs from the
// item's with the words that differ marked, and the entry. Returns where the longer line ends.
int DrawSuggestionLines(HDC context, int x, int y, int lineHeight, int indent, HFONT font,
                        const model::TPaneSuggestion& suggestion, bool highlighted, bool draw)
{
    const HGDIOBJ old = SelectObject(context, font);
    const int first = DrawPlain(
        context, x, y, suggestion.Shortcut + "  " + std::to_string(suggestion.Percent) + "%  " + suggestion.Translation,
        draw);
    y += lineHeight;
    int second = x + indent;
    if (suggestion.Difference.empty()) {
        second = DrawPlain(context, second, y, suggestion.Source + ", " + suggestion.Key, draw);
    } else {
        second = DrawPlain(context, second, y, suggestion.Source + ": ", draw);
        second = DrawRuns(context, second, y, font, suggestion.Difference, highlighted, draw);
        SelectObject(context, font);
        second = DrawPlain(context, second, y, ", " + suggestion.Key, draw);
    }
    SelectObject(context, old);
    return std::max(first, second);
}

}  // namespace

void TMainForm::DrawSuggestion(const DRAWITEMSTRUCT& item)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0 && !FSuggestions.empty();
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < FSuggestionFonts.size()) {
        const HFONT font = FSuggestionFonts[item.itemID];
        SetBkMode(item.hDC, TRANSPARENT);
        const int x = item.rcItem.left + model::ScaleToDpi(2, FScreenDpi);
        TEXTMETRICW metrics{};
        const HGDIOBJ old = SelectObject(item.hDC, font);
        GetTextMetricsW(item.hDC, &metrics);
        const int lineHeight = static_cast<int>(metrics.tmHeight);
        const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - 2 * lineHeight) / 2;
        if (item.itemID < FSuggestions.size()) {
            SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            DrawSuggestionLines(item.hDC, x, y, lineHeight, model::ScaleToDpi(16, FScreenDpi), font,
                                FSuggestions[item.itemID], selected, true);
        } else {  // the note of why there are none
            SetTextColor(item.hDC, GetSysColor(COLOR_GRAYTEXT));
            DrawPlain(item.hDC, x, y, FSuggestionsNote, true);
        }
        SelectObject(item.hDC, old);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

// A horizontal scroll bar as wide as the longest suggestion as drawn.
void TMainForm::FitSuggestionWidths()
{
    const HWND list = Control(kSuggestionsList);
    const HDC context = GetDC(list);
    int widest = 0;
    for (size_t k = 0; k < FSuggestions.size() && k < FSuggestionFonts.size(); ++k)
        widest = std::max(widest, DrawSuggestionLines(context, 0, 0, 0, model::ScaleToDpi(16, FScreenDpi),
                                                      FSuggestionFonts[k], FSuggestions[k], false, false));
    ReleaseDC(list, context);
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + model::ScaleToDpi(8, FScreenDpi)), 0);
}

}  // namespace quorvale::win32
