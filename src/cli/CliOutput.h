// What quorvale-cli prints: the results of its commands and their text and JSON forms. The commands fill
// the results (CliCommands.cpp); nothing here reads a file.
#pragma once

#include "CliArguments.h"
#include "Comparison.h"
#include "Localization.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// The item lines of a result page, without its placeholder line.
TStringList ItemLines(const TStringList& page, std::string_view placeholder);

// The outcome of one comparison: both pages as the window shows them (placeholder lines included) and the
// warnings given, in UTF-8.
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

std::string FormatCheckText(const TCheckResult& result, bool terminal);
std::string FormatCheckJson(const TCheckResult& result);

} // namespace quorvale::cli
