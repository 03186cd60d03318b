#include "win32/ApplicationShell.h"

#include "model/Application.h"
#include "model/Dpi.h"
#include "model/MainFormModel.h"
#include "win32/WinText.h"

#include <commctrl.h>

#include <cstdint>

namespace quorvale::win32 {

namespace {

TMessageBoxAnswer& MessageBoxAnswer()
{
    static TMessageBoxAnswer answer;
    return answer;
}

TModalHook& ModalHook()
{
    static TModalHook hook;
    return hook;
}

int CALLBACK FoundFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

std::vector<uint8_t> ProgramIconData()
{
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, "PROGRAMICON", MAKEINTRESOURCEA(10));  // 10: RT_RCDATA
    if (resource == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    const auto* begin = static_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(begin, begin + SizeofResource(module, resource));
}

int ScreenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

namespace {

// A function of user32 that older Windows lacks, or none.
template <class Function>
Function User32Function(const char* name)
{
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

}  // namespace

int WindowDpi(HWND window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr)
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    return ScreenDpi();
}

SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, int dpi)
{
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<TAdjustForDpi>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

BYTE CodePageCharset()
{
    CHARSETINFO info{};
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 ||
        !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE))
        return DEFAULT_CHARSET;
    return static_cast<BYTE>(info.ciCharset);
}

bool FontInstalled(const char* family, BYTE charset)
{
    LOGFONTA wanted{};
    wanted.lfCharSet = charset;
    lstrcpynA(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

TFont CreateDesignFont(int pixelHeight, int dpi, bool bold, const char* family)
{
    LOGFONTA font{};
    const BYTE charset = CodePageCharset();
    if (charset != DEFAULT_CHARSET && FontInstalled(family, charset)) {
        lstrcpynA(font.lfFaceName, family, LF_FACESIZE);
    } else {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        lstrcpynA(font.lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
    }
    font.lfHeight = -model::ScaleToDpi(pixelHeight, dpi);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    return TFont(CreateFontIndirectA(&font));
}

int ShowMessageBox(HWND owner, const std::string& text, UINT icon)
{
    const UINT type = MB_OK | icon;
    if (const TMessageBoxAnswer& answer = MessageBoxAnswer())
        return answer(owner, text, type);
    return MessageBoxA(owner, Utf8ToAnsi(text).c_str(), model::kApplicationTitle, type);
}

void SetMessageBoxAnswer(TMessageBoxAnswer answer) { MessageBoxAnswer() = std::move(answer); }

bool AskToProceed(HWND owner, const std::string& title, const std::string& text, const std::string& action)
{
    if (const TMessageBoxAnswer& answer = MessageBoxAnswer())
        return answer(owner, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    // A task dialog names its button by the action; where the system has none, a message box asks with
    // OK and Cancel.
    const std::wstring caption = Utf8ToWide(title), content = Utf8ToWide(text), label = Utf8ToWide(action);
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, label.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.pszWindowTitle = caption.c_str();
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.nDefaultButton = IDCANCEL;
    int pressed = IDCANCEL;
    if (SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return pressed == IDOK;
    return MessageBoxW(owner, content.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

void SetModalHook(TModalHook hook) { ModalHook() = std::move(hook); }

void CallModalHook(HWND window)
{
    if (const TModalHook& hook = ModalHook())
        hook(window);
}

void DispatchLoopMessage(HWND mainWindow, MSG& message, const TPreTranslate& preTranslate)
{
    if (preTranslate && preTranslate(message))
        return;
    if (IsWindow(mainWindow) && IsDialogMessageA(mainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int RunMessageLoop(HWND mainWindow, const TPreTranslate& preTranslate)
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchLoopMessage(mainWindow, message, preTranslate);
    return static_cast<int>(message.wParam);
}

}  // namespace quorvale::win32
