// The program's main block: the options that print and end, then the application object with its title, the
// main window as its main form, and the event loop until that window closes.
#include "model/ProgramOptions.h"
#include "qt/ApplicationShell.h"
#include "qt/MainWindow.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // --help and --version print and end before Qt starts: they need no display.
    if (const std::optional<std::string> text =
            quorvale::model::ProgramOptionText(std::vector<std::string>(argv + 1, argv + argc))) {
        if (std::fputs(text->c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fputs("quorvale: cannot write the output\n", stderr);
            return 2;
        }
        return 0;
    }
    QApplication app(argc, argv);
    quorvale::qt::SetupApplication(app);
    if (!quorvale::qt::CheckStartup())
        return 1;
    // The busy cursor from the very start: the window is made, shown and painted, and the first directory
    // is scanned and compared under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    quorvale::qt::TMainForm form;
    QObject::connect(&form, &quorvale::qt::TMainForm::Started, [] { QApplication::restoreOverrideCursor(); });
    form.ShowThenScan();
    return app.exec();
}
