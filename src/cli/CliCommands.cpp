/*
 * Takes a command line from its arguments to an exit status, and holds the steps that the commands
 * share. RunCli checks the code page, parses the arguments and passes the options to the function
 * of the chosen command. A command sends its warnings and errors through TReporter, which prints
 * them and keeps them for the machine-readable formats. It ends in Finish or, when it cannot go
 * on, in FinishTrouble; both write to the output stream, and a failed write turns the status into
 * trouble.
 */
#include "cli/CliCommands.h"

#include "cli/CliFormatGithub.h"
#include "cli/CliFormatJson.h"
#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <cstdint>

namespace quorvale::cli {

namespace {

// Writes the output and tells whether it reached its stream.
bool Write(const TConsole& console, const std::string& text)
{
    console.Out << text;
    // Text may sit in the buffer until the flush, so a full disk or closed pipe can show only
    // after it; testing the stream earlier would miss that.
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
    // A result that did not reach its reader must not pass for success, so the given status is
    // dropped.
    if (!Write(console, output)) {
        Report(console, "error", "cannot write the output");
        return kExitTrouble;
    }
    return status;
}

void TReporter::Warn(TRunMessage message)
{
    // Print first: the next line moves the message away.
    Report(FConsole, "warning", LocatedText(message));
    FMessages.Warnings.push_back(std::move(message));
}

// For a warning that the text output shows itself, such as the outdated notes of compare: kept for
// JSON, not printed.
void TReporter::KeepWarning(TRunMessage message) { FMessages.Warnings.push_back(std::move(message)); }

// The suffix and the indented lines go to the error stream only; the kept message is without them.
void TReporter::Fail(TRunMessage message, std::string_view suffix, const std::vector<std::string>& lines)
{
    Report(FConsole, "error", LocatedText(message) + std::string(suffix));
    for (const std::string& line : lines)
        FConsole.Err << "  " << ForStream(line, FConsole.ErrIsTerminal) << '\n';
    FMessages.Errors.push_back(std::move(message));
}

TRunMessage LoadFailure(const std::exception& error, const std::string& fileName)
{
    TRunMessage message{kLoadFailed, ErrorReportText(error.what()), {}, 0};
    // Null for any exception that is not an EFileError; such an error has no line, and its file
    // can only be the caller's fileName.
    const auto* located = dynamic_cast<const EFileError*>(&error);
    const std::string& file = located != nullptr && !located->FileName.empty() ? located->FileName : fileName;
    if (!file.empty())
        message.File = PathForDisplay(file);
    // A line number is kept only together with a file. Larger numbers are capped, not wrapped:
    // 5000000000 becomes 4294967295.
    if (located != nullptr && !message.File.empty())
        message.Line = static_cast<uint32_t>(std::min<uint64_t>(located->Line, UINT32_MAX));
    return message;
}

std::string LocatedErrorText(const std::exception& error, const std::string& fileName)
{
    return LocatedText(LoadFailure(error, fileName));
}

// Text and SARIF write nothing to the output stream here; the messages already stand on the error
// stream.
int FinishTrouble(const TReporter& reporter, TFormat format, std::string_view command)
{
    const TConsole& console = reporter.Console();
    switch (format) {
    case TFormat::Json: return Finish(console, FormatTroubleJson(command, reporter.Messages()), kExitTrouble);
    case TFormat::Github:
        return Finish(console, FormatGithubMessages(reporter.Messages(), console.OutIsTerminal), kExitTrouble);
    // A SARIF log without results would tell a code-scanning service that every finding it holds is gone.
    case TFormat::Sarif:
    case TFormat::Text: break;
    }
    return kExitTrouble;
}

std::span<const TCommandSpec* const> CommandSpecs()
{
    // Static, because the returned span points into the array after the function has returned.
    static constexpr const TCommandSpec* kCommands[] = {&kListCommand, &kCompareCommand, &kCheckCommand,
                                                        &kLintCommand, &kExportCommand,  &kImportCommand};
    return kCommands;
}

int RunCli(std::span<const std::string> args, const TConsole& console)
{
    try {
        // Called only for the exception it may throw, so that an unusable code page ends the run
        // before any argument is read.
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
    // Reached only by a value outside the enumeration. The switch has no default label, so
    // compilers can warn when a new command lacks its case.
    return kExitTrouble;
}

}  // namespace quorvale::cli
