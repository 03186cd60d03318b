// quorvale-cli list: the catalogue of DIR, one language a line.
#include "cli/CliFormatJson.h"
#include "cli/CliRun.h"
#include "cli/CliText.h"

namespace quorvale::cli {

namespace {

constexpr TOptionSpec kListOptions[] = {kTextOrJsonFormatOption};

}  // namespace

constexpr TCommandSpec kListCommand{"list", TCommand::List, kListOptions};

int RunList(const TCliOptions& options, const TConsole& console)
{
    TReporter reporter(console);
    const auto list = Catalogue(reporter, options.Directory);
    if (!list)
        return FinishTrouble(reporter, options.Format, "list");
    // A file that an editor saved in another encoding, or cut short, drops out of every command: said here.
    for (const std::string& path : FindUncataloguedFiles(options.Directory, *list))
        reporter.Warn({kNotCatalogued, kNotCataloguedText, PathForDisplay(path)});
    if (options.Format == TFormat::Json)
        return Finish(console, FormatListJson(*list, reporter.Messages()), kExitNothingFound);
    std::string output;
    for (const TAvailableLocalization& entry : *list)
        output += ForStream(CatalogueDisplayText(entry), console.OutIsTerminal) + '\n';
    return Finish(console, output, kExitNothingFound);
}

}  // namespace quorvale::cli
