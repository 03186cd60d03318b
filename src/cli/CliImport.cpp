// quorvale-cli import: the translations of an XLIFF or PO file taken into the comparison file, in place.
// The one file written is that .lng file, and only when something changes.

#include "cli/CliRun.h"
#include "core/platform/LanguageTags.h"
#include "exchange/ImportJob.h"

namespace quorvale::cli {

namespace {

// The comparison file that the exchange file is for: `given`, the one that --cmp names, else the one of the
// exchange file's language; -1 after saying why there is none.
int FindComparison(const TCliOptions& options, const TConsole& console, const TTransferFile& file,
                   const TAvailableLocalizationList& list, int given)
{
    const std::string display = PathForDisplay(options.Exchange.File);
    int index = given;
    if (!options.Exchange.ComparisonGiven) {
        index = FindExchangeTarget(list, file);
        if (index < 0) {
            Report(console, "error",
                   file.TargetLanguage.empty()
                       ? display + " names no language; give --cmp"
                       : display + " is for " + file.TargetLanguage + ", and " + PathForDisplay(options.Directory) +
                             " holds no file of that language");
            return -1;
        }
    }
    const TAvailableLocalization& entry = list[static_cast<size_t>(index)];
    if (!file.TargetLanguage.empty() && !ExchangeLanguageMatches(file.TargetLanguage, entry.LangID)) {
        Report(console, "error",
               display + " is for " + file.TargetLanguage + ", but " + EntryFileName(entry) + " is " +
                   LanguageTagFromLangID(entry.LangID) + " (" + LangIDText(entry.LangID) + "); nothing written");
        return -1;
    }
    return index;
}

// What a dry run shows: each change, then the summary.
std::string DryRunText(const TImportPlan& plan, const TLngDocument& comparison)
{
    std::string text;
    for (const TLngDocument::TEdit& edit : plan.Edits) {
        const bool exists = comparison.Find(edit.Key) != nullptr;
        text += std::string(exists ? "update " : "add ") + EntryKeyText(edit.Key) + "-" +
                static_cast<char>('0' + edit.Type) + ":" + Utf16ToUtf8(edit.Value).value_or("") + "\n";
    }
    return text;
}

}  // namespace

int RunImport(const TCliOptions& options, const TConsole& console)
{
    const TExchangeOptions& exchange = options.Exchange;
    TTransferFile file;
    try {
        file = ReadImportFile(exchange.File);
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
        const TImportJob job(referenceEntry, comparisonEntry, file.Units, exchange.Force);
        const TImportPlan& plan = job.Plan();
        const std::string summary = ImportSummary(EntryFileName(comparisonEntry), plan);
        const int status = plan.Refused.empty() ? kExitNothingFound : kExitFound;
        if (exchange.DryRun)
            return Finish(console, DryRunText(plan, job.Comparison()) + summary + " (dry run: nothing written)\n",
                          status);
        TReplaceOptions replace;
        replace.Backup = exchange.Backup;
        job.Write(replace);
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
