// quorvale-cli compare: the missing and unnecessary entries of one language against the reference.
#include "cli/CliFormatJson.h"
#include "cli/CliFormatText.h"
#include "cli/CliOutdated.h"
#include "cli/CliRun.h"
#include "core/compare/Comparison.h"
#include "core/platform/Platform.h"

#include <exception>
#include <optional>

namespace quorvale::cli {

namespace {

// The choice is passed to the formatters alone; the comparison still finds both kinds, and both
// count for the exit status.
void ApplyOnly(const std::string& value, TCliOptions& options)
{
    if (value == "missing")
        options.Only = TOnly::Missing;
    else if (value == "unnecessary")
        options.Only = TOnly::Unnecessary;
    else
        throw EUsage("--only takes missing or unnecessary, not '" + value + "'");
}

constexpr TOptionSpec kCompareOptions[] = {kReferenceOption,
                                           kComparisonOption,
                                           {"--only", TOptionSpec::TKind::Value, &ApplyOnly},
                                           kTextOrJsonFormatOption,
                                           kSinceOption};

}  // namespace

// The command's name, its value for the switch in RunCli, and the options above, which the span
// refers to without copying.
constexpr TCommandSpec kCompareCommand{"compare", TCommand::Compare, kCompareOptions};

int RunCompare(const TCliOptions& options, const TConsole& console)
{
    TReporter reporter(console);
    const auto chosen = ChooseLanguages(reporter, options, TLanguageChoice::Comparison);
    // The order matters: chosen may be dereferenced only once it is known to hold a value.
    if (!chosen || RefuseSameFile(reporter, *chosen))
        return FinishTrouble(reporter, options.Format, "compare");
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;
    const int comparisonIndex = chosen->Comparison;

    TCompareResult result;
    // Both entries must be set before the comparison runs, because the warning hook below reads
    // them. They point into the list that chosen holds.
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    result.Comparison = &(*list)[static_cast<size_t>(comparisonIndex)];
    bool emptyFile = false;
    TComparisonHooks hooks;
    hooks.Warning = [&](const std::string& message) {
        // The hook gets only a text, so the file is told by comparing it: the reference's own
        // warning names the reference, any other the comparison file.
        const TAvailableLocalization* file = message == kReferenceEmptyWarning ? result.Reference : result.Comparison;
        reporter.Warn({kEmptyFile, message, PathForDisplay(file->FileName)});
        emptyFile = true;
    };
    try {
        TComparisonResult compared = *CompareLanguages(*list, referenceIndex, comparisonIndex, hooks);
        // The lists are moved out of the local result, which ends with this block.
        result.Missing = std::move(compared.Missing);
        result.Unnecessary = std::move(compared.Unnecessary);
        result.MissingLines = std::move(compared.MissingLines);
        result.UnnecessaryLines = std::move(compared.UnnecessaryLines);
    } catch (const std::exception& error) {
        reporter.Fail(LoadFailure(error));
        return FinishTrouble(reporter, options.Format, "compare");
    }

    // With --since, the Outdated Items follow; a source that cannot be read leaves the rest as it is. Their
    // notes stand in the text under the Outdated Items, and among the warnings in JSON.
    std::optional<TOutdatedReport> outdated;
    // Stays false without a source, so that the status then rests on the comparison alone.
    bool unreadable = false;
    if (const TOutdatedSource since = SinceSource(options, false); since.Kind != TOutdatedSource::TKind::None) {
        TOutdatedLookup lookup = LookUpOutdated(*result.Reference, *result.Comparison, since);
        // Must come before the report is moved out of the lookup below.
        ReportSourceErrors(reporter, {lookup});
        // A source that cannot be read counts as a finding.
        unreadable = !lookup.Error.empty() && !lookup.UnknownRevision;
        outdated = std::move(lookup.Report);
        // Points into outdated, which is declared outside this block so that it is still alive
        // when the output is formatted. Null means that there is no report, which differs from a
        // report without items.
        result.Outdated = outdated ? &*outdated : nullptr;
        if (outdated)
            for (const std::string& note : outdated->Result.Notes)
                reporter.KeepWarning({kOutdatedNote, note});
    }

    // An empty file is a finding even when both lists are empty. With nothing missing or
    // unnecessary, one outdated item is enough for status 1.
    const bool found = emptyFile || unreadable || !result.Missing.empty() || !result.Unnecessary.empty() ||
                       (outdated && !outdated->Result.Items.empty());
    const std::string output = options.Format == TFormat::Json
                                   ? FormatCompareJson(result, options.Only, reporter.Messages())
                                   : FormatCompareText(result, options.Only, console.OutIsTerminal);
    // Trouble outranks findings: a run with missing entries and a reported failure ends with 2,
    // not 1.
    return Finish(console, output, reporter.Failed() ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

}  // namespace quorvale::cli
