#include "Application.h"

#include "CodePage.h"
#include "Localization.h"

#include <cstdio>

namespace quorvale::model {

std::string CurrentErrorReportText()
{
    try {
        throw;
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
        RunReported([&] { report(text); }, [](const std::string&) {});
        return false;
    }
}

} // namespace quorvale::model
