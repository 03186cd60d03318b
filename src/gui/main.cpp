// The program's main block: the application object with its title, the main window as its main form, and
// the event loop until that window closes.
#include "Main.h"
#include "Quorvale.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quorvale::gui::SetupApplication(app);
    if (!quorvale::gui::CheckStartup())
        return 1;
    quorvale::gui::TMainForm form;
    form.show();
    return app.exec();
}
