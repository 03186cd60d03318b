/*
 * Turns the exception being handled into the text of an error report, and uses that text at start
 * for a code page setting that cannot be used.
 */
#include "model/Application.h"

#include "core/lng/Localization.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

#include <cstdio>

namespace quorvale::model {

std::string FileLocationText(const std::string& fileName, uint64_t line)
{
    std::string text = PathForDisplay(ExtractFileName(fileName));
    if (line > 0)
        text += ", line " + std::to_string(line);
    return text;
}

std::string CurrentErrorReportText()
{
    try {
        // Rethrown so that the handlers below can tell its type; with no exception being handled,
        // this line ends the program.
        throw;
    } catch (const EFileError& error) {
        std::string text = ErrorReportText(error.what());
        if (!error.FileName.empty())
            text += "\n" + FileLocationText(error.FileName, error.Line);
        return text;
    } catch (const std::exception& error) {
        return ErrorReportText(error.what());
    } catch (...) {
        return ErrorReportText(kUnknownError);
    }
}

bool CheckStartup(const TErrorReport& report)
{
    try {
        ActiveCodePage();
        return true;
    } catch (...) {
        const std::string text = CurrentErrorReportText();
        std::fprintf(stderr, "quorvale: %s\n", text.c_str());
        // An error thrown by the report is handed to the empty second one and dropped.
        RunReported([&] { report(text); }, [](const std::string&) {});
        return false;
    }
}

}  // namespace quorvale::model
