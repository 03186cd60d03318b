// The commands of quorvale-cli: list, compare and check. Each finds its files, runs the core on them and
// hands a result to its output (CliOutput.h).
#pragma once

#include "CliArguments.h"
#include "CliOutput.h"
#include "Comparison.h"
#include "Localization.h"

#include <cstddef>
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

// Runs the command line `args` (without the program name); returns the exit status.
int RunCli(std::span<const std::string> args, const TConsole& console);

// The name of an entry's file without its directory.
std::string EntryFileName(const TAvailableLocalization& entry);

// The position in `list` of the language that `language` names, or -1: an identifier is looked up with
// FindLocalizationByLangID, a file name must equal an entry's file name exactly.
int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language);

// The number of text entries of a loaded file.
size_t CountTextEntries(const TLocalization& tree);

} // namespace quorvale::cli
