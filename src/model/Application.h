// What every window of the program shares apart from its toolkit: the application's title and fixed texts,
// the default error report for errors that leave an event handler, and the check of the program's setting
// at start. No GUI library here.
#pragma once

#include "QuorvaleVersion.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace quorvale::model {

inline constexpr char kApplicationTitle[] = "Quorvale";
inline constexpr char kAboutCaption[] = "About Quorvale";
inline constexpr char kProgramName[] = "Quorvale";
inline constexpr char kVersionText[] = "Version " QUORVALE_DISPLAY_VERSION;
inline constexpr char kCopyrightLine[] = "(c) 2026 the Quorvale developers";
inline constexpr char kSelectDirectoryPrompt[] = "Please select the directory containing the language files.";
inline constexpr char kUnknownError[] = "An unknown error occurred";

// Shows one error report: a modal box titled kApplicationTitle with the error icon and an OK button.
// `text` (UTF-8) is already worded as the report shows it.
using TErrorReport = std::function<void(const std::string& text)>;

// Where an error about a file happened, as a person reads it: the file's name as the language lists show
// it, and the line where known: "german.lng, line 12", or "german.lng".
std::string FileLocationText(const std::string& fileName, uint64_t line);

// The text that the report shows for the exception being handled: its message with a "." appended when
// the last character sorts after "." (ErrorReportText), or kUnknownError for anything that is no
// std::exception (worded the same way). An error about a file (EFileError) names it on a second line,
// FileLocationText. Call it only inside a catch block.
std::string CurrentErrorReportText();

// Runs one event handler. An error that leaves it is shown through `report` and goes no further, so that
// nothing is thrown through a toolkit's event loop and the program goes on. Should the report itself fail
// (out of memory), there is nothing left to show it with and the error is dropped.
template <class Handler>
void RunReported(Handler&& handler, const TErrorReport& report) noexcept
{
    try {
        try {
            handler();
        } catch (...) {
            report(CurrentErrorReportText());
        }
    } catch (...) {
    }
}

// Settles the program's code page before any window is made. A setting that cannot be used is written to
// standard error ("quorvale: <text>") and shown through `report`, and gives false: the program cannot run
// with it.
bool CheckStartup(const TErrorReport& report);

}  // namespace quorvale::model
