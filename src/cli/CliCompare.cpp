// quorvale-cli compare: the missing and unnecessary entries of one language against the reference.
#include "cli/CliFormatJson.h"
#include "cli/CliFormatText.h"
#include "cli/CliOutdated.h"
#include "cli/CliRun.h"
#include "core/compare/Comparison.h"

#include <exception>
#include <optional>

namespace quorvale::cli {

namespace {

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

constexpr TCommandSpec kCompareCommand{"compare", TCommand::Compare, kCompareOptions};

int RunCompare(const TCliOptions& options, const TConsole& console)
{
    const auto chosen = ChooseLanguages(console, options, TLanguageChoice::Comparison);
    if (!chosen)
        return kExitTrouble;
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;
    const int comparisonIndex = chosen->Comparison;

    TCompareResult result;
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    result.Comparison = &(*list)[static_cast<size_t>(comparisonIndex)];
    TComparisonHooks hooks;
    hooks.Warning = [&](const std::string& message) { Report(console, "warning", message); };
    try {
        TComparisonResult compared = *CompareLanguages(*list, referenceIndex, comparisonIndex, hooks);
        result.Missing = std::move(compared.Missing);
        result.Unnecessary = std::move(compared.Unnecessary);
        result.Warnings = std::move(compared.Warnings);
    } catch (const std::exception& error) {
        Report(console, "error", LocatedErrorText(error));
        return kExitTrouble;
    }

    // With --since, the Outdated Items follow; a source that cannot be read leaves the rest as it is.
    std::optional<TOutdatedReport> outdated;
    bool badRevision = false;
    if (const TOutdatedSource since = SinceSource(options, false); since.Kind != TOutdatedSource::TKind::None) {
        TOutdatedLookup lookup = LookUpOutdated(*result.Reference, *result.Comparison, since);
        if (!lookup.Error.empty()) {
            Report(console, lookup.UnknownRevision ? "error" : "warning", lookup.Error);
            // A source that cannot be read is a warning of the output too, and counts as one.
            if (!lookup.UnknownRevision)
                result.Warnings.push_back(lookup.Error);
        }
        badRevision = lookup.UnknownRevision;
        outdated = std::move(lookup.Report);
        result.Outdated = outdated ? &*outdated : nullptr;
    }

    const bool found = !result.Warnings.empty() || !result.Missing.empty() || !result.Unnecessary.empty() ||
                       (outdated && !outdated->Result.Items.empty());
    const std::string output = options.Format == TFormat::Json
                                   ? FormatCompareJson(result, options.Only)
                                   : FormatCompareText(result, options.Only, console.OutIsTerminal);
    return Finish(console, output, badRevision ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

}  // namespace quorvale::cli
