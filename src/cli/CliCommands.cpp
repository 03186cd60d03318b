#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/text/CodePage.h"
#include "core/platform/Platform.h"

namespace quorvale::cli {

namespace {

// Writes the output and tells whether it reached its stream.
bool Write(const TConsole& console, const std::string& text)
{
    console.Out << text;
    console.Out.flush();
    return static_cast<bool>(console.Out);
}

}  // namespace

void Report(const TConsole& console, std::string_view kind, std::string_view message)
{
    console.Err << kind << ": " << ForStream(message, console.ErrIsTerminal) << '\n';
}

int FindOrReport(const TConsole& console, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list)
{
    const int index = FindLanguage(list, language);
    if (index >= 0)
        return index;
    std::string message = "no language file matches " + std::string(option) + " " + language.Text;
    if (language.LangID && *language.LangID == 0)
        message += " (your language, " + LangIDText(GetUserDefaultLangID()) + ")";
    message += " in " + PathForDisplay(directory);
    if (list.empty()) {
        Report(console, "error", message + ", which holds no usable .lng file");
        return -1;
    }
    Report(console, "error", message + "; it has:");
    for (const TAvailableLocalization& entry : list)
        console.Err << "  " << ForStream(CatalogueDisplayText(entry), console.ErrIsTerminal) << '\n';
    return -1;
}

int Finish(const TConsole& console, const std::string& output, int status)
{
    if (!Write(console, output)) {
        Report(console, "error", "cannot write the output");
        return kExitTrouble;
    }
    return status;
}

std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory)
{
    if (!DirectoryExists(directory)) {
        Report(console, "error", "no such directory: " + PathForDisplay(directory));
        return nullptr;
    }
    return GetAvailableLocalizations(directory);
}

std::string LocatedErrorText(const std::exception& error, const std::string& fileName)
{
    const std::string message = ErrorReportText(error.what());
    const auto* located = dynamic_cast<const EFileError*>(&error);
    const std::string& file = located != nullptr && !located->FileName.empty() ? located->FileName : fileName;
    if (file.empty())
        return message;
    std::string place = PathForDisplay(file);
    if (located != nullptr && located->Line != 0)
        place += ':' + std::to_string(located->Line);
    return place + ": " + message;
}

std::string EntryFileName(const TAvailableLocalization& entry) { return ExtractFileName(entry.FileName); }

int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language)
{
    if (language.LangID)
        return IndexOfLocalization(list, FindLocalizationByLangID(list, *language.LangID));
    for (size_t k = 0; k < list.size(); ++k)
        if (EntryFileName(list[k]) == language.Text)
            return static_cast<int>(k);
    return -1;
}

int RunCli(std::span<const std::string> args, const TConsole& console)
{
    try {
        ActiveCodePage();
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }
    TCliOptions options;
    try {
        options = ParseArguments(args);
    } catch (const EUsage& error) {
        Report(console, "error", std::string(error.what()) + " (see quorvale-cli --help)");
        return kExitTrouble;
    }
    switch (options.Command) {
    case TCommand::Help: return Finish(console, HelpText(), kExitNothingFound);
    case TCommand::Version: return Finish(console, VersionText(), kExitNothingFound);
    case TCommand::List: return RunList(options, console);
    case TCommand::Compare: return RunCompare(options, console);
    case TCommand::Check: return RunCheck(options, console);
    case TCommand::Lint: return RunLint(options, console);
    case TCommand::Export: return RunExport(options, console);
    case TCommand::Import: return RunImport(options, console);
    }
    return kExitTrouble;
}

}  // namespace quorvale::cli
