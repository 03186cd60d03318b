// What the files of the commands share: messages on standard error and the end of a run (the catalogue and
// the languages that the options name are in CliLanguages.h). Each command lives in a file of its own (CliList.cpp,
// CliCompare.cpp, CliCheck.cpp, CliLint.cpp, CliExport.cpp, CliImport.cpp); RunCli (CliCommands.cpp) picks one.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliLanguages.h"
#include "core/lng/Localization.h"

#include <string>
#include <string_view>

namespace quorvale::cli {

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message);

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
