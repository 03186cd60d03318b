// What the files of the commands share: messages on standard error and the end of a run (the catalogue and
// the languages that the options name are in CliLanguages.h). Each command lives in a file of its own (CliList.cpp,
// CliCompare.cpp, CliCheck.cpp, CliLint.cpp, CliExport.cpp, CliImport.cpp); RunCli (CliCommands.cpp) picks one.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliLanguages.h"
#include "cli/CliResults.h"
#include "core/lng/Localization.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message);

// The warnings and the trouble of a run: each is said on standard error as it comes ("warning: FILE:LINE:
// message"), and kept for the output, whose "warnings" and "errors" carry them.
class TReporter {
public:
    explicit TReporter(const TConsole& console) : FConsole(console) {}

    void Warn(TRunMessage message);
    // Keeps a warning without saying it: for what the text output shows in its own place.
    void KeepWarning(TRunMessage message);
    // Says the error, with `suffix` and then `lines`, one each, for a person (such as what the directory
    // has), and keeps it.
    void Fail(TRunMessage message, std::string_view suffix = {}, const std::vector<std::string>& lines = {});

    const TConsole& Console() const { return FConsole; }
    const TRunMessages& Messages() const { return FMessages; }
    bool Failed() const { return !FMessages.Errors.empty(); }

private:
    const TConsole& FConsole;
    TRunMessages FMessages;
};

// An exception as a load failure of `fileName` (or of the file it names itself).
TRunMessage LoadFailure(const std::exception& error, const std::string& fileName = {});

// The end of a run that met trouble before it had a result: in JSON the object with the errors and warnings
// and nothing else, for GitHub their workflow commands; in text (and SARIF) nothing but standard error's
// lines. Returns kExitTrouble.
int FinishTrouble(const TReporter& reporter, TFormat format, std::string_view command);

// Writes the output and returns `status`, or kExitTrouble after saying so when it did not reach its stream.
int Finish(const TConsole& console, const std::string& output, int status);

// Each command's name and options, in the file of the command (export's and import's in
// CliExchangeOptions.cpp).
extern const TCommandSpec kListCommand;
extern const TCommandSpec kCompareCommand;
extern const TCommandSpec kCheckCommand;
extern const TCommandSpec kLintCommand;
extern const TCommandSpec kExportCommand;
extern const TCommandSpec kImportCommand;

int RunList(const TCliOptions& options, const TConsole& console);
int RunCompare(const TCliOptions& options, const TConsole& console);
int RunCheck(const TCliOptions& options, const TConsole& console);
int RunLint(const TCliOptions& options, const TConsole& console);
int RunExport(const TCliOptions& options, const TConsole& console);
int RunImport(const TCliOptions& options, const TConsole& console);

}  // namespace quorvale::cli
