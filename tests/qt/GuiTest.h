// The window's tests: Qt Test classes, one per unit, each run by ctest in a process of its own on the
// offscreen platform, and a watcher that answers the modal windows so that no test waits on one.
#pragma once

#include "qt/ApplicationShell.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvale::test {

using TTestFactory = std::function<std::unique_ptr<QObject>()>;
bool RegisterGuiTest(const char* name, TTestFactory factory);

#define QUORVALE_GUI_TEST(Class)                                                                                       \
    static const bool Class##Registered =                                                                              \
        quorvale::test::RegisterGuiTest(#Class, [] { return std::make_unique<Class>(); })

// One modal window as the watcher found it.
struct TSeenModal {
    QString ClassName;
    QString Title;
    QString Text;  // a message box's text
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool BusyCursor = false;  // the application's busy cursor was on while it was open
    bool Forced = false;      // the action left it open and the watcher closed it
};

// Answers the program's modal windows while it lives, through the modal hook of ExecModal: each one is
// recorded and handed to the action, which by default closes it; one that the action leaves open is
// rejected (and marked Forced), so that a test can never wait on it. Nothing is polled: the action runs
// inside the call that opens the window.
class TModalWatcher {
public:
    using TAction = std::function<void(QWidget*)>;

    explicit TModalWatcher(TAction action = {}) : FAction(std::move(action))
    {
        qt::SetModalHook([this](QDialog& dialog) { Answer(dialog); });
    }
    ~TModalWatcher() { qt::SetModalHook({}); }
    TModalWatcher(const TModalWatcher&) = delete;
    TModalWatcher& operator=(const TModalWatcher&) = delete;

    QList<TSeenModal> Seen;

private:
    void Answer(QDialog& dialog)
    {
        TSeenModal seen;
        seen.ClassName = QString::fromLatin1(dialog.metaObject()->className());
        seen.Title = dialog.windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            seen.Text = box->text();
            seen.Icon = box->icon();
        }
        seen.BusyCursor =
            QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        Seen.append(seen);
        if (FAction)
            FAction(&dialog);
        else
            dialog.reject();
        if (dialog.isVisible())
            Seen.last().Forced = true;
    }

    TAction FAction;
};

}  // namespace quorvale::test
