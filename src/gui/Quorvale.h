// The application object's side of the program: its title, its set-up at start and its default error
// report, through which every event handler of the program runs.
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>

#include <exception>
#include <string>

class QWidget;

namespace quorvale::gui {

inline constexpr char kApplicationTitle[] = "Quorvale";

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

// A modal warning box owned by `owner`: "Quorvale", the warning icon and an OK button.
void ShowWarningBox(QWidget* owner, const QString& text);

// Runs one event handler. An error that leaves it is shown by the error report and goes no further, so
// that nothing is thrown through Qt's event loop and the program goes on.
template <class Handler>
void RunHandler(QWidget* owner, Handler&& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowErrorReport(owner, error.what());
        } catch (...) {
            ShowErrorReport(owner, "An unknown error occurred");
        }
    } catch (...) {
        // The report itself failed (out of memory): there is nothing left to show it with.
    }
}

} // namespace quorvale::gui
