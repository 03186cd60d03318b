#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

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

int Finish(const TConsole& console, const std::string& output, int status)
{
    if (!Write(console, output)) {
        Report(console, "error", "cannot write the output");
        return kExitTrouble;
    }
    return status;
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

std::span<const TCommandSpec* const> CommandSpecs()
{
    static constexpr const TCommandSpec* kCommands[] = {&kListCommand, &kCompareCommand, &kCheckCommand,
                                                        &kLintCommand, &kExportCommand,  &kImportCommand};
    return kCommands;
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
