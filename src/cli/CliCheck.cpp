// quorvale-cli check: every language of DIR against the reference, one row each.
#include "cli/CliFormatJson.h"
#include "cli/CliFormatText.h"
#include "cli/CliOutdated.h"
#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/checks/Lint.h"
#include "core/compare/Comparison.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace quorvale::cli {

namespace {

// There is no --cmp here, because check measures every other language of the catalogue. The array
// has static storage, as the command's span only points at it.
constexpr TOptionSpec kCheckOptions[] = {kReferenceOption, kTextOrJsonFormatOption, kSinceOption};

}  // namespace

constexpr TCommandSpec kCheckCommand{"check", TCommand::Check, kCheckOptions};

int RunCheck(const TCliOptions& options, const TConsole& console)
{
    // Warnings and errors go through the reporter, which prints them at once and keeps them for
    // the JSON output.
    TReporter reporter(console);
    const auto chosen = ChooseLanguages(reporter, options, TLanguageChoice::Others);
    if (!chosen)
        return FinishTrouble(reporter, options.Format, "check");
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;

    // Every other language is loaded and counted on its own, all processors at it; the rows and their
    // messages then follow in catalogue order.
    const std::vector<size_t>& others = chosen->Others;
    TCatalogueCounts counts;
    try {
        // An exception here ends the whole run. The failure of a single language comes back in its
        // row's Failure instead and leaves the other rows standing.
        counts = CountCatalogue(*list, static_cast<size_t>(referenceIndex), others);
    } catch (const std::exception& error) {
        reporter.Fail(LoadFailure(error));
        return FinishTrouble(reporter, options.Format, "check");
    }

    TCheckResult result;
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    result.ReferenceTextEntries = counts.ReferenceTextEntries;
    const bool referenceEmpty = counts.ReferenceEmpty;
    if (referenceEmpty)
        reporter.Warn({kEmptyFile, kReferenceEmptyWarning, PathForDisplay(result.Reference->FileName)});
    // Row i, failures[i], counts.Rows[i] and, below, lookups[i] all belong to the language
    // others[i]; keep these indexes in step.
    result.Rows.resize(others.size());
    std::vector<std::exception_ptr> failures(others.size());
    for (size_t i = 0; i < others.size(); ++i) {
        TCheckRow& row = result.Rows[i];
        const TCatalogueRow& counted = counts.Rows[i];
        row.Entry = &(*list)[others[i]];
        row.Missing = counted.Missing;
        row.Unnecessary = counted.Unnecessary;
        // Only noted here; the loop at the end reports it, so that messages follow catalogue
        // order.
        if (counted.Empty)
            row.Warning = kComparisonEmptyWarning;
        failures[i] = counted.Failure;
    }
    // The outdated count of each language that loaded, where there is a source, the reference's history read
    // once for all of them, and what the sources say of themselves, each once.
    const TOutdatedSource since = SinceSource(options, true);
    // One lookup per row; a row that is not looked up keeps an empty one, without a report.
    std::vector<TOutdatedLookup> lookups(result.Rows.size());
    if (since.Kind != TOutdatedSource::TKind::None && !referenceEmpty) {
        std::vector<const TAvailableLocalization*> languages;
        // Maps each language looked up back to its row. With three rows of which the second failed
        // to load, rows is {0, 2}, so found[1] lands in lookups[2].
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
    for (size_t i = 0; i < lookups.size(); ++i) {
        if (lookups[i].Report) {
            // Set by the first report, even one without items: a count of 0 differs from no count
            // at all.
            result.HasOutdated = true;
            result.Rows[i].Outdated = lookups[i].Report->Result.Items.size();
        }
    }
    ReportSourceErrors(reporter, lookups);
    ReportOutdatedNotes(reporter, options, lookups);
    // A source that cannot be read counts where --since asked for it.
    const bool unreadable = std::any_of(lookups.begin(), lookups.end(), [](const TOutdatedLookup& lookup) {
        return !lookup.Error.empty() && !lookup.UnknownRevision;
    });

    // Without --since the history is read as an extra, so failing to read it does not change the
    // status.
    bool found = referenceEmpty || (options.Since && unreadable);
    for (size_t i = 0; i < result.Rows.size(); ++i) {
        TCheckRow& row = result.Rows[i];
        // A failed language does not set found: its error goes to the reporter, and trouble
        // outranks findings in the status below. Rethrowing is the way to get at the message of a
        // stored exception.
        if (failures[i]) {
            try {
                std::rethrow_exception(failures[i]);
            } catch (const std::exception& error) {
                row.Error = ErrorReportText(error.what());
                reporter.Fail(LoadFailure(error, row.Entry->FileName));
            }
        } else if (!row.Warning.empty()) {
            found = true;
            reporter.Warn({kEmptyFile, row.Warning, PathForDisplay(row.Entry->FileName)});
        } else if (row.Missing > 0 || row.Unnecessary > 0) {
            found = true;
        } else if (options.Since && row.Outdated.value_or(0) > 0) {
            // Outdated items count only where --since asked for them. A row with nothing missing
            // or unnecessary and 3 outdated items leaves found alone without the option, and sets
            // it with the option.
            found = true;
        }
    }

    // Formatted after the loop, since the loop still adds messages and fills in row errors. The
    // text form takes no messages; they already went to the error stream.
    const std::string output = options.Format == TFormat::Json ? FormatCheckJson(result, reporter.Messages())
                                                               : FormatCheckText(result, console.OutIsTerminal);
    return Finish(console, output, reporter.Failed() ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

}  // namespace quorvale::cli
