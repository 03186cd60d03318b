// The main window itself: its class, its creation with its controls, the messages it takes and the
// notifications of its controls, which it hands to the model. The pages, the menus, the tooltips, the layout,
// the rest of the view and the dialogs are in the MainWindow*.cpp files beside this one.
#include "win32/MainWindow.h"

#include "model/Application.h"
#include "model/Dpi.h"
#include "win32/ApplicationShell.h"
#include "win32/Dpi.h"
#include "win32/Fonts.h"
#include "win32/MessageBoxes.h"
#include "win32/MessageLoop.h"
#include "win32/WinText.h"

#include <commctrl.h>

#include <stdexcept>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace quorvale::win32 {

namespace {

constexpr char kWindowClass[] = "QuorvaleMainForm";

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
    model::IEditPaneView& pane = *this;
    FModel->SetEditPaneView(&pane);
    model::IEditActionsView& edits = *this;
    FModel->SetEditActionsView(&edits);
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
    if (PaneKey(message))
        return true;
    // Ctrl+Z takes back the last edit of the comparison file, except in the fields where it is the field's own
    // undo of the typing.
    if (message.message == WM_KEYDOWN && message.wParam == 'Z' && control && !shift && GetKeyState(VK_MENU) >= 0 &&
        message.hwnd != Control(kTranslationEdit) && message.hwnd != Control(kDirectoryEdit)) {
        Command(kUndoMenuItem, 0);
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

HWND TMainForm::MakeControl(DWORD exStyle, const char* className, const char* text, DWORD style, int id)
{
    const HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, FHandle,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
    return control;
}

void TMainForm::CreateControls()
{
    FFont = CreateDesignFont(kDesignFontHeight, FScreenDpi);

    // In the order of the screen, top to bottom and left to right, which is the order of Tab; each label
    // comes right before its field, so that its access key (Alt and the letter) moves to that field. FormResize
    // places them all.
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    // Limited to their entries, each drawn by the window in the font that draws its letters.
    const DWORD dropDownList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
    MakeControl(0, "STATIC", model::kDirectoryLabelCaption, SS_LEFT, kLabel1);
    MakeControl(WS_EX_CLIENTEDGE, "EDIT", "DirectoryEdit", ES_AUTOHSCROLL | WS_TABSTOP, kDirectoryEdit);
    MakeControl(0, "BUTTON", model::kSelDirButtonCaption, button, kSelDirButton);
    MakeControl(0, "STATIC", model::kReferenceLabelCaption, SS_LEFT, kLabel2);
    MakeControl(0, "COMBOBOX", "", dropDownList, kComboBox1);
    MakeControl(0, "STATIC", model::kComparisonLabelCaption, SS_LEFT, kLabel3);
    MakeControl(0, "COMBOBOX", "", dropDownList, kComboBox2);
    CreateToolTip();
    MakeControl(0, "BUTTON", model::kCloseButtonCaption, button, kCloseButton);
    MakeControl(0, "BUTTON", model::kRefreshButtonCaption, button, kRefreshButton);
    MakeControl(0, "BUTTON", model::kAboutButtonCaption, button, kAboutButton);
    CreatePages();

    // The status line under the pages; a text too long for it ends in an ellipsis.
    MakeControl(0, "STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, kStatusLine);

    // The edit pane, under the list of the page in front once it shows an item; after the lists in the order
    // of Tab.
    CreateEditPane();
    CreatePopupMenus();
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
    case WM_GETMINMAXINFO: reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = MinimumTrackSize(); return 0;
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
    case WM_MEASUREITEM:
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); item->CtlType == ODT_COMBOBOX && FFont) {
            MeasureEntry(*item);
            return TRUE;
        } else if (item->CtlType == ODT_LISTBOX && item->CtlID == static_cast<UINT>(kSuggestionsList) && FFont) {
            MeasureSuggestion(*item);
            return TRUE;
        }
        break;
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); item->CtlType == ODT_COMBOBOX) {
            DrawEntry(*item);
            return TRUE;
        } else if (item->CtlType == ODT_LISTBOX && item->CtlID == static_cast<UINT>(kSuggestionsList)) {
            DrawSuggestion(*item);
            return TRUE;
        }
        break;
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
        if (wParam == kCheckTimer) {
            KillTimer(FHandle, kCheckTimer);
            if (FModel)
                FModel->EditPane().CheckTimerElapsed();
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
        if (header->idFrom == kPageControl && header->code == TCN_SELCHANGE) {
            const auto page = static_cast<int>(SendDlgItemMessageA(FHandle, kPageControl, TCM_GETCURSEL, 0, 0));
            ShowPage(page);
            if (FModel && page >= 0 && page < model::kItemPageCount)
                FModel->ItemSelectionChange(static_cast<model::TItemPage>(page));
        }
        if (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW)
            AnswerToolTip(reinterpret_cast<NMHDR*>(lParam));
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
    case WM_CLOSE:
        // Every way of closing asks the model first: the pane may hold translations typed and not saved.
        if (FModel != nullptr && !FModel->CanClose())
            return 0;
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
    if (PaneCommand(id, code))
        return;
    switch (id) {
    case kDirectoryEdit:
        if (code == EN_CHANGE) {
            TCharacterSet characters;
            AddCharacters(AnsiToUtf8(DirectoryText()), characters);
            NoteTexts(kDirectoryEdit, characters);
            FModel->DirectoryEditChange();
        }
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
    case kRemoveItemMenuItem:
        FModel->RemoveItemClick();
        ShowSelectedLine();
        break;
    case kRemoveAllMenuItem: FModel->RemoveAllClick(); break;
    case kUndoMenuItem:
        FModel->UndoClick();
        ShowSelectedLine();
        break;
    case kImportTranslationsMenuItem: FModel->ImportTranslationsClick(); break;
    default:
        for (int page = 0; page < model::kItemPageCount; ++page) {
            if (id == kPageLists[page] && code == LBN_SELCHANGE)
                FModel->ItemSelectionChange(static_cast<model::TItemPage>(page));
            else if (kExportItems[page] != 0 && id == kExportItems[page])
                FModel->ExportForTranslationClick(static_cast<model::TItemPage>(page));
            else if (id == kCopyItems[page])
                FModel->CopyItemsClick(static_cast<model::TItemPage>(page));
            else if (id == kCopyAllItems[page])
                FModel->CopyAllClick(static_cast<model::TItemPage>(page));
        }
        break;
    }
}

// From any thread: the task travels in the message's lParam and is freed where it is run, or here when the
// window cannot take it.
void TMainForm::PostToWindowThread(std::function<void()> task)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    if (FHandle != nullptr && PostMessageA(FHandle, kPostedTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release();
}

void TMainForm::Close() { SendMessageA(FHandle, WM_CLOSE, 0, 0); }

}  // namespace quorvale::win32
