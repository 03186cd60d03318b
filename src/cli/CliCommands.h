// The commands of quorvale-cli: list, compare, check and lint. Each finds its files, runs the core on them
// and hands a result to its output (CliResults.h); each has a file of its own (CliRun.h).
#pragma once

#include "cli/CliArguments.h"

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

// Runs the command line `args` (without the program name); returns the exit status.
int RunCli(std::span<const std::string> args, const TConsole& console);

// An error as compilers word theirs, so that editors and CI can take it apart: the file and, where known,
// the line before the message as the error report words it ("examples/german.lng:12: Invalid submodule
// number in line 12!"). The file is the one the error names, else `fileName`; with neither, the message
// stands alone.
std::string LocatedErrorText(const std::exception& error, const std::string& fileName = {});

}  // namespace quorvale::cli
