/*
 * Runs the thread's messages through the caller's filter, dialog navigation and normal dispatch,
 * and separately keeps the one hook for modal windows.
 */
#include "win32/MessageLoop.h"

namespace quorvale::win32 {

namespace {

TModalHook& ModalHook()
{
    static TModalHook hook;
    return hook;
}

}  // namespace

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
    // Once the window is destroyed, messages still arriving before WM_QUIT are dispatched
    // normally.
    if (IsWindow(mainWindow) && IsDialogMessageW(mainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop(HWND mainWindow, const TPreTranslate& preTranslate)
{
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchLoopMessage(mainWindow, message, preTranslate);
    return static_cast<int>(message.wParam);
}

}  // namespace quorvale::win32
