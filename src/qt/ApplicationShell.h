// The application object's side of the program on Qt: its title, its set-up at start, its modal boxes and
// its default error report, through which every event handler of the program runs (the policy itself is
// the window model's, Application.h).
#pragma once

#include "model/Application.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace quorvale::qt {

using model::kApplicationTitle;

// Names the application ("Quorvale" as its title) and gives it the program icon.
void SetupApplication(QApplication& app);

// The font that the windows are designed with: "MS Sans Serif" at 8 points where it is installed, else
// the system's sans serif at 8 points.
QFont DesignFont();

// Places a window in the centre of its screen's available area.
void CentreOnScreen(QWidget* window);

// Settles the program's code page. A setting that cannot be used is shown in the error report and gives
// false: the program cannot run with it.
bool CheckStartup();

// The default error report: a modal box titled "Quorvale" with the error icon and an OK button, showing
// `message` (UTF-8) with a "." appended when its last character sorts after ".".
void ShowErrorReport(QWidget* owner, const std::string& message);

// The same box showing `text` as it is.
void ShowErrorBox(QWidget* owner, const QString& text);

// A modal warning box owned by `owner`: "Quorvale", the warning icon and an OK button.
void ShowWarningBox(QWidget* owner, const QString& text);

// Runs one event handler. An error that leaves it is shown by the error report and goes no further, so
// that nothing is thrown through Qt's event loop and the program goes on.
template <class Handler>
void RunHandler(QWidget* owner, Handler&& handler) noexcept
{
    model::RunReported(std::forward<Handler>(handler),
                       [owner](const std::string& text) { ShowErrorBox(owner, QString::fromStdString(text)); });
}

// A modal question owned by `owner` and named `name`: "Quorvale", the question icon, `text` as plain text,
// and two buttons, `action` and Cancel, of which Enter presses `action` where `actionIsDefault`, else
// Cancel; Escape is Cancel. True for `action`.
bool AskQuestion(QWidget* owner, const QString& name, const QString& text, const QString& action, bool actionIsDefault);

// Shows a dialog modally and returns its result. Every modal window of the program (message boxes, the
// folder picker, the About box) opens through here.
int ExecModal(QDialog& dialog);

// For tests: while a hook is set, ExecModal shows the dialog without a modal loop of its own, hands it to
// the hook, which answers it as a user would (a click, a key, a close), and returns its result; a dialog
// that the hook left open is rejected. No event loop runs and nothing is polled. An empty hook restores
// the real modal loop.
using TModalHook = std::function<void(QDialog& dialog)>;
void SetModalHook(TModalHook hook);

}  // namespace quorvale::qt
