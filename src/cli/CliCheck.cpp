// quorvale-cli check: every language of DIR against the reference, one row each.
#include "cli/CliFormatJson.h"
#include "cli/CliFormatText.h"
#include "cli/CliOutdated.h"
#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/checks/Lint.h"
#include "core/compare/Comparison.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace quorvale::cli {

namespace {

constexpr TOptionSpec kCheckOptions[] = {kReferenceOption, kTextOrJsonFormatOption, kSinceOption};

}  // namespace

constexpr TCommandSpec kCheckCommand{"check", TCommand::Check, kCheckOptions};

int RunCheck(const TCliOptions& options, const TConsole& console)
{
    const auto chosen = ChooseLanguages(console, options, TLanguageChoice::Others);
    if (!chosen)
        return kExitTrouble;
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;

    // Every other language is loaded and counted on its own, all processors at it; the rows and their
    // messages then follow in catalogue order.
    const std::vector<size_t>& others = chosen->Others;
    TCatalogueCounts counts;
    try {
        counts = CountCatalogue(*list, static_cast<size_t>(referenceIndex), others);
    } catch (const std::exception& error) {
        Report(console, "error", LocatedErrorText(error));
        return kExitTrouble;
    }

    TCheckResult result;
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    result.ReferenceTextEntries = counts.ReferenceTextEntries;
    const bool referenceEmpty = counts.ReferenceEmpty;
    if (referenceEmpty) {
        result.Warnings.emplace_back(kReferenceEmptyWarning);
        Report(console, "warning", kReferenceEmptyWarning);
    }
    result.Rows.resize(others.size());
    std::vector<std::exception_ptr> failures(others.size());
    for (size_t i = 0; i < others.size(); ++i) {
        TCheckRow& row = result.Rows[i];
        const TCatalogueRow& counted = counts.Rows[i];
        row.Entry = &(*list)[others[i]];
        row.Missing = counted.Missing;
        row.Unnecessary = counted.Unnecessary;
        if (counted.Empty)
            row.Warning = kComparisonEmptyWarning;
        failures[i] = counted.Failure;
    }
    // The outdated count of each language that loaded, where there is a source: the reference's history read
    // once for all of them.
    const TOutdatedSource since = SinceSource(options, true);
    std::vector<TOutdatedLookup> lookups(result.Rows.size());
    if (since.Kind != TOutdatedSource::TKind::None && !referenceEmpty) {
        std::vector<const TAvailableLocalization*> languages;
        std::vector<size_t> rows;
        for (size_t i = 0; i < result.Rows.size(); ++i) {
            if (!failures[i] && result.Rows[i].Warning.empty()) {
                languages.push_back(result.Rows[i].Entry);
                rows.push_back(i);
            }
        }
        std::vector<TOutdatedLookup> found = LookUpOutdated(*result.Reference, languages, since);
        for (size_t k = 0; k < rows.size(); ++k)
            lookups[rows[k]] = std::move(found[k]);
    }
    for (const TOutdatedLookup& lookup : lookups)
        if (lookup.Report) {
            result.HasOutdated = true;
            break;
        }
    for (size_t i = 0; i < lookups.size(); ++i)
        if (lookups[i].Report)
            result.Rows[i].Outdated = lookups[i].Report->Result.Items.size();
    const bool badRevision = ReportSourceErrors(console, lookups);
    // A source that cannot be read is a warning of the whole check; asked for with --since, it counts.
    bool unreadable = false;
    for (const TOutdatedLookup& lookup : lookups) {
        if (lookup.Error.empty() || lookup.UnknownRevision)
            continue;
        unreadable = true;
        if (std::find(result.Warnings.begin(), result.Warnings.end(), lookup.Error) == result.Warnings.end())
            result.Warnings.push_back(lookup.Error);
    }

    bool failed = false;
    bool found = referenceEmpty || (options.Since && unreadable);
    for (size_t i = 0; i < result.Rows.size(); ++i) {
        TCheckRow& row = result.Rows[i];
        std::string located;  // the error as standard error says it
        if (failures[i]) {
            try {
                std::rethrow_exception(failures[i]);
            } catch (const std::exception& error) {
                row.Error = ErrorReportText(error.what());
                located = LocatedErrorText(error, row.Entry->FileName);
            }
        }
        if (!row.Error.empty()) {
            failed = true;
            Report(console, "error", located);
        } else if (!row.Warning.empty()) {
            found = true;
            Report(console, "warning", CatalogueDisplayText(*row.Entry) + ": " + row.Warning);
        } else if (row.Missing > 0 || row.Unnecessary > 0) {
            found = true;
        } else if (options.Since && row.Outdated.value_or(0) > 0) {
            found = true;
        }
    }
    failed |= badRevision;

    const std::string output =
        options.Format == TFormat::Json ? FormatCheckJson(result) : FormatCheckText(result, console.OutIsTerminal);
    return Finish(console, output, failed ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

}  // namespace quorvale::cli
