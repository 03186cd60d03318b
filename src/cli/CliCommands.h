// The commands of quorvale-cli: list, compare and check. Each finds its files, runs the core on them and
// hands a result to its output (CliOutput.h).
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "core/Comparison.h"
#include "core/Localization.h"

#include <cstddef>
#include <exception>
#include <ostream>
#include <span>
#include <string>

namespace quorvale::cli {

// Exit status of compare and check.
inline constexpr int kExitNothingFound = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitTrouble = 2;

// Where the program writes, and whether each stream is a terminal (then control characters in texts are
// shown escaped).
struct TConsole {
    std::ostream& Out;
    std::ostream& Err;
    bool OutIsTerminal = false;
    bool ErrIsTerminal = false;
};

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message);

// The position of the language that an option names; when none matches, -1 after saying so and listing
// what the directory has.
int FindOrReport(const TConsole& console, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list);

// Writes the output; returns `status`, or kExitTrouble when the output did not reach its stream.
int Finish(const TConsole& console, const std::string& output, int status);

// The catalogue of `directory`; none, after saying so, when it is no directory.
std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory);

// export and import (CliExport.cpp, CliImport.cpp).
int RunExport(const TCliOptions& options, const TConsole& console);
int RunImport(const TCliOptions& options, const TConsole& console);

// Runs the command line `args` (without the program name); returns the exit status.
int RunCli(std::span<const std::string> args, const TConsole& console);

// An error as compilers word theirs, so that editors and CI can take it apart: the file and, where known,
// the line before the message as the error report words it ("examples/german.lng:12: Invalid submodule
// number in line 12!"). The file is the one the error names, else `fileName`; with neither, the message
// stands alone.
std::string LocatedErrorText(const std::exception& error, const std::string& fileName = {});

// The name of an entry's file without its directory.
std::string EntryFileName(const TAvailableLocalization& entry);

// The position in `list` of the language that `language` names, or -1: an identifier is looked up with
// FindLocalizationByLangID, a file name must equal an entry's file name exactly.
int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language);

// The number of text entries of a loaded file.
size_t CountTextEntries(const TLocalization& tree);

}  // namespace quorvale::cli
