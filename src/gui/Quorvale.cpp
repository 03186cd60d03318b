/*
 * Prepares the application object at start and serves the windows with their font, their placement
 * and their message boxes. Errors and warnings share one modal box, which ShowErrorReport and
 * ShowWarningBox reach with different icons. CheckStartup turns a failure to settle the code page
 * into such a report, so the QApplication has to exist before it runs.
 */
#include "Quorvale.h"

#include "IconUtils.h"

#include "CodePage.h"
#include "Localization.h"
#include "QuorvaleVersion.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <QMessageBox>
#include <QPixmap>

#include <cstdio>

namespace quorvale::gui {

namespace {

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // a file name is never taken for markup
    box.exec();
}

} // namespace

void SetupApplication(QApplication& app)
{
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(QUORVALE_DISPLAY_VERSION));
    QIcon icon;
    const QByteArray ico = ProgramIconData();
    // A size that yields no pixmap is left out, so the icon may end up with one size or none and
    // start-up still goes on.
    for (const int size : {16, 32}) {
        const QPixmap image = CreateIconForDepth(ico, size, 32);
        if (!image.isNull())
            icon.addPixmap(image);
    }
    app.setWindowIcon(icon);
}

QFont DesignFont()
{
    static const QString kDesignFamily = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::families().contains(kDesignFamily) ? QFont(kDesignFamily)
                                                                  : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame's size is used because move() places the frame, title bar included. A 400 x 300
    // frame in an available area of 1920 x 1040 at the origin goes to (760, 370).
    QRect place(QPoint(0, 0), window->frameGeometry().size());
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

bool CheckStartup()
{
    try {
        // Called only for the exception it throws when the setting cannot be used; the result is
        // dropped.
        ActiveCodePage();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvale: %s\n", ErrorReportText(error.what()).c_str());
        ShowErrorReport(nullptr, error.what());
        return false;
    }
}

void ShowErrorReport(QWidget* owner, const std::string& message)
{
    ShowBox(owner, QMessageBox::Critical, QString::fromUtf8(ErrorReportText(message)));
}

void ShowWarningBox(QWidget* owner, const QString& text)
{
    ShowBox(owner, QMessageBox::Warning, text);
}

} // namespace quorvale::gui
