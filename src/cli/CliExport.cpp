// quorvale-cli export: the items of a comparison as XLIFF 1.2 or PO for a translator's tool. Reads only.
#include "cli/CliOutdated.h"
#include "cli/CliOverwriteGuard.h"
#include "cli/CliRun.h"
#include "exchange/ExportJob.h"

#include <algorithm>
#include <string>

namespace quorvale::cli {

int RunExport(const TCliOptions& options, const TConsole& console)
{
    const TExchangeOptions& exchange = options.Exchange;
    TExchangeFormat format = TExchangeFormat::Xliff;
    if (!exchange.Format.empty()) {
        format = exchange.Format == "po" ? TExchangeFormat::Po : TExchangeFormat::Xliff;
    } else if (!exchange.OutputFile.empty() && exchange.OutputFile != "-") {
        const auto byName = ExchangeFormatFromFileName(exchange.OutputFile);
        if (!byName) {
            Report(console, "error",
                   "-o " + exchange.OutputFile +
                       ": the name ends neither in .xlf, .xliff nor .po; give --format"
                       " (see quorvale-cli --help)");
            return kExitTrouble;
        }
        format = *byName;
    }

    const auto chosen = ChooseLanguages(console, options, TLanguageChoice::Comparison);
    if (!chosen || RefuseSameFile(console, *chosen))
        return kExitTrouble;
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;
    const int comparisonIndex = chosen->Comparison;
    const TAvailableLocalization& referenceEntry = (*list)[static_cast<size_t>(referenceIndex)];
    const TAvailableLocalization& comparisonEntry = (*list)[static_cast<size_t>(comparisonIndex)];
    // "-o -" is standard output, as the gettext tools take it.
    const bool toStandardOutput = exchange.OutputFile.empty() || exchange.OutputFile == "-";
    if (!toStandardOutput && IsLocalizationFile(exchange.OutputFile, *list)) {
        Report(console, "error", "export does not write a localization file: " + PathForDisplay(exchange.OutputFile));
        return kExitTrouble;
    }

    bool incomplete = false;
    TExportJob job;
    job.Format = format;
    job.OutputFile = toStandardOutput ? std::string() : exchange.OutputFile;
    job.Items.Missing = exchange.Missing;
    job.Items.Suspicious = exchange.Suspicious;
    job.Items.Integers = exchange.Integers;
    if (exchange.SimilarityGiven && !exchange.Suggest) {
        Report(console, "error", "--similarity needs --suggest (see quorvale-cli --help)");
        return kExitTrouble;
    }
    if (exchange.Suggest)
        job.SuggestSimilarity = exchange.Similarity;
    // The outdated items come from the source that --since names, else from history where DIR lies in a
    // git work tree. Without a source the export holds the other items; asked for outdated items by name, it
    // says why there are none (a warning, not a failure: no item was left out).
    if (exchange.Outdated) {
        const bool asked = exchange.ItemsGiven || options.Since;
        const TOutdatedSource since = SinceSource(options, true);
        if (since.Kind == TOutdatedSource::TKind::None) {
            if (asked)
                Report(console, "warning", "outdated items need a history source (--since); none exported");
        } else {
            const TOutdatedLookup lookup = LookUpOutdated(referenceEntry, comparisonEntry, since);
            if (ReportSourceErrors(console, {lookup}))
                return kExitTrouble;
            if (lookup.Report) {
                job.Items.Outdated = true;
                job.Items.OutdatedItems = OutdatedExportItems(lookup.Report->Result.Items);
            } else if (!lookup.Error.empty()) {
                incomplete = asked;  // the history could not be read (said above): items asked for may be missing
            } else if (asked) {
                Report(console, "warning",
                       "outdated items need a history source: the directory lies in no git work tree and "
                       "--since names none; none exported");
            }
        }
    }

    TExportResult result;
    try {
        result = RunExportJob(referenceEntry, comparisonEntry, job);
    } catch (const std::exception& error) {
        Report(console, "error", LocatedErrorText(error));
        return kExitTrouble;
    }
    for (const TLeftOut& item : result.LeftOut) {
        Report(console, "warning", EntryKeyText(item.Key) + " left out: " + item.Reason);
        incomplete = true;
    }

    // 1 only where an item found was left out.
    const int status = incomplete ? kExitFound : kExitNothingFound;
    if (toStandardOutput)
        return Finish(console, result.Text, status);
    if (result.WriteFailed) {
        Report(console, "error", "cannot write " + PathForDisplay(exchange.OutputFile));
        return kExitTrouble;
    }
    console.Err << PathForDisplay(exchange.OutputFile) << ": " << result.File.Units.size() << " units";
    if (exchange.Suggest)
        console.Err << ", " << result.Suggested << " with a suggestion to review";
    console.Err << "\n";
    return status;
}

// The options of the command.
namespace {

// Reads an --items list: missing, outdated and suspicious, comma-separated.
void ApplyItems(const std::string& value, TCliOptions& options)
{
    TExchangeOptions& exchange = options.Exchange;
    exchange.Missing = exchange.Outdated = exchange.Suspicious = false;
    exchange.ItemsGiven = true;
    size_t begin = 0;
    while (begin <= value.size()) {
        const size_t end = std::min(value.find(',', begin), value.size());
        const std::string item = value.substr(begin, end - begin);
        begin = end + 1;
        if (item == "missing")
            exchange.Missing = true;
        else if (item == "outdated")
            exchange.Outdated = true;
        else if (item == "suspicious")
            exchange.Suspicious = true;
        else
            throw EUsage("--items takes missing, outdated and suspicious, not '" + item + "'");
    }
}

void ApplyExchangeFormat(const std::string& value, TCliOptions& options)
{
    if (value != "xliff" && value != "po")
        throw EUsage("--format takes xliff or po, not '" + value + "'");
    options.Exchange.Format = value;
}

// Reads --similarity: a whole percent from 50 to 100. Below half, a suggestion is more unlike the English than
// like it, and proving that none is nearer takes the measuring of most of the memory for each unit.
void ApplySimilarity(const std::string& value, TCliOptions& options)
{
    int percent = -1;
    const bool digits = !value.empty() && value.size() <= 3 &&
                        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        percent = std::stoi(value);
    if (percent < 50 || percent > 100)
        throw EUsage("--similarity takes a percent from 50 to 100, not '" + value + "'");
    options.Exchange.Similarity = percent;
    options.Exchange.SimilarityGiven = true;
}

void ApplyOutputFile(const std::string& value, TCliOptions& options)
{
    if (value.empty())
        throw EUsage("-o needs a file name (or - for standard output)");
    options.Exchange.OutputFile = value;
}

constexpr TOptionSpec kExportOptions[] = {
    kReferenceOption,
    kComparisonOption,
    {"--items", TOptionSpec::TKind::Value, &ApplyItems},
    kSinceOption,
    {"--format", TOptionSpec::TKind::Value, &ApplyExchangeFormat},
    {"-o", TOptionSpec::TKind::Value, &ApplyOutputFile},
    {"--integers", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Integers = true; }},
    {"--suggest", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Suggest = true; }},
    {"--similarity", TOptionSpec::TKind::Value, &ApplySimilarity},
};

}  // namespace

constexpr TCommandSpec kExportCommand{"export", TCommand::Export, kExportOptions};

}  // namespace quorvale::cli
