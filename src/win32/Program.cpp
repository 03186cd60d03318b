// The program's main block on Win32: the options that print and end, the start-up check, the common
// controls, the main window and its message loop until it closes.
#include "model/Application.h"
#include "model/ProgramOptions.h"
#include "win32/ApplicationShell.h"
#include "win32/MainWindow.h"
#include "win32/MessageBoxes.h"
#include "win32/MessageLoop.h"

#include <commctrl.h>
#include <ole2.h>

#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    using namespace quorvale;
    // --help and --version print and end before any window is made.
    if (const std::optional<std::string> text =
            model::ProgramOptionText(std::vector<std::string>(argv + 1, argv + argc)))
        return win32::PrintOptionText(*text);
    if (!model::CheckStartup([](const std::string& text) { win32::ShowMessageBox(nullptr, text, MB_ICONERROR); }))
        return 1;
    OleInitialize(nullptr);  // the shell's folder browser needs COM on this thread
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    int code = 1;
    model::RunReported(
        [&] {
            win32::TMainForm form(win32::StartupFromCommandLine(argc, argv));
            form.SetQuitOnDestroy(true);
            form.Show();
            code = win32::RunMessageLoop(form.Handle(),
                                         [&form](const MSG& message) { return form.PreTranslateMessage(message); });
        },
        [](const std::string& text) { win32::ShowMessageBox(nullptr, text, MB_ICONERROR); });
    OleUninitialize();
    return code;
}
