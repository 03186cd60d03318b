#include "win32/Info.h"

#include "model/MainFormModel.h"
#include "win32/IconUtils.h"
#include "win32/Quorvale.h"

namespace quorvale::win32 {

namespace {

constexpr UINT kShown = WM_APP + 1;  // posted once the box is up; its modal loop hands it to the test hook

struct TInfoDialog {
    const std::string& Caption;
    const std::string& Program;
    const std::string& Version;
    const std::string& Copyright;
    std::span<const uint8_t> Icon;
    TFont FormFont;
    TFont ProgramFont;
};

HWND MakeControl(HWND dialog, const char* className, DWORD style, int id, int left, int top, int width, int height,
                 HFONT font)
{
    const HWND control =
        CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, left, top, width, height, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void InitDialog(HWND dialog, TInfoDialog& info)
{
    const int dpi = ScreenDpi();
    const auto s = [dpi](int value) { return model::ScaleToDpi(value, dpi); };
    info.FormFont = CreateDesignFont(kDesignFontHeight, dpi);
    info.ProgramFont = CreateDesignFont(19, dpi, true, "Arial");
    SetWindowTextA(dialog, info.Caption.c_str());

    // Client area 265 x 149, centred on the screen.
    RECT frame{0, 0, s(265), s(149)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    const HFONT font = info.FormFont.get();
    const HWND image =
        MakeControl(dialog, "STATIC", SS_ICON | SS_REALSIZECONTROL, kInfoIconImage, s(8), s(8), s(32), s(32), font);
    // The image control owns the icon from here on and destroys it with the box.
    if (const HICON icon = CreateIconForDisplay(info.Icon, 32))
        SendMessageA(image, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

    // Owner-drawn labels: centred, neither wrapped nor grown.
    const HWND program = MakeControl(dialog, "STATIC", SS_OWNERDRAW, kInfoProgramLabel, s(40), s(16), s(217), s(25),
                                     info.ProgramFont.get());
    SetWindowTextA(program, info.Program.c_str());
    const HWND version =
        MakeControl(dialog, "STATIC", SS_OWNERDRAW, kInfoVersionLabel, s(40), s(48), s(217), s(19), font);
    SetWindowTextA(version, info.Version.c_str());
    const bool twoLines = info.Copyright.find('\r') != std::string::npos;
    const HWND copyright = MakeControl(dialog, "STATIC", SS_OWNERDRAW, kInfoCopyrightLabel, s(40),
                                       s(twoLines ? 72 : 80), s(217), s(twoLines ? 33 : 17), font);
    SetWindowTextA(copyright, info.Copyright.c_str());

    MakeControl(dialog, "STATIC", SS_ETCHEDHORZ, kInfoBevel, 0, s(112), s(265), s(2), font);
    const HWND ok =
        MakeControl(dialog, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, kInfoOKButton, s(100), s(120), s(73), s(23), font);
    SetWindowTextA(ok, "&OK");
    SetFocus(ok);
    PostMessageA(dialog, kShown, 0, 0);
}

void DrawLabel(const DRAWITEMSTRUCT& item)
{
    const int length = GetWindowTextLengthA(item.hwndItem);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(item.hwndItem, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old =
        SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    RECT place = item.rcItem;
    DrawTextA(item.hDC, text.c_str(), static_cast<int>(text.size()), &place, DT_CENTER | DT_TOP | DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

INT_PTR CALLBACK InfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitDialog(dialog, *reinterpret_cast<TInfoDialog*>(lParam));
        return FALSE;  // the focus is on OK
    case kShown: CallModalHook(dialog); return TRUE;
    case WM_DRAWITEM: DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        if (const auto icon = reinterpret_cast<HICON>(SendDlgItemMessageA(dialog, kInfoIconImage, STM_GETICON, 0, 0)))
            DestroyIcon(icon);
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void ShowInfoForm(HWND owner, const std::string& caption, const std::string& program, const std::string& version,
                  const std::string& copyright, std::span<const uint8_t> icon)
{
    // An empty dialog with the dialog border, the system menu and the close box; the controls are made at
    // their pixel places when it starts.
    struct alignas(4) TTemplate {
        DLGTEMPLATE Dialog;
        WORD Menu, Class, Title;
    } dialogTemplate{};
    dialogTemplate.Dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialogTemplate.Dialog.cx = 100;
    dialogTemplate.Dialog.cy = 60;

    TInfoDialog info{caption, program, version, copyright, icon, nullptr, nullptr};
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialogTemplate.Dialog, owner, InfoDialogProc,
                            reinterpret_cast<LPARAM>(&info));
}

}  // namespace quorvale::win32
