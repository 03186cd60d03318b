// quorvale-cli list: the catalogue of DIR, one language a line.
#include "cli/CliRun.h"
#include "cli/CliText.h"

namespace quorvale::cli {

constexpr TCommandSpec kListCommand{"list", TCommand::List, {}};

int RunList(const TCliOptions& options, const TConsole& console)
{
    const auto list = Catalogue(console, options.Directory);
    if (!list)
        return kExitTrouble;
    std::string output;
    for (const TAvailableLocalization& entry : *list)
        output += ForStream(CatalogueDisplayText(entry), console.OutIsTerminal) + '\n';
    return Finish(console, output, kExitNothingFound);
}

}  // namespace quorvale::cli
