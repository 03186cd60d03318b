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
