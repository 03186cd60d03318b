/*
 * Sets up the application object and gives the rest of the program its message boxes, question
 * box, design font and window centring. The error, warning and question boxes all end in
 * ExecModal, the single place where a dialog either enters Qt's modal loop or, with a hook set, is
 * answered by that hook. The hook is one static object shared by the whole program.
 */
#include "qt/ApplicationShell.h"

#include "qt/IconImage.h"

#include "QuorvaleVersion.h"
#include "core/lng/Localization.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace quorvale::qt {

namespace {

TModalHook& ModalHook()
{
    static TModalHook hook;
    return hook;
}

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // a file name is never taken for markup
    ExecModal(box);
}

}  // namespace

int ExecModal(QDialog& dialog)
{
    const TModalHook& hook = ModalHook();
    if (!hook)
        return dialog.exec();
    // exec() clears the result itself but show() does not, so a dialog used before would otherwise
    // return its earlier answer.
    dialog.setResult(0);
    dialog.show();
    hook(dialog);
    // A dialog that the hook accepted or closed is hidden by now and keeps its result; rejecting
    // one still open gives 0.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void SetModalHook(TModalHook hook) { ModalHook() = std::move(hook); }

void SetupApplication(QApplication& app)
{
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(QUORVALE_DISPLAY_VERSION));
    // The desktop finds the window's entry (and so its icon) by this name, on Wayland above all.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVALE_APP_ID));
    QIcon icon;
    const QByteArray ico = ProgramIconData();
    // Each size gets an image of its own, so that Qt can choose a near one instead of scaling a
    // single image; a size without an image is skipped.
    for (const int size : kProgramIconSizes) {
        const QPixmap image = CreateIconForDepth(ico, size, 32);
        if (!image.isNull())
            icon.addPixmap(image);
    }
    app.setWindowIcon(icon);
}

QFont DesignFont()
{
    static const QString kDesignFamily = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::families().contains(kDesignFamily)
                     ? QFont(kDesignFamily)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Applies to both choices, so the system font loses its own size too.
    font.setPointSize(8);
    return font;
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame's size counts the title bar and borders where they are known. For a frame of 265
    // by 149 on an available area of 1920 by 1040 at the origin, the centre is (959, 519) and the
    // window goes to (827, 445).
    QRect place(QPoint(0, 0), window->frameGeometry().size());
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

bool CheckStartup()
{
    // The box has no owner here, as the check takes no window.
    return model::CheckStartup([](const std::string& text) { ShowErrorBox(nullptr, QString::fromStdString(text)); });
}

void ShowErrorReport(QWidget* owner, const std::string& message)
{
    ShowErrorBox(owner, QString::fromUtf8(ErrorReportText(message)));
}

void ShowErrorBox(QWidget* owner, const QString& text) { ShowBox(owner, QMessageBox::Critical, text); }

void ShowWarningBox(QWidget* owner, const QString& text) { ShowBox(owner, QMessageBox::Warning, text); }

bool AskQuestion(QWidget* owner, const QString& name, const QString& text, const QString& action, bool actionIsDefault)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text, QMessageBox::NoButton, owner);
    box.setObjectName(name);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(actionIsDefault ? yes : cancel);
    // Escape and the close box count as a click on Cancel, whichever button is the default.
    box.setEscapeButton(cancel);
    ExecModal(box);
    // The clicked button is compared because the result of a message box with custom buttons is an
    // opaque value. A box rejected without a click has no clicked button, which also gives false.
    return box.clickedButton() == yes;
}

}  // namespace quorvale::qt
