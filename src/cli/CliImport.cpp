// quorvale-cli import: the translations of an XLIFF or PO file taken into the comparison file, in place.
// The one file written is that .lng file, and only when something changes.

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/platform/LanguageTags.h"
#include "exchange/ImportJob.h"

#include <iostream>

namespace quorvale::cli {

namespace {

// "-" is standard input, as the gettext tools take it; messages name it so.
constexpr char kStandardInput[] = "<stdin>";

// The exchange file as messages name it.
std::string ExchangeName(const TCliOptions& options)
{
    return options.Exchange.File == "-" ? std::string(kStandardInput) : PathForDisplay(options.Exchange.File);
}

// The comparison file that the exchange file is for: `given`, the one that --cmp names, else the one of the
// exchange file's language; -1 after saying why there is none. Whether every language the file names is
// that file's, the job checks.
int FindComparison(const TCliOptions& options, const TConsole& console, const TTransferFile& file,
                   const TAvailableLocalizationList& list, int given)
{
    if (options.Exchange.ComparisonGiven)
        return given;
    const int index = FindExchangeTarget(list, file);
    if (index < 0)
        Report(console, "error",
               (file.TargetLanguage.empty()
                    ? ExchangeName(options) + " names no language; give --cmp"
                    : ExchangeName(options) + " is for " + file.TargetLanguage + ", and " +
                          PathForDisplay(options.Directory) + " holds no file of that language") +
                   ". Nothing was written.");
    return index;
}

// What a dry run shows: each change, then the summary.
std::string DryRunText(const TImportPlan& plan)
{
    std::string text;
    for (const TLngEdit& edit : plan.Edits) {
        text += std::string(edit.Before ? "update " : "add ") + EntryKeyText(edit.Key) + "-" +
                static_cast<char>('0' + edit.After->Type) + ":" + Utf16ToUtf8(edit.After->Text).value_or("") + "\n";
    }
    return text;
}

}  // namespace

int RunImport(const TCliOptions& options, const TConsole& console)
{
    const TExchangeOptions& exchange = options.Exchange;
    const std::string name = ExchangeName(options);
    TTransferFile file;
    try {
        file = exchange.File == "-" ? ReadImportStream(std::cin, kStandardInput) : ReadImportFile(exchange.File);
    } catch (const std::exception& error) {
        Report(console, "error", LocatedErrorText(error) + " Nothing was written.");
        return kExitTrouble;
    }

    const auto chosen = ChooseLanguages(
        console, options, exchange.ComparisonGiven ? TLanguageChoice::Comparison : TLanguageChoice::ReferenceOnly);
    if (!chosen)
        return kExitTrouble;
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;
    const int comparisonIndex = FindComparison(options, console, file, *list, chosen->Comparison);
    if (comparisonIndex < 0)
        return kExitTrouble;
    const TAvailableLocalization& referenceEntry = (*list)[static_cast<size_t>(referenceIndex)];
    const TAvailableLocalization& comparisonEntry = (*list)[static_cast<size_t>(comparisonIndex)];
    if (referenceIndex == comparisonIndex) {
        Report(console, "error", "the reference and the comparison are one file; nothing written");
        return kExitTrouble;
    }

    try {
        const TImportJob job(referenceEntry, comparisonEntry, file, name, exchange.Force);
        const TImportPlan& plan = job.Plan();
        const std::string comparisonName = EntryFileName(comparisonEntry);
        // Each refusal on standard error, as compilers give theirs; the summary on standard output.
        console.Err << ForStream(RefusalsText(plan, name, comparisonName), console.ErrIsTerminal);
        if (plan.Conflicts > 0)
            Report(console, "note",
                   "a conflict keeps what " + comparisonName +
                       " holds; import with --force to put your translation in its place");
        const std::string summary = ImportSummary(comparisonName, plan);
        const int status = plan.Refused.empty() ? kExitNothingFound : kExitFound;
        if (exchange.DryRun)
            return Finish(console, DryRunText(plan) + summary + " (dry run: nothing written)\n", status);
        job.Write(exchange.Backup);
        return Finish(console, summary + "\n", status);
    } catch (const std::exception& error) {
        Report(console, "error", LocatedErrorText(error) + " Nothing was written.");
        return kExitTrouble;
    }
}

// The options of the command.
namespace {

constexpr TOptionSpec kImportOptions[] = {
    kReferenceOption,
    kComparisonOption,
    {"--dry-run", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.DryRun = true; }},
    {"--backup", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Backup = true; }},
    {"--force", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Force = true; }},
};

}  // namespace

constexpr TCommandSpec kImportCommand{"import", TCommand::Import, kImportOptions, true};

}  // namespace quorvale::cli
