#include "win32/Main.h"

#include "model/Application.h"
#include "win32/Dirselct.h"
#include "win32/Info.h"
#include "win32/WinText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvale::win32 {

namespace {

constexpr char kWindowClass[] = "QuorvaleMainForm";

// Per page, in the order of model::TItemPage: its list box, its tab's name before the model gives it one, and
// its popup menu's two items.
constexpr int kPageLists[model::kItemPageCount] = {kMissingItemsListBox, kUnnecessaryItemsListBox,
                                                   kSuspiciousItemsListBox};
constexpr const char* kPageNames[model::kItemPageCount] = {"Missing Items", "Unnecessary Items", "Suspicious Items"};
constexpr int kCopyItems[model::kItemPageCount] = {kCopyMissingMenuItem, kCopyUnnecessaryMenuItem,
                                                   kCopySuspiciousMenuItem};
constexpr int kCopyAllItems[model::kItemPageCount] = {kCopyAllMissingMenuItem, kCopyAllUnnecessaryMenuItem,
                                                      kCopyAllSuspiciousMenuItem};

// The status line names the compared pair as "reference → comparison". Where the code page has no such
// arrow, it becomes "->" rather than a question mark.
std::string ArrowsInCodePage(const std::string& utf8)
{
    static const std::string arrow = "\u2192";
    if (utf8.find(arrow) == std::string::npos || AnsiToUtf8(Utf8ToAnsi(arrow)) == arrow)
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

void RegisterWindowClass(WNDPROC procedure)
{
    static bool registered = false;
    if (registered)
        return;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExA(&windowClass) == 0)
        throw std::runtime_error("Cannot register the window class");
    registered = true;
}

// The size of a text in a font, in pixels.
SIZE TextSize(HFONT font, const char* text)
{
    SIZE size{};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    GetTextExtentPoint32A(screen, text, lstrlenA(text), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

// The width in pixels of the widest of `lines` (ANSI) in the font of `control`.
int WidestLine(HWND control, const std::vector<std::string>& lines)
{
    int widest = 0;
    const HDC context = GetDC(control);
    if (context == nullptr)
        return 0;
    const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    for (const std::string& line : lines) {
        SIZE size{};
        if (!line.empty() && GetTextExtentPoint32A(context, line.data(), static_cast<int>(line.size()), &size))
            widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(context, old);
    ReleaseDC(control, context);
    return widest;
}

}  // namespace

model::TStartup StartupFromCommandLine(int argc, char** argv)
{
    model::TStartup startup;
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    const size_t cut = program.find_last_of("\\:");
    startup.ProgramDirectory = cut == std::string::npos ? std::string() : program.substr(0, cut + 1);
    for (int i = 1; i < argc; ++i)
        startup.Arguments.emplace_back(argv[i]);
    return startup;
}

TMainForm::TMainForm(model::TStartup startup, std::optional<uint16_t> userLangID)
    : FStartup(std::move(startup)), FUserLangID(userLangID)
{
    RegisterWindowClass(&TMainForm::WindowProc);
    FScreenDpi = win32::ScreenDpi();
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    CreateWindowExA(exStyle, kWindowClass, model::kApplicationTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                    nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (FHandle == nullptr)
        throw std::runtime_error("Cannot create the main window");

    // FormCreate: the caption, a client area of 435 x 350 (not scaled), the model with its preferred
    // languages; the window in the centre of the screen.
    SetWindowTextA(FHandle, model::kApplicationTitle);
    RECT frame{0, 0, 435, 350};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(FHandle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    model::IMainFormView& view = *this;
    FModel = std::make_unique<model::TMainFormModel>(view, FUserLangID);
    FIconData = ProgramIconData();
}

TMainForm::~TMainForm()
{
    FQuitOnDestroy = false;
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
    for (const HMENU menu : FPopupMenus)
        if (menu != nullptr)
            DestroyMenu(menu);
}

void TMainForm::Show(int showCommand)
{
    FModel->FormShow(FStartup);
    FormResize();
    ShowWindow(FHandle, showCommand);
    UpdateWindow(FHandle);
}

void TMainForm::CreateControls()
{
    const int dpi = FScreenDpi;
    const auto s = [dpi](int value) { return model::ScaleToDpi(value, dpi); };
    FFont = CreateDesignFont(kDesignFontHeight, dpi);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto make = [&](DWORD exStyle, const char* className, const char* text, DWORD style, int id, int left,
                          int top, int width, int height) {
        const HWND control =
            CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height, FHandle,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
        return control;
    };
    const auto label = [&](const char* text, int id, int left, int top) {
        const SIZE size = TextSize(FFont.get(), text);
        make(0, "STATIC", text, SS_LEFT | SS_NOPREFIX, id, s(left), s(top), size.cx, size.cy);
    };
    label("Directory:", kLabel1, 8, 11);
    label("Reference language:", kLabel2, 8, 43);
    label("Comparison language:", kLabel3, 8, 67);

    // In tab order. The buttons on the right are placed by FormResize.
    make(WS_EX_CLIENTEDGE, "EDIT", "DirectoryEdit", ES_AUTOHSCROLL | WS_TABSTOP, kDirectoryEdit, s(64), s(8), s(250),
         s(21));
    make(0, "BUTTON", "...", BS_PUSHBUTTON | WS_TABSTOP, kSelDirButton, s(314), s(8), s(23), s(21));
    // Drop-down lists limited to their entries; the height given is that of the open list.
    make(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kComboBox1, s(128), s(40), s(209), s(250));
    make(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kComboBox2, s(128), s(64), s(209), s(250));
    make(0, "BUTTON", "About...", BS_PUSHBUTTON | WS_TABSTOP, kAboutButton, 0, s(64), s(75), s(23));
    make(0, "BUTTON", "Refresh", BS_PUSHBUTTON | WS_TABSTOP, kRefreshButton, 0, s(36), s(75), s(23));
    make(0, "BUTTON", "Close", BS_PUSHBUTTON | WS_TABSTOP, kCloseButton, 0, s(8), s(75), s(23));

    const HWND pages =
        make(0, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, kPageControl, s(8), s(96), s(200), s(100));
    for (int page = 0; page < model::kItemPageCount; ++page) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(kPageNames[page]);
        SendMessageA(pages, TCM_INSERTITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
    }

    // The pages' list boxes lie over the page control's display area, above it in the Z order. A click
    // selects one line, Shift and Ctrl extend the selection.
    for (const int id : kPageLists) {
        const DWORD listStyle =
            LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
        const HWND list = make(WS_EX_CLIENTEDGE, "LISTBOX", "", listStyle, id, 0, 0, 10, 10);
        SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    ShowPage(0);

    // The status line under the pages, placed by FormResize; a text too long for it ends in an ellipsis.
    make(0, "STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, kStatusLine, s(8), 0, s(100),
         TextSize(FFont.get(), "Ag").cy);

    for (int page = 0; page < model::kItemPageCount; ++page) {
        FPopupMenus[page] = CreatePopupMenu();
        AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kCopyItems[page]), "&Copy Item");
        AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kCopyAllItems[page]), "Copy &All");
    }
}

void TMainForm::ShowPage(int page)
{
    SendDlgItemMessageA(FHandle, kPageControl, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (int each = 0; each < model::kItemPageCount; ++each)
        ShowWindow(Control(kPageLists[each]), each == page ? SW_SHOW : SW_HIDE);
}

// The popup menu of a page's list at the mouse, or at the list's top left for the context-menu key.
void TMainForm::ShowPopupMenu(int page, HWND list, LPARAM where)
{
    POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        RECT place;
        GetWindowRect(list, &place);
        at = POINT{place.left, place.top};
    }
    TrackPopupMenu(FPopupMenus[page], TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, FHandle, nullptr);
}

void TMainForm::FormResize()
{
    if (FHandle == nullptr)
        return;
    RECT client;
    GetClientRect(FHandle, &client);
    const HWND close = Control(kCloseButton);
    const HWND pages = Control(kPageControl);
    RECT closePlace, pagesPlace;
    GetWindowRect(close, &closePlace);
    GetWindowRect(pages, &pagesPlace);
    MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&closePlace), 2);
    MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&pagesPlace), 2);
    const model::TFormLayout layout = model::FormResizeLayout(
        client.right, client.bottom, closePlace.right - closePlace.left, pagesPlace.top, FScreenDpi);
    for (const int id : {kCloseButton, kRefreshButton, kAboutButton}) {
        const HWND button = Control(id);
        RECT place;
        GetWindowRect(button, &place);
        MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(button, nullptr, layout.ButtonLeft, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The status line takes the bottom of the page control's place: as wide as the pages, its own height,
    // m8 above the window's bottom edge, and m4 below the pages.
    const HWND status = Control(kStatusLine);
    RECT statusPlace;
    GetWindowRect(status, &statusPlace);
    const int statusHeight = statusPlace.bottom - statusPlace.top;
    const int m4 = FScreenDpi * 4 / 96;
    const int pagesBottom = pagesPlace.top + layout.PageControlHeight;
    const int pagesHeight = std::max(0, layout.PageControlHeight - statusHeight - m4);
    SetWindowPos(status, nullptr, pagesPlace.left, pagesBottom - statusHeight, layout.PageControlWidth, statusHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(pages, nullptr, 0, 0, layout.PageControlWidth, pagesHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The list boxes fill the page control's display area.
    RECT area{pagesPlace.left, pagesPlace.top, pagesPlace.left + layout.PageControlWidth, pagesPlace.top + pagesHeight};
    SendMessageA(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (const int id : kPageLists)
        SetWindowPos(Control(id), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
}

template <class Handler>
void TMainForm::Guard(Handler&& handler)
{
    model::RunReported(std::forward<Handler>(handler),
                       [this](const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONERROR); });
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->FHandle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = FHandle;
    switch (message) {
    case WM_CREATE: Guard([this] { CreateControls(); }); return 0;
    case WM_SIZE: Guard([this] { FormResize(); }); return 0;
    case WM_GETMINMAXINFO:
        // The window, frame included, may not become smaller than 440 x 250.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{440, 250};
        return 0;
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_TIMER:
        if (wParam == kRescanTimer) {
            KillTimer(FHandle, kRescanTimer);  // one shot
            if (FModel)
                FModel->RescanTimerElapsed();
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == kPageControl && header->code == TCN_SELCHANGE)
            ShowPage(static_cast<int>(SendDlgItemMessageA(FHandle, kPageControl, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_CONTEXTMENU:
        for (int page = 0; page < model::kItemPageCount; ++page)
            if (reinterpret_cast<HWND>(wParam) == Control(kPageLists[page])) {
                ShowPopupMenu(page, reinterpret_cast<HWND>(wParam), lParam);
                return 0;
            }
        break;
    case WM_INITMENUPOPUP:
        for (int page = 0; page < model::kItemPageCount; ++page)
            if (reinterpret_cast<HMENU>(wParam) == FPopupMenus[page] && FModel) {
                FModel->ItemListPopupMenuPopup(static_cast<model::TItemPage>(page));
                return 0;
            }
        break;
    case WM_SETCURSOR:
        if (FBusy) {
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (FQuitOnDestroy)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        FHandle = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void TMainForm::Command(int id, int code)
{
    if (!FModel)
        return;  // the controls' notifications while they are made
    switch (id) {
    case kDirectoryEdit:
        if (code == EN_CHANGE)
            FModel->DirectoryEditChange();
        break;
    case kComboBox1:
    case kComboBox2:
        if (code == CBN_SELCHANGE)
            FModel->ComboBoxChange();
        break;
    case kSelDirButton:
        if (code == BN_CLICKED)
            FModel->SelDirButtonClick();
        break;
    case kAboutButton:
        if (code == BN_CLICKED)
            FModel->AboutButtonClick();
        break;
    case kRefreshButton:
        if (code == BN_CLICKED)
            FModel->RefreshButtonClick();
        break;
    case kCloseButton:  // a click, or the Escape key
        FModel->CloseButtonClick();
        break;
    default:
        for (int page = 0; page < model::kItemPageCount; ++page) {
            if (id == kCopyItems[page])
                FModel->CopyItemsClick(static_cast<model::TItemPage>(page));
            else if (id == kCopyAllItems[page])
                FModel->CopyAllClick(static_cast<model::TItemPage>(page));
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The view that the model drives

HWND TMainForm::LanguageBox(model::TLanguageBox box) const
{
    return Control(box == model::TLanguageBox::Reference ? kComboBox1 : kComboBox2);
}

std::string TMainForm::DirectoryText() const { return WindowTextA(Control(kDirectoryEdit)); }

// The edit control reports EN_CHANGE at once, even for an unchanged text; the model ignores that.
void TMainForm::SetDirectoryText(const std::string& path) { SetWindowTextA(Control(kDirectoryEdit), path.c_str()); }

void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    const HWND combo = LanguageBox(box);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToAnsi(entry).c_str()));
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

// The list box of a page.
static int PageListID(model::TItemPage page) { return kPageLists[static_cast<int>(page)]; }

// The lines are measured as they are converted for the list, never read back from it: a line is the model's,
// and reading it back through the ANSI message (LB_GETTEXT) passes it through a fixed buffer of 512 UTF-16
// units in Wine's ANSI-to-Unicode translation, which a longer line overruns.
void TMainForm::SetItemLines(model::TItemPage page, const std::vector<std::string>& lines)
{
    const HWND list = Control(PageListID(page));
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    size_t bytes = 0;
    for (const std::string& line : lines) {
        shown.push_back(Utf8ToAnsi(line));
        bytes += shown.back().size() + 1;
    }
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_INITSTORAGE, shown.size(), static_cast<LPARAM>(bytes));
    for (const std::string& line : shown)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A horizontal scroll bar as wide as the longest line, so that no line is cut.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestLine(list, shown) + 4), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void TMainForm::SetPageCaption(model::TItemPage page, const std::string& caption)
{
    std::string text = Utf8ToAnsi(caption);
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text.data();
    SendDlgItemMessageA(FHandle, kPageControl, TCM_SETITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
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

void TMainForm::SetCopyEnabled(model::TItemPage page, bool copySelected, bool copyAll)
{
    const int index = static_cast<int>(page);
    EnableMenuItem(FPopupMenus[index], static_cast<UINT>(kCopyItems[index]),
                   MF_BYCOMMAND | (copySelected ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(FPopupMenus[index], static_cast<UINT>(kCopyAllItems[index]),
                   MF_BYCOMMAND | (copyAll ? MF_ENABLED : MF_GRAYED));
}

void TMainForm::SetStatusText(const std::string& text)
{
    SetWindowTextA(Control(kStatusLine), Utf8ToAnsi(ArrowsInCodePage(text)).c_str());
}

void TMainForm::StartRescanTimer(int milliseconds)
{
    SetTimer(FHandle, kRescanTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainForm::StopRescanTimer() { KillTimer(FHandle, kRescanTimer); }

void TMainForm::SetClipboardText(const std::string& text)
{
    const std::string ansi = WithCrLf(Utf8ToAnsi(text));
    if (!OpenClipboard(FHandle))
        throw std::runtime_error("Cannot open clipboard");
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    bool placed = false;
    if (memory != nullptr) {
        if (void* bytes = GlobalLock(memory)) {
            std::memcpy(bytes, ansi.c_str(), ansi.size() + 1);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        if (!placed)
            GlobalFree(memory);
    }
    CloseClipboard();
    if (!placed)
        throw std::runtime_error("Cannot put the text on the clipboard");
}

void TMainForm::ShowWarning(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONWARNING); }

void TMainForm::ShowError(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONERROR); }

void TMainForm::SetBusy(bool busy)
{
    FBusy = busy;
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(busy ? 32514 : 32512)));  // IDC_WAIT, IDC_ARROW
}

bool TMainForm::BrowseForDirectory(const std::string& prompt, std::string& directory)
{
    return win32::BrowseForDirectory(FHandle, Utf8ToAnsi(prompt), directory);
}

void TMainForm::ShowAbout(const model::TAboutTexts& texts)
{
    ShowInfoForm(FHandle, Utf8ToAnsi(texts.Caption), Utf8ToAnsi(texts.Program), Utf8ToAnsi(texts.Version),
                 Utf8ToAnsi(texts.Copyright), FIconData);
}

void TMainForm::Close() { SendMessageA(FHandle, WM_CLOSE, 0, 0); }

}  // namespace quorvale::win32
