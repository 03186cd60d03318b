// Outdated items on the command line: what --since names, the look-up for one pair of files, and the forms
// the items take in compare's text and JSON, in lint's findings and in check's counts.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "core/checks/Lint.h"
#include "history/OutdatedSource.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvale::cli {

class TReporter;

// The source that --since names; without --since, history where there is one (`automatic`, lint and
// check) or nothing (compare).
TOutdatedSource SinceSource(const TCliOptions& options, bool automatic);

// The outcome of one look-up: a report, or the reason there is none.
struct TOutdatedLookup {
    std::optional<TOutdatedReport> Report;  // none: no source, or the source could not be read
    std::string Error;                      // UTF-8: why the source could not be read; empty otherwise
    bool UnknownRevision = false;           // bad usage: exit 2
};

TOutdatedLookup LookUpOutdated(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                               const TOutdatedSource& source);

// The look-ups of several comparisons, in their order, the reference's history read once for all of them.
std::vector<TOutdatedLookup> LookUpOutdated(const TAvailableLocalization& reference,
                                            std::span<const TAvailableLocalization* const> comparisons,
                                            const TOutdatedSource& source);

// Says each distinct reason of the look-ups that found no source once, an unknown revision as an error and
// any other as a warning; true when one of them named an unknown revision (bad usage).
bool ReportSourceErrors(TReporter& reporter, const std::vector<TOutdatedLookup>& lookups);
bool ReportSourceErrors(const TConsole& console, const std::vector<TOutdatedLookup>& lookups);

// Keeps each distinct note of the reports of the look-ups once among the warnings (lint and check, whose
// outputs have no place of their own for them); says it on standard error too where --since named the
// source, not where the command read history by itself.
void ReportOutdatedNotes(TReporter& reporter, const TCliOptions& options, const std::vector<TOutdatedLookup>& lookups);

inline constexpr char kNoOutdatedItems[] = "No outdated items found.";

// compare's text: the page "Outdated Items", where the report came from and its notes, then one block per
// item: its item line with the English now, and what was translated, the translation and where.
std::string FormatOutdatedText(const TOutdatedReport& report, bool terminal);

// compare's JSON: the members "outdated" (the items) and "outdatedSource", written into the object that is
// open (the notes go with the run's warnings).
void WriteOutdatedJson(TJsonWriter& json, const TOutdatedReport& report);

// lint's findings for one language: one warning per outdated item, at the translation's line.
std::vector<TLintFinding> OutdatedFindings(const TOutdatedReport& report, size_t comparisonIndex);

// lint's findings for the look-ups whose source could not be read, so that a gate on warnings fails rather
// than passing with nothing looked at: the warning outdated once for each cause, at the comparison file it
// concerns, or at the reference where it concerns several. `comparisons` are the look-ups' catalogue
// positions.
std::vector<TLintFinding> UnreadableSourceFindings(const std::vector<TOutdatedLookup>& lookups,
                                                   std::span<const size_t> comparisons, size_t referenceIndex);

}  // namespace quorvale::cli
