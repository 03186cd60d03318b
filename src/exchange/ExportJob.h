// One export for a translator's tool, the same for the command line and the windows: the two files loaded
// once, the items chosen, the exchange file's text in the format asked for, and that text written where the
// caller says. Each caller words what happened in its own way.
#pragma once

#include "core/lng/Catalogue.h"
#include "core/outdated/OutdatedResult.h"
#include "exchange/Exchange.h"
#include "exchange/ExportUnits.h"

#include <string>
#include <vector>

namespace quorvale {

// The outdated items that a history source found, as the export takes them.
std::vector<TOutdatedInput> OutdatedExportItems(const std::vector<TOutdatedItem>& items);

struct TExportJob {
    TExportRequest Items;  // which items; the outdated ones as the caller's history source gave them
    TExchangeFormat Format = TExchangeFormat::Xliff;
    std::string OutputFile;  // empty: the text is only returned
    // From 0 to 100: the units without a translation take the best suggestion of the pair's memory at or
    // above this similarity, marked for review (ExportSuggestions.h); -1: none.
    int SuggestSimilarity = -1;
};

struct TExportResult {
    TTransferFile File;  // the units, the file names and the language tags
    std::vector<TLeftOut> LeftOut;
    size_t Suggested = 0;      // units whose target is a suggestion
    std::string Text;          // the exchange file
    bool WriteFailed = false;  // the output file could not be written
};

// Loads both files, collects the units and writes them. Throws what loading throws; then nothing is written.
TExportResult RunExportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                           const TExportJob& job);

}  // namespace quorvale
