// The pages of the main window: the tabs and each page's list of items, their lines, selection and scrolling,
// and the keys and the mouse in a list.
#include "win32/MainWindow.h"

#include "win32/Fonts.h"
#include "win32/WinText.h"

#include <commctrl.h>

#include <algorithm>

namespace quorvale::win32 {

namespace {

// The list box of a page.
int PageListID(model::TItemPage page) { return kPageLists[static_cast<int>(page)]; }

}  // namespace

// The tabs, with the pages' list boxes under them (not over them: the order of Tab is the order in which
// windows overlap, and the list must come after its tabs). A click selects one line, Shift and Ctrl extend
// the selection; the window hears the keys pressed in a list (WM_VKEYTOITEM).
// Where the captions with their counts are wider than the window, the tabs take a second row: every tab
// stays in view, its caption whole.
void TMainForm::CreatePages()
{
    const HWND pages = MakeControl(0, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP | TCS_MULTILINE, kPageControl);
    for (int page = 0; page < model::kItemPageCount; ++page) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(model::kPageCaptions[page]);
        SendMessageA(pages, TCM_INSERTITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
    }
    for (const int id : kPageLists)
        MakeControl(WS_EX_CLIENTEDGE, "LISTBOX", "",
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | WS_VSCROLL |
                        WS_HSCROLL | WS_TABSTOP,
                    id);
    // A line's tooltip follows the line under the mouse: the list tells the window which one that is.
    for (const int id : kPageLists) {
        const HWND list = Control(id);
        AddToolTip(list);
        SetWindowSubclass(list, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ShowPage(0);
}

void TMainForm::ShowPage(model::TItemPage page)
{
    const int index = static_cast<int>(page);
    const HWND focus = GetFocus();
    ShowPage(index);
    // The keys go on in the page brought forward where they were in the list it hid.
    if (focus != nullptr && !IsWindowVisible(focus))
        SetFocus(Control(kPageLists[index]));
    FModel->ItemSelectionChange(page);
}

void TMainForm::ShowPage(int page)
{
    SendDlgItemMessageA(FHandle, kPageControl, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (int each = 0; each < model::kItemPageCount; ++each)
        ShowWindow(Control(kPageLists[each]), each == page ? SW_SHOW : SW_HIDE);
}

// A key pressed in a page's list: Ctrl+C and Ctrl+Insert copy its selected lines, the menu key opens its
// popup menu. True when the key was the window's.
bool TMainForm::ListKey(int page, UINT key)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (control && !alt && (key == 'C' || key == VK_INSERT)) {
        FModel->CopyItemsClick(static_cast<model::TItemPage>(page));
        return true;
    }
    if (key == VK_APPS && !control && !alt) {
        ShowPopupMenu(page, Control(kPageLists[page]), -1);
        return true;
    }
    return false;
}

// The lines are measured as they are converted for the list, never read back from it: a line is the model's,
// and reading it back through the ANSI message (LB_GETTEXT) passes it through a fixed buffer of 512 UTF-16
// units in Wine's ANSI-to-Unicode translation, which a longer line overruns.
void TMainForm::SetItemLines(model::TItemPage page, const std::vector<std::string>& lines)
{
    const HWND list = Control(PageListID(page));
    TCharacterSet characters;
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    size_t bytes = 0;
    for (const std::string& line : lines) {
        AddCharacters(line, characters);
        shown.push_back(Utf8ToAnsi(line));
        bytes += shown.back().size() + 1;
    }
    NoteTexts(PageListID(page), characters);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    FItemToolTips[static_cast<int>(page)].clear();
    SendMessageA(list, LB_INITSTORAGE, shown.size(), static_cast<LPARAM>(bytes));
    for (const std::string& line : shown)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    FitLineWidths(static_cast<int>(page), shown);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// A horizontal scroll bar as wide as the longest line (ANSI, as shown) in the list's font, so that no line is
// cut.
void TMainForm::FitLineWidths(int page, const std::vector<std::string>& shown)
{
    const HWND list = Control(kPageLists[page]);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestText(list, shown) + 4), 0);
}

void TMainForm::SetItemToolTips(model::TItemPage page, const std::vector<std::string>& toolTips)
{
    std::vector<std::string>& tips = FItemToolTips[static_cast<int>(page)];
    tips.clear();
    tips.reserve(toolTips.size());
    for (const std::string& tip : toolTips)
        tips.push_back(Utf8ToAnsi(tip));
}

namespace {

// The line of a list at a point of its client area; -1 below the last line. From the top line and the line
// height: LB_ITEMFROMPOINT answers in 16 bits.
int LineAt(HWND list, LPARAM point)
{
    const auto top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    const int y = static_cast<short>(HIWORD(point));
    const int line = height > 0 && y >= 0 ? top + y / height : -1;
    return line < count ? line : -1;
}

}  // namespace

// The mouse over a page's list: where it moves onto another line, the tooltip shown goes, and the one that
// follows (after the usual pause) is that line's. A right click on a line that is not selected selects it
// alone, so that the popup menu that follows copies the line under the mouse; on a selected line it keeps
// the selection, so that several lines are copied at once.
LRESULT CALLBACK TMainForm::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                     DWORD_PTR form)
{
    auto* self = reinterpret_cast<TMainForm*>(form);
    if (message == WM_RBUTTONDOWN) {
        const int line = LineAt(list, lParam);
        if (line >= 0 && SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(line), 0) <= 0) {
            SendMessageA(list, LB_SETSEL, FALSE, -1);
            SendMessageA(list, LB_SETSEL, TRUE, line);
        }
        if (line >= 0)
            SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(line), FALSE);
        SetFocus(list);
        // The selection set here is no notification of the list's own: the edit pane hears of it.
        for (int page = 0; page < model::kItemPageCount; ++page)
            if (list == self->Control(kPageLists[page]) && self->FModel)
                self->FModel->ItemSelectionChange(static_cast<model::TItemPage>(page));
    } else if (message == WM_MOUSEMOVE) {
        const int line = LineAt(list, lParam);
        if (list != self->FHoverList || line != self->FHoverLine) {
            self->FHoverList = list;
            self->FHoverLine = line;
            if (self->FToolTip != nullptr)
                SendMessageA(self->FToolTip, TTM_POP, 0, 0);
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(list, ListProc, 0);
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void TMainForm::SetPageCaption(model::TItemPage page, const std::string& caption)
{
    std::string text = Utf8ToAnsi(caption);
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text.data();
    const HWND pages = Control(kPageControl);
    const LRESULT rows = SendMessageA(pages, TCM_GETROWCOUNT, 0, 0);
    SendMessageA(pages, TCM_SETITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
    // A caption that takes the tabs to another row count moves the lists' top.
    if (SendMessageA(pages, TCM_GETROWCOUNT, 0, 0) != rows)
        FormResize();
    // A shorter caption leaves the end of the longer one behind ("))") unless the tabs are drawn anew.
    InvalidateRect(pages, nullptr, TRUE);
}

// The list boxes select several lines (LBS_EXTENDEDSEL).
std::vector<int> TMainForm::SelectedItems(model::TItemPage page) const
{
    const HWND list = Control(PageListID(page));
    const auto count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    if (count <= 0)  // none, or LB_ERR
        return {};
    std::vector<int> selected(static_cast<size_t>(count));
    const auto got = static_cast<int>(
        SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data())));
    selected.resize(static_cast<size_t>(std::max(got, 0)));
    return selected;
}

void TMainForm::SetSelectedItems(model::TItemPage page, const std::vector<int>& rows)
{
    const HWND list = Control(PageListID(page));
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (const int row : rows)
        SendMessageA(list, LB_SETSEL, TRUE, row);
    if (!rows.empty())
        SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(rows.front()), FALSE);
}

int TMainForm::TopItem(model::TItemPage page) const
{
    const auto top = static_cast<int>(SendMessageA(Control(PageListID(page)), LB_GETTOPINDEX, 0, 0));
    return std::max(top, 0);
}

void TMainForm::SetTopItem(model::TItemPage page, int row)
{
    SendMessageA(Control(PageListID(page)), LB_SETTOPINDEX, static_cast<WPARAM>(std::max(row, 0)), 0);
}

}  // namespace quorvale::win32
