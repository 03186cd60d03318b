// What the commands of quorvale-cli hand to their output: the results of compare, check and lint, and what
// every output format takes from them. The formats are each in a file of their own (CliFormatText.h,
// CliFormatJson.h, CliFormatSarif.h, CliFormatGithub.h); nothing here or there reads a file.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"
#include "history/OutdatedSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale::cli {

// A warning or an error of a run, as every output carries it: a code that programs may test (it never
// changes for a kind of message), the message as a person reads it, and the file and line it concerns.
struct TRunMessage {
    TRunMessage() = default;
    TRunMessage(std::string code, std::string message, std::string file = {}, uint32_t line = 0)
        : Code(std::move(code)), Message(std::move(message)), File(std::move(file)), Line(line)
    {}

    std::string Code;
    std::string Message;  // UTF-8
    std::string File;     // UTF-8, the path as DIR names it; empty: it concerns no one file
    uint32_t Line = 0;    // 0: no line
};

// What a run warned of and the trouble it met, each in the order met.
struct TRunMessages {
    std::vector<TRunMessage> Warnings;
    std::vector<TRunMessage> Errors;  // trouble: the run ends with exit status 2
};

// The codes of the messages. Errors:
inline constexpr char kNoDirectory[] = "no-directory";          // DIR is no directory
inline constexpr char kNoLanguage[] = "no-language";            // --ref, --cmp or --lang matches no file
inline constexpr char kSameFile[] = "same-file";                // a file would be compared with itself
inline constexpr char kLoadFailed[] = "load-failed";            // a file fails to load (with its line)
inline constexpr char kUnknownRevision[] = "unknown-revision";  // --since names no revision or directory
inline constexpr char kIgnoreFile[] = "ignore-file";            // the --ignore file cannot be read or has a bad line
inline constexpr char kWriteFailed[] = "write-failed";          // a file that the run writes cannot be written
// Warnings:
inline constexpr char kLanguageFallback[] = "language-fallback";  // no file of the language asked for
inline constexpr char kEmptyFile[] = "empty-file";                // a file of the comparison has no entries
inline constexpr char kOutdatedSource[] = "outdated-source";      // the source of outdated items cannot be read
inline constexpr char kOutdatedNote[] = "outdated-note";          // what the source of outdated items says of itself
inline constexpr char kNotCatalogued[] = "not-catalogued";        // a .lng file of DIR that no command sees

// Why a .lng file of DIR is not in its catalogue, as `list` warns of it and `lint` finds it.
inline constexpr char kNotCataloguedText[] =
    "not catalogued: the header names no usable language (Localization[V1.0], then the language name, identifier "
    "and header number, one a line) or the file cannot be read, so no command sees this file";

// "FILE:LINE: message", as compilers put it (without the line, or the file, where it has none).
std::string LocatedText(const TRunMessage& message);

// The outcome of one comparison: the item lines of both pages (no placeholder lines), each with its entry's
// line in its file.
struct TCompareResult {
    const TAvailableLocalization* Reference = nullptr;
    const TAvailableLocalization* Comparison = nullptr;
    TStringList Missing;
    TStringList Unnecessary;
    std::vector<uint32_t> MissingLines;         // beside Missing
    std::vector<uint32_t> UnnecessaryLines;     // beside Unnecessary
    const TOutdatedReport* Outdated = nullptr;  // with --since: the Outdated Items after the Unnecessary Items
};

// The key and the text of an item line ("MMMM-SSSS-PPPP-T:text"), the text in the program's code page.
struct TItemParts {
    std::string_view Key;
    std::string_view Text;
};
TItemParts SplitItemLine(std::string_view itemLine);

// One row of the check table: the counts, or the error of a file that failed to load, or the warning for
// an empty file (which the run's messages carry too).
struct TCheckRow {
    const TAvailableLocalization* Entry = nullptr;
    size_t Missing = 0;
    size_t Unnecessary = 0;
    std::string Error;               // UTF-8, as the error report words it
    std::string Warning;             // UTF-8
    std::optional<size_t> Outdated;  // where the language has a source of outdated items
};

struct TCheckResult {
    const TAvailableLocalization* Reference = nullptr;
    size_t ReferenceTextEntries = 0;
    std::vector<TCheckRow> Rows;
    bool HasOutdated = false;  // some row has an outdated count: the table shows the column
};

// The share of the reference's text entries that a row's language has, in per mille (SharePerMille).
long CheckRowShare(const TCheckResult& result, const TCheckRow& row);

// One finding of lint as it is printed.
struct TLintRecord {
    std::string File;                // UTF-8, as the catalogue names the file (or the ignore file)
    uint32_t Line = 0;               // 0: not known
    std::optional<std::string> Key;  // "MMMM-SSSS-PPPP"; none for a finding about a whole file
    std::string Check;               // a check's name, or "unused-ignore"
    TSeverity Severity = TSeverity::Error;
    std::string Message;               // UTF-8
    std::optional<uint16_t> Language;  // the language it concerns; none for an unused ignore line
};

inline constexpr char kUnusedIgnore[] = "unused-ignore";

// Sorts by file, then line, then check (then language, key and message, so that the order is total).
void SortLintRecords(std::vector<TLintRecord>& records);

// The counts of each severity.
struct TLintSummary {
    size_t Errors = 0, Warnings = 0, Infos = 0;
};
TLintSummary SummarizeLint(const std::vector<TLintRecord>& records);

// The message with the key in front, as the one-line formats show it.
std::string KeyedMessage(const TLintRecord& record);

}  // namespace quorvale::cli
