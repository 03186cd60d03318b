// The window's tests: Qt Test classes, one per unit, each run by ctest in a process of its own on the
// offscreen platform, and a watcher that answers the modal boxes so that no test waits on one.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvale::test {

using TTestFactory = std::function<std::unique_ptr<QObject>()>;
bool RegisterGuiTest(const char* name, TTestFactory factory);

#define QUORVALE_GUI_TEST(Class) \
    static const bool Class##Registered = quorvale::test::RegisterGuiTest(#Class, [] { return std::make_unique<Class>(); })

// One modal window as the watcher found it.
struct TSeenModal {
    QString ClassName;
    QString Title;
    QString Text;                               // a message box's text
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool BusyCursor = false;                    // the application's busy cursor was on while it was open
    bool Forced = false;                        // the action left it open and the watcher closed it
};

// Watches for modal windows while it lives. Each one is recorded and handed to the action, which by
// default closes it; one that is still open 5 seconds later is closed anyway (and marked Forced), so that
// a test can never wait on it.
class TModalWatcher : public QObject {
public:
    using TAction = std::function<void(QWidget*)>;

    explicit TModalWatcher(TAction action = {}) : FAction(std::move(action))
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start(5);
    }

    QList<TSeenModal> Seen;

private:
    static void Close(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (modal == FCurrent) {
            if (FOpenFor.elapsed() > 5000) {
                Seen.last().Forced = true;
                Close(modal);
            }
            return;
        }
        FCurrent = modal;
        FOpenFor.start();
        TSeenModal seen;
        seen.ClassName = QString::fromLatin1(modal->metaObject()->className());
        seen.Title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.Text = box->text();
            seen.Icon = box->icon();
        }
        seen.BusyCursor = QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        Seen.append(seen);
        if (FAction)
            FAction(modal);
        else
            Close(modal);
    }

    TAction FAction;
    QTimer FTimer;
    QPointer<QWidget> FCurrent;
    QElapsedTimer FOpenFor;
};

} // namespace quorvale::test
