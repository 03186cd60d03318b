// What quorvale-cli prints: the results of its commands and their text and JSON forms. The commands fill
// the results (CliCommands.cpp); nothing here reads a file.
#pragma once

#include "cli/CliArguments.h"
#include "core/checks/CheckTable.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"
#include "history/OutdatedSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// The outcome of one comparison: the item lines of both pages (no placeholder lines) and the warnings
// given, in UTF-8.
struct TCompareResult {
    const TAvailableLocalization* Reference = nullptr;
    const TAvailableLocalization* Comparison = nullptr;
    TStringList Missing;
    TStringList Unnecessary;
    std::vector<std::string> Warnings;
    const TOutdatedReport* Outdated = nullptr;  // with --since: the Outdated Items after the Unnecessary Items
};

std::string FormatCompareText(const TCompareResult& result, TOnly only, bool terminal);
std::string FormatCompareJson(const TCompareResult& result, TOnly only);

// One row of the check table: the counts, or the error of a file that failed to load, or the warning for
// an empty file.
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
    std::vector<std::string> Warnings;  // those that concern the whole check
    bool HasOutdated = false;           // some row has an outdated count: the table shows the column
};

// The version of the JSON outputs of compare, check and lint, their first member "formatVersion"; it grows
// with each change that a reader may notice. 2: one naming across the three (file, language as 0x0407,
// languageName), shares rounded. The JSON Schema quorvale-cli.schema.json describes them.
inline constexpr int64_t kJsonFormatVersion = 2;

std::string FormatCheckText(const TCheckResult& result, bool terminal);
std::string FormatCheckJson(const TCheckResult& result);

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

// "FILE:LINE: SEVERITY: MESSAGE [CHECK]" per finding (the key before the message).
std::string FormatLintText(const std::vector<TLintRecord>& records, bool terminal);
// "3 errors, 1 warning, 0 info" for standard error.
std::string FormatLintSummary(const TLintSummary& summary);
std::string FormatLintJson(const std::vector<TLintRecord>& records);
// SARIF 2.1.0, one rule per check.
// What a SARIF log says of the program and of where its paths start.
struct TSarifTool {
    std::string_view Version;         // "1.1.0"
    std::string_view InformationUri;  // absolute; also each rule's helpUri
    // The working directory (UTF-8, absolute), which relative paths start from: the log names it as the
    // base %SRCROOT%, and files inside it by their path relative to it. Empty: relative paths are still
    // given under %SRCROOT%, which the log does not then resolve.
    std::string WorkingDirectory;
};

// The rule of an unused line of the ignore file, beside the checks'.
inline constexpr char kUnusedIgnoreSummary[] = "A line of the ignore file matches no finding.";
inline constexpr char kUnusedIgnoreRuleName[] = "UnusedIgnoreLine";
inline constexpr char kUnusedIgnoreDescription[] =
    "A line of the --ignore file matches no finding: what it was written for is gone, and the line can go too.";

std::string FormatLintSarif(const std::vector<TLintRecord>& records, const TSarifTool& tool);
// GitHub Actions workflow commands, and a final notice with the counts.
std::string FormatLintGithub(const std::vector<TLintRecord>& records, bool terminal);

}  // namespace quorvale::cli
