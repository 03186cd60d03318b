// The commands of quorvale-cli: list, compare and check, and the output of each in text and JSON.
#pragma once

#include "CliArguments.h"
#include "Comparison.h"
#include "Localization.h"

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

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

// The outcome of one comparison: the item lines of both pages (no placeholder lines) and the warnings
// given, in UTF-8.
struct TCompareResult {
    const TAvailableLocalization* Reference = nullptr;
    const TAvailableLocalization* Comparison = nullptr;
    TStringList Missing;
    TStringList Unnecessary;
    std::vector<std::string> Warnings;
};

std::string FormatCompareText(const TCompareResult& result, TOnly only, bool terminal);
std::string FormatCompareJson(const TCompareResult& result, TOnly only);

// One row of the check table: the counts, or the error of a file that failed to load, or the warning for
// an empty file.
struct TCheckRow {
    const TAvailableLocalization* Entry = nullptr;
    size_t Missing = 0;
    size_t Unnecessary = 0;
    std::string Error;    // UTF-8, as the error report words it
    std::string Warning;  // UTF-8
};

struct TCheckResult {
    const TAvailableLocalization* Reference = nullptr;
    size_t ReferenceTextEntries = 0;
    std::vector<TCheckRow> Rows;
    std::vector<std::string> Warnings;  // those that concern the whole check
};

// The number of text entries of a loaded file.
size_t CountTextEntries(const TLocalization& tree);

std::string FormatCheckText(const TCheckResult& result, bool terminal);
std::string FormatCheckJson(const TCheckResult& result);

} // namespace quorvale::cli
