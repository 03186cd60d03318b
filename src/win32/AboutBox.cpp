#include "win32/AboutBox.h"

#include "model/FormTable.h"
#include "model/MainFormModel.h"
#include "win32/Dpi.h"
#include "win32/Fonts.h"
#include "win32/IconImage.h"
#include "win32/MessageLoop.h"
#include "win32/WinText.h"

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

// The size of `text`, all its lines, in `font` on the screen.
model::TClientSize TextSize(const std::string& text, HFONT font)
{
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    RECT rect{0, 0, 0, 0};
    const std::wstring wide = AnsiToWide(text);  // GDI's 8-bit functions read the system's code page
    DrawTextW(screen, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return model::TClientSize{rect.right - rect.left, rect.bottom - rect.top};
}

void InitDialog(HWND dialog, TInfoDialog& info)
{
    const int dpi = ScreenDpi();
    info.FormFont = CreateDesignFont(kDesignFontHeight, dpi);
    // The program's name is ASCII: Arial whatever the code page (the message font stood in for it under
    // UTF-8, whose bold face is not bold everywhere).
    info.ProgramFont = CreateDesignFont(19, dpi, true, "Arial", TFontTexts::Ascii);
    SetWindowTextA(dialog, info.Caption.c_str());

    // The design's places, with the labels grown where their texts need it in the fonts this system has.
    const HFONT font = info.FormFont.get();
    const model::TInfoFormPlaces places = model::InfoFormPlaces(
        dpi,
        {TextSize(info.Program, info.ProgramFont.get()), TextSize(info.Version, font), TextSize(info.Copyright, font)},
        info.Copyright.find('\r') != std::string::npos);

    // The client area, centred on the screen.
    RECT frame{0, 0, places.Client.Width, places.Client.Height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    const auto make = [dialog](const char* className, DWORD style, int id, const model::TPlace& place, HFONT itsFont) {
        return MakeControl(dialog, className, style, id, place.Left, place.Top, place.Width, place.Height, itsFont);
    };
    const HWND image = make("STATIC", SS_ICON | SS_REALSIZECONTROL, kInfoIconImage, places.IconImage, font);
    // The image control owns the icon from here on and destroys it with the box.
    if (const HICON icon = CreateIconForDisplay(info.Icon, 32))
        SendMessageA(image, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

    // Owner-drawn labels: centred, never wrapped.
    SetWindowTextA(make("STATIC", SS_OWNERDRAW, kInfoProgramLabel, places.ProgramLabel, info.ProgramFont.get()),
                   info.Program.c_str());
    SetWindowTextA(make("STATIC", SS_OWNERDRAW, kInfoVersionLabel, places.VersionLabel, font), info.Version.c_str());
    SetWindowTextA(make("STATIC", SS_OWNERDRAW, kInfoCopyrightLabel, places.CopyrightLabel, font),
                   info.Copyright.c_str());

    make("STATIC", SS_ETCHEDHORZ, kInfoBevel, places.Bevel1, font);
    const HWND ok = make("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, kInfoOKButton, places.OKButton, font);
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
    const std::wstring wide = AnsiToWide(text);
    DrawTextW(item.hDC, wide.c_str(), static_cast<int>(wide.size()), &place, DT_CENTER | DT_TOP | DT_NOPREFIX);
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
