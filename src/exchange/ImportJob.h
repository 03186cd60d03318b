// One import of translations, the same for the command line and the windows: the exchange file read, the
// two .lng files loaded once, the plan made from that one load, and the comparison file written in place
// from the same load when the caller goes on. Which file the exchange file is for, and how the outcome is
// told, stay with each caller.
#pragma once

#include "core/lng/Catalogue.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeSide.h"
#include "exchange/ImportPlan.h"

#include <string>

namespace quorvale {

// Reads an exchange file, XLIFF or PO. A file larger than kMaxExchangeBytes is refused before it is read.
// Throws EExchangeFormat, or EFOpenError when the file cannot be read.
TTransferFile ReadImportFile(const std::string& path);

class TImportJob {
public:
    // Loads the reference and the comparison file and plans the import of `units` into the comparison.
    // Throws what loading throws.
    TImportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
               const std::vector<TTransferUnit>& units, bool force);

    const TImportPlan& Plan() const { return FPlan; }
    // The comparison file as it was read, before any edit.
    const TLngDocument& Comparison() const { return *FComparison.Document; }

    // Writes the planned content over the comparison file, when there is something to change: the content
    // must load as the file did, and the file must still hold what was read. Throws what the loader and
    // ReplaceFileContent throw; then nothing is written.
    void Write(const TReplaceOptions& options = {}) const;

private:
    TAvailableLocalization FComparisonEntry;
    TExchangeSide FComparison;
    TImportPlan FPlan;
};

}  // namespace quorvale
