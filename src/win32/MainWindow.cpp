#include "win32/MainWindow.h"

#include "model/Application.h"
#include "model/Dpi.h"
#include "model/FormTable.h"
#include "win32/AboutBox.h"
#include "win32/FolderPicker.h"
#include "win32/WinText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace quorvale::win32 {

namespace {

constexpr char kWindowClass[] = "QuorvaleMainForm";

// Per page, in the order of model::TItemPage: its list box and its popup menu's two items.
constexpr int kPageLists[model::kItemPageCount] = {kMissingItemsListBox, kUnnecessaryItemsListBox,
                                                   kSuspiciousItemsListBox, kOutdatedItemsListBox};
constexpr int kCopyItems[model::kItemPageCount] = {kCopyMissingMenuItem, kCopyUnnecessaryMenuItem,
                                                   kCopySuspiciousMenuItem, kCopyOutdatedMenuItem};
constexpr int kCopyAllItems[model::kItemPageCount] = {kCopyAllMissingMenuItem, kCopyAllUnnecessaryMenuItem,
                                                      kCopyAllSuspiciousMenuItem, kCopyAllOutdatedMenuItem};
constexpr int kExportItems[model::kItemPageCount] = {kExportMissingMenuItem, 0, kExportSuspiciousMenuItem,
                                                     kExportOutdatedMenuItem};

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

// The size of a caption in a font, in pixels, as a label draws it (an "&" marks the access key).
SIZE TextSize(HFONT font, const char* text)
{
    RECT place{0, 0, 0, 0};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    DrawTextA(screen, text, -1, &place, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return SIZE{place.right - place.left, place.bottom - place.top};
}

void Place(HWND control, const model::TPlace& place, HWND after = nullptr)
{
    SetWindowPos(control, after, place.Left, place.Top, place.Width, place.Height,
                 SWP_NOACTIVATE | (after == nullptr ? SWP_NOZORDER : 0));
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

    // FormCreate: the caption, the table's client area at the window's DPI, the model with its preferred
    // languages; the window in the centre of the screen. The design left the client size unscaled, which
    // made the controls, scaled, overlap at a higher DPI.
    SetWindowTextA(FHandle, model::kApplicationTitle);
    if (const int dpi = WindowDpi(FHandle); dpi != FScreenDpi)
        SetScreenDpi(dpi);
    const SIZE outer = OuterSize(model::ScaleToDpi(model::kClientWidth, FScreenDpi),
                                 model::ScaleToDpi(model::kClientHeight, FScreenDpi), style, exStyle, FScreenDpi);
    SetWindowPos(FHandle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    model::IMainFormView& view = *this;
    FModel = std::make_unique<model::TMainFormModel>(view, FUserLangID);
    FModel->SetExchangeView(this);
    FIconData = ProgramIconData();
}

TMainForm::~TMainForm()
{
    FFolderWatch.reset();  // its thread posts to the window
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
    // The directory field has the focus at start, or when the window is first activated.
    FFocus = Control(kDirectoryEdit);
    if (GetActiveWindow() == FHandle)
        SetFocus(FFocus);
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

bool TMainForm::PreTranslateMessage(const MSG& message)
{
    if (FHandle == nullptr || (message.hwnd != FHandle && !IsChild(FHandle, message.hwnd)))
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (message.message == WM_KEYDOWN && message.wParam == VK_F5 && !shift && !control) {
        Command(kRefreshButton, BN_CLICKED);
        return true;
    }
    // Shift+F10 is a system key; on a list it opens the list's popup menu.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F10 && shift && !control)
        for (int page = 0; page < model::kItemPageCount; ++page)
            if (message.hwnd == Control(kPageLists[page])) {
                ShowPopupMenu(page, message.hwnd, -1);
                return true;
            }
    return false;
}

void TMainForm::CreateControls()
{
    const int dpi = FScreenDpi;
    FFont = CreateDesignFont(kDesignFontHeight, dpi);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto make = [&](DWORD exStyle, const char* className, const char* text, DWORD style, int id) {
        const HWND control =
            CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, FHandle,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
        return control;
    };

    // In the order of the screen, top to bottom and left to right, which is the order of Tab; each label
    // comes right before its field, so that its access key (Alt and the letter) moves to that field. FormResize
    // places them all.
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    const DWORD dropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;  // limited to its entries
    make(0, "STATIC", model::kDirectoryLabelCaption, SS_LEFT, kLabel1);
    make(WS_EX_CLIENTEDGE, "EDIT", "DirectoryEdit", ES_AUTOHSCROLL | WS_TABSTOP, kDirectoryEdit);
    make(0, "BUTTON", model::kSelDirButtonCaption, button, kSelDirButton);
    make(0, "STATIC", model::kReferenceLabelCaption, SS_LEFT, kLabel2);
    make(0, "COMBOBOX", "", dropDownList, kComboBox1);
    make(0, "STATIC", model::kComparisonLabelCaption, SS_LEFT, kLabel3);
    make(0, "COMBOBOX", "", dropDownList, kComboBox2);
    // The closed lists' tooltips, and those of the pages' lines below, asked of the window when they show
    // (TTN_GETDISPINFO); a long one wraps at half the screen's width.
    FToolTip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr, instance, nullptr);
    if (FToolTip != nullptr) {
        SendMessageA(FToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
        SendMessageA(FToolTip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
        for (const int id : {kComboBox1, kComboBox2}) {
            TTTOOLINFOA tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = FHandle;
            tool.uId = reinterpret_cast<UINT_PTR>(Control(id));
            tool.lpszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(FToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    make(0, "BUTTON", model::kCloseButtonCaption, button, kCloseButton);
    make(0, "BUTTON", model::kRefreshButtonCaption, button, kRefreshButton);
    make(0, "BUTTON", model::kAboutButtonCaption, button, kAboutButton);

    // The tabs, with the pages' list boxes under them (not over them: the order of Tab is the order in
    // which windows overlap, and the list must come after its tabs). A click selects one line, Shift and Ctrl
    // extend the selection; the window hears the keys pressed in a list (WM_VKEYTOITEM).
    // Where the captions with their counts are wider than the window, the tabs take a second row: every
    // tab stays in view, its caption whole.
    const HWND pages = make(0, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP | TCS_MULTILINE, kPageControl);
    for (int page = 0; page < model::kItemPageCount; ++page) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(model::kPageCaptions[page]);
        SendMessageA(pages, TCM_INSERTITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
    }
    for (const int id : kPageLists)
        make(WS_EX_CLIENTEDGE, "LISTBOX", "",
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | WS_VSCROLL | WS_HSCROLL |
                 WS_TABSTOP,
             id);
    // A line's tooltip follows the line under the mouse: the list tells the window which one that is.
    for (const int id : kPageLists) {
        const HWND list = Control(id);
        if (FToolTip != nullptr) {
            TTTOOLINFOA tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = FHandle;
            tool.uId = reinterpret_cast<UINT_PTR>(list);
            tool.lpszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(FToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
        SetWindowSubclass(list, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ShowPage(0);

    // The status line under the pages; a text too long for it ends in an ellipsis.
    make(0, "STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, kStatusLine);

    for (int page = 0; page < model::kItemPageCount; ++page) {
        FPopupMenus[page] = CreatePopupMenu();
        AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kCopyItems[page]), model::kCopyItemCaption);
        AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kCopyAllItems[page]), model::kCopyAllCaption);
    }
    // The Outdated Items page also offers an older copy of the directory as the baseline.
    AppendMenuA(FPopupMenus[static_cast<int>(model::TItemPage::Outdated)], MF_STRING,
                static_cast<UINT_PTR>(kChooseBaselineMenuItem), "Choose &Baseline...");
    // Export for a translator's tool (every page but the unnecessary items, which hold nothing to
    // translate) and import of its translations.
    for (int page = 0; page < model::kItemPageCount; ++page) {
        AppendMenuA(FPopupMenus[page], MF_SEPARATOR, 0, nullptr);
        if (kExportItems[page] != 0)
            AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kExportItems[page]),
                        model::kExportMenuText);
        AppendMenuA(FPopupMenus[page], MF_STRING, static_cast<UINT_PTR>(kImportTranslationsMenuItem),
                    model::kImportMenuText);
    }
}

// What the layout needs of the window's font: its labels' widths and its line height.
void TMainForm::SetScreenDpi(int dpi)
{
    FScreenDpi = dpi;
    if (FHandle == nullptr || !FFont)
        return;  // the controls are made at this DPI
    // The font at the new DPI for every control, then the old one goes.
    TFont font = CreateDesignFont(kDesignFontHeight, dpi);
    for (HWND child = GetWindow(FHandle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    FFont = std::move(font);
    FormResize();
}

model::TFormMeasures TMainForm::Measures() const
{
    model::TFormMeasures measures;
    const char* labels[3] = {model::kDirectoryLabelCaption, model::kReferenceLabelCaption,
                             model::kComparisonLabelCaption};
    for (int i = 0; i < 3; ++i)
        measures.LabelWidths[i] = TextSize(FFont.get(), labels[i]).cx;
    measures.StatusHeight = TextSize(FFont.get(), "Ag").cy;
    return measures;
}

void TMainForm::ShowPage(int page)
{
    SendDlgItemMessageA(FHandle, kPageControl, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (int each = 0; each < model::kItemPageCount; ++each)
        ShowWindow(Control(kPageLists[each]), each == page ? SW_SHOW : SW_HIDE);
}

// The popup menu of a page's list at the mouse, or for the keyboard (-1) under the list's current line where
// it is in view, else at the list's top left.
void TMainForm::ShowPopupMenu(int page, HWND list, LPARAM where)
{
    POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        RECT line{}, client{};
        GetClientRect(list, &client);
        const auto caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
        at = POINT{0, 0};
        if (caret >= 0 &&
            SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(caret), reinterpret_cast<LPARAM>(&line)) != LB_ERR &&
            line.bottom > client.top && line.bottom <= client.bottom)
            at = POINT{client.left, line.bottom};
        ClientToScreen(list, &at);
    }
    TrackPopupMenu(FPopupMenus[page], TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, FHandle, nullptr);
}

// Places every control for the client area (the table's places at the window's DPI): the buttons at the
// right edge, the fields and the pages as wide as the window leaves them, the status line along the bottom.
void TMainForm::FormResize()
{
    if (FHandle == nullptr)
        return;
    RECT client;
    GetClientRect(FHandle, &client);
    const model::TMainFormPlaces places = model::MainFormPlaces(client.right, client.bottom, FScreenDpi, Measures());
    const std::pair<int, const model::TPlace*> controls[] = {{kLabel1, &places.Labels[0]},
                                                             {kLabel2, &places.Labels[1]},
                                                             {kLabel3, &places.Labels[2]},
                                                             {kDirectoryEdit, &places.DirectoryEdit},
                                                             {kSelDirButton, &places.SelDirButton},
                                                             {kComboBox1, &places.ComboBox1},
                                                             {kComboBox2, &places.ComboBox2},
                                                             {kCloseButton, &places.CloseButton},
                                                             {kRefreshButton, &places.RefreshButton},
                                                             {kAboutButton, &places.AboutButton},
                                                             {kStatusLine, &places.StatusLine}};
    for (const auto& [id, place] : controls)
        Place(Control(id), *place);

    // The tabs take the top of the pages' place, their height (their rows at this width); the lists the rest.
    const HWND pages = Control(kPageControl);
    Place(pages, places.PageControl);
    RECT area{0, 0, places.PageControl.Width, places.PageControl.Height};
    SendMessageA(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const int tabsHeight = std::clamp(static_cast<int>(area.top), 0, places.PageControl.Height);
    Place(pages, model::TPlace{places.PageControl.Left, places.PageControl.Top, places.PageControl.Width, tabsHeight});
    const model::TPlace lists{places.PageControl.Left, places.PageControl.Top + tabsHeight, places.PageControl.Width,
                              places.PageControl.Height - tabsHeight};
    for (const int id : kPageLists)
        Place(Control(id), lists);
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
    case WM_GETMINMAXINFO: {
        // The window may not become smaller than the table's smallest size (frame included, at 96 DPI) with
        // its client area scaled to the window's DPI, nor than the client area in which its controls fit.
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
        const SIZE designFrame = OuterSize(0, 0, style, exStyle, 96);
        const model::TClientSize fit = model::MinimumClientSize(FScreenDpi, Measures());
        const int width =
            std::max(model::ScaleToDpi(model::kMinimumOuterWidth - designFrame.cx, FScreenDpi), fit.Width);
        const int height =
            std::max(model::ScaleToDpi(model::kMinimumOuterHeight - designFrame.cy, FScreenDpi), fit.Height);
        // The frame that the window has now (Windows scales it with the DPI where it can).
        SIZE frame = OuterSize(0, 0, style, exStyle, FScreenDpi);
        RECT outer, client;
        if (!IsIconic(window) && GetWindowRect(window, &outer) && GetClientRect(window, &client) && client.right > 0 &&
            client.bottom > 0)
            frame = SIZE{(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{width + frame.cx, height + frame.cy};
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI (or its DPI changed): the font and the layout at the new DPI, in
        // the place that Windows suggests.
        SetScreenDpi(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        // The control that had the focus when the window lost it (to a message box, the About box, another
        // program) has it again when the window comes back.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(FHandle, focus))
                FFocus = focus;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFOCUS:
        // The window itself takes no keys: the focus goes on to its control.
        SetFocus(FFocus != nullptr && IsWindow(FFocus) && IsWindowVisible(FFocus) && IsChild(FHandle, FFocus)
                     ? FFocus
                     : Control(kDirectoryEdit));
        return 0;
    case WM_NEXTDLGCTL: {
        // What IsDialogMessage asks of a dialog for an access key: the control given (a label), then the
        // next in the order of Tab (its field).
        const HWND focus = GetFocus();
        const HWND next = LOWORD(lParam) != 0
                              ? reinterpret_cast<HWND>(wParam)
                              : GetNextDlgTabItem(FHandle, focus == FHandle ? nullptr : focus, wParam != 0);
        if (next != nullptr) {
            SetFocus(next);
            if ((SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
                SendMessageA(next, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_VKEYTOITEM:
        for (int page = 0; page < model::kItemPageCount; ++page)
            if (reinterpret_cast<HWND>(lParam) == Control(kPageLists[page]))
                return ListKey(page, LOWORD(wParam)) ? -2 : -1;  // -2: handled; -1: the list's own
        break;
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_TIMER:
        if (wParam == kRescanTimer) {
            KillTimer(FHandle, kRescanTimer);  // one shot
            if (FModel)
                FModel->RescanTimerElapsed();
            return 0;
        }
        if (wParam == kFollowTimer) {
            KillTimer(FHandle, kFollowTimer);
            if (FModel)
                FModel->FollowTimerElapsed();
            return 0;
        }
        break;
    case kFilesChangedMessage:
        if (FFolderWatch)
            FFolderWatch->Taken();
        if (FModel)
            FModel->FilesChanged();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == kPageControl && header->code == TCN_SELCHANGE)
            ShowPage(static_cast<int>(SendDlgItemMessageA(FHandle, kPageControl, TCM_GETCURSEL, 0, 0)));
        if (header->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            info->lpszText = const_cast<char*>(ToolTipText(reinterpret_cast<HWND>(header->idFrom)).c_str());
        } else if (header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            const std::string& text = ToolTipText(reinterpret_cast<HWND>(header->idFrom));
            const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
            FToolTipWide.assign(static_cast<size_t>(units), L'\0');
            MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), FToolTipWide.data(), units);
            info->lpszText = FToolTipWide.data();
        }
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
    case kPostedTaskMessage: {
        const std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
        if (task && *task)
            Guard([&task] { (*task)(); });
        return 0;
    }
    case WM_ENTERIDLE:
        // A popup menu is open in its own loop: a test answers it there.
        if (wParam == MSGF_MENU)
            CallModalHook(reinterpret_cast<HWND>(lParam));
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
    case kChooseBaselineMenuItem: FModel->ChooseBaselineClick(); break;
    case kImportTranslationsMenuItem: FModel->ImportTranslationsClick(); break;
    default:
        for (int page = 0; page < model::kItemPageCount; ++page) {
            if (kExportItems[page] != 0 && id == kExportItems[page])
                FModel->ExportForTranslationClick(static_cast<model::TItemPage>(page));
            else if (id == kCopyItems[page])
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

// From any thread: the task travels in the message's lParam and is freed where it is run, or here when the
// window cannot take it.
void TMainForm::PostToWindowThread(std::function<void()> task)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    if (FHandle != nullptr && PostMessageA(FHandle, kPostedTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release();
}

// The edit control reports EN_CHANGE at once, even for an unchanged text; the model ignores that.
void TMainForm::SetDirectoryText(const std::string& path) { SetWindowTextA(Control(kDirectoryEdit), path.c_str()); }

void TMainForm::SetLanguageEntries(model::TLanguageBox box, const std::vector<std::string>& entries)
{
    const HWND combo = LanguageBox(box);
    std::vector<std::string>& shown = FEntries[box == model::TLanguageBox::Reference ? 0 : 1];
    shown.clear();
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries) {
        shown.push_back(Utf8ToAnsi(entry));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.back().c_str()));
    }
}

// The tooltip of a closed language list: its whole entry, which the list cuts at its width; the window's
// own text, not read back from the list. Of a page's list: the tooltip of the line under the mouse, where
// the model gave it one.
const std::string& TMainForm::ToolTipText(HWND control)
{
    FToolTipText.clear();
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const std::vector<std::string>& tips = FItemToolTips[page];
        if (control == Control(kPageLists[page]) && control == FHoverList && FHoverLine >= 0 &&
            static_cast<size_t>(FHoverLine) < tips.size())
            FToolTipText = tips[static_cast<size_t>(FHoverLine)];
    }
    const HWND combo = control;
    for (const model::TLanguageBox box : {model::TLanguageBox::Reference, model::TLanguageBox::Comparison}) {
        if (combo != LanguageBox(box))
            continue;
        const std::vector<std::string>& entries = FEntries[box == model::TLanguageBox::Reference ? 0 : 1];
        const int index = LanguageSelection(box);
        if (index >= 0 && static_cast<size_t>(index) < entries.size())
            FToolTipText = entries[static_cast<size_t>(index)];
    }
    return FToolTipText;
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
    FItemToolTips[static_cast<int>(page)].clear();
    SendMessageA(list, LB_INITSTORAGE, shown.size(), static_cast<LPARAM>(bytes));
    for (const std::string& line : shown)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A horizontal scroll bar as wide as the longest line, so that no line is cut.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestLine(list, shown) + 4), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void TMainForm::SetItemToolTips(model::TItemPage page, const std::vector<std::string>& toolTips)
{
    std::vector<std::string>& tips = FItemToolTips[static_cast<int>(page)];
    tips.clear();
    tips.reserve(toolTips.size());
    for (const std::string& tip : toolTips)
        tips.push_back(Utf8ToAnsi(tip));
}

// The mouse over a page's list: where it moves onto another line, the tooltip shown goes, and the one that
// follows (after the usual pause) is that line's.
LRESULT CALLBACK TMainForm::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                     DWORD_PTR form)
{
    auto* self = reinterpret_cast<TMainForm*>(form);
    if (message == WM_MOUSEMOVE) {
        // From the top line and the line height: LB_ITEMFROMPOINT answers in 16 bits.
        const auto top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        const int y = static_cast<short>(HIWORD(lParam));
        int line = height > 0 && y >= 0 ? top + y / height : -1;
        if (line >= count)
            line = -1;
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
    const HWND status = Control(kStatusLine);
    SetWindowTextA(status, Utf8ToAnsi(ArrowsShown(text, status)).c_str());
}

void TMainForm::StartRescanTimer(int milliseconds)
{
    SetTimer(FHandle, kRescanTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainForm::StopRescanTimer() { KillTimer(FHandle, kRescanTimer); }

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

bool TMainForm::AskExportFileName(const std::string& suggested, std::string& path)
{
    return AskExchangeFileName(FHandle, true, model::kExportTitle, suggested, path);
}

bool TMainForm::AskImportFileName(std::string& path)
{
    return AskExchangeFileName(FHandle, false, model::kImportTitle, {}, path);
}

bool TMainForm::ConfirmImport(const std::string& summary)
{
    return AskToProceed(FHandle, model::kImportTitle, summary, "Import");
}

void TMainForm::ShowInformation(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONINFORMATION); }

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
