// The program's main block: the application object with its title, the main window as its main form, and
// the event loop until that window closes.
#include "qt/ApplicationShell.h"
#include "qt/MainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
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
