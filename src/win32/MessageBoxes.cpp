/*
 * Puts a notice or a question to the user, or hands it to one stored answer function instead. Both
 * calls check that function first, so while it is set no window opens and the text stays UTF-8.
 * Otherwise the notice goes out as ANSI text and the question as Unicode.
 */
#include "win32/MessageBoxes.h"

#include "model/Application.h"
#include "win32/WinText.h"

#include <commctrl.h>

namespace quorvale::win32 {

namespace {

TMessageBoxAnswer& MessageBoxAnswer()
{
    static TMessageBoxAnswer answer;
    return answer;
}

}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, UINT icon)
{
    const UINT type = MB_OK | icon;
    if (const TMessageBoxAnswer& answer = MessageBoxAnswer())
        return answer(owner, text, type);
    return MessageBoxA(owner, Utf8ToAnsi(text).c_str(), model::kApplicationTitle, type);
}

void SetMessageBoxAnswer(TMessageBoxAnswer answer) { MessageBoxAnswer() = std::move(answer); }

bool AskToProceed(HWND owner, const std::string& title, const std::string& text, const std::string& action,
                  bool actionIsDefault)
{
    // Used by the answer function and the fallback box; the task dialog takes its default from
    // nDefaultButton.
    const UINT type = MB_OKCANCEL | MB_ICONQUESTION | (actionIsDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
    if (const TMessageBoxAnswer& answer = MessageBoxAnswer())
        return answer(owner, text, type) == IDOK;
    // A task dialog names its button by the action; where the system has none, a message box asks with
    // OK and Cancel.
    const std::wstring caption = Utf8ToWide(title), content = Utf8ToWide(text), label = Utf8ToWide(action);
    // The button carries IDOK, so a press is compared as in the fallback box. Only the label's
    // pointer is stored, so the string must outlive the dialog.
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, label.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.pszWindowTitle = caption.c_str();
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.nDefaultButton = actionIsDefault ? IDOK : IDCANCEL;
    int pressed = IDCANCEL;
    if (SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return pressed == IDOK;
    return MessageBoxW(owner, content.c_str(), caption.c_str(), type) == IDOK;
}

}  // namespace quorvale::win32
