// What the files of the commands share: messages on standard error, the catalogue of DIR, the lookup of a
// language that an option names, and the end of a run. Each command lives in a file of its own (CliList.cpp,
// CliCompare.cpp, CliCheck.cpp, CliLint.cpp, CliExport.cpp, CliImport.cpp); RunCli (CliCommands.cpp) picks one.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "core/lng/Localization.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorvale::cli {

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message);

// The position of the language that an option names; when none matches, -1 after saying so and listing
// what the directory has.
int FindOrReport(const TConsole& console, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list);

// Writes the output and returns `status`, or kExitTrouble after saying so when it did not reach its stream.
int Finish(const TConsole& console, const std::string& output, int status);

// The catalogue of `directory`; none after saying so when there is no such directory.
std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory);

int RunList(const TCliOptions& options, const TConsole& console);
int RunCompare(const TCliOptions& options, const TConsole& console);
int RunCheck(const TCliOptions& options, const TConsole& console);
int RunLint(const TCliOptions& options, const TConsole& console);
int RunExport(const TCliOptions& options, const TConsole& console);
int RunImport(const TCliOptions& options, const TConsole& console);

}  // namespace quorvale::cli
