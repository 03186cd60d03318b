// The options of export and import.
#include "cli/CliRun.h"

#include <algorithm>
#include <string>

namespace quorvale::cli {

namespace {

// Reads an --items list: missing, outdated and suspicious, comma-separated.
void ApplyItems(const std::string& value, TCliOptions& options)
{
    TExchangeOptions& exchange = options.Exchange;
    // Clears the defaults, under which missing and outdated are on, so that the list alone
    // decides: "suspicious" selects nothing else.
    exchange.Missing = exchange.Outdated = exchange.Suspicious = false;
    exchange.ItemsGiven = true;
    size_t begin = 0;
    // The <= lets an empty last item be read and refused: "missing," has 8 characters, begin
    // becomes 8, and the item "" throws. For "missing,outdated" begin goes 0, 8, 17 and the loop
    // ends.
    while (begin <= value.size()) {
        // find gives npos after the last comma; min turns that into the end of the text.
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
    // Goes into Exchange.Format, apart from the text or JSON choice that other commands keep in
    // options.Format.
    if (value != "xliff" && value != "po")
        throw EUsage("--format takes xliff or po, not '" + value + "'");
    options.Exchange.Format = value;
}

void ApplyOutputFile(const std::string& value, TCliOptions& options)
{
    // An empty OutputFile stands for standard output, so an empty value cannot be taken as a name.
    if (value.empty())
        throw EUsage("-o needs a file name");
    options.Exchange.OutputFile = value;
}

// The lambdas capture nothing and so convert to the plain function pointer TApply; a flag ignores
// its value.
constexpr TOptionSpec kExportOptions[] = {
    kReferenceOption,
    kComparisonOption,
    {"--items", TOptionSpec::TKind::Value, &ApplyItems},
    kSinceOption,
    {"--format", TOptionSpec::TKind::Value, &ApplyExchangeFormat},
    {"-o", TOptionSpec::TKind::Value, &ApplyOutputFile},
    {"--integers", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Integers = true; }},
};

constexpr TOptionSpec kImportOptions[] = {
    kReferenceOption,
    kComparisonOption,
    {"--dry-run", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.DryRun = true; }},
    {"--backup", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Backup = true; }},
    {"--force", TOptionSpec::TKind::Flag, [](const std::string&, TCliOptions& o) { o.Exchange.Force = true; }},
};

}  // namespace

constexpr TCommandSpec kExportCommand{"export", TCommand::Export, kExportOptions};
// The final true is TakesFile: import reads [DIR] FILE.
constexpr TCommandSpec kImportCommand{"import", TCommand::Import, kImportOptions, true};

}  // namespace quorvale::cli
