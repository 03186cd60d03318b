// One import of translations, the same for the command line and the windows: the exchange file read, the
// two .lng files loaded once, the languages that the exchange file names checked against the comparison, the
// plan made from that one load, and the planned edits written through the one write path of a .lng file
// (LngEdits.h) when the caller goes on. Which file the exchange file is for, and how the outcome is told,
// stay with each caller.
#pragma once

#include "core/lng/Catalogue.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeSide.h"
#include "exchange/ImportPlan.h"
#include "exchange/LngEdits.h"

#include <istream>
#include <string>

namespace quorvale {

// Reads an exchange file, XLIFF or PO. A file larger than kMaxExchangeBytes is refused before it is read.
// Throws EExchangeFormat, or EFOpenError when the file cannot be read.
TTransferFile ReadImportFile(const std::string& path);

// The same from a stream (standard input), read up to kMaxExchangeBytes; `name` names it in messages.
TTransferFile ReadImportStream(std::istream& in, const std::string& name);

class TImportJob {
public:
    // Loads the reference and the comparison file, checks every language that `file` names against the
    // comparison's (EExchangeFormat at the line that names another, `exchangeFile` naming the file), and plans
    // the import of its units. Throws what loading throws.
    TImportJob(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
               const TTransferFile& file, const std::string& exchangeFile, bool force);

    const TImportPlan& Plan() const { return FPlan; }
    // The comparison file as it was read, before any edit.
    const TLngDocument& Comparison() const { return *FComparison.Document; }

    // Makes the planned edits on the comparison file as it is now, when there are any. Where the file
    // changed meanwhile at an entry that the plan edits, nothing is written and EFileChanged says which; a
    // change elsewhere stays and the edits go in beside it. Throws what WriteLngEdits throws; then nothing is
    // written.
    void Write(bool backup = false) const;

private:
    TAvailableLocalization FComparisonEntry;
    TExchangeSide FComparison;
    TImportPlan FPlan;
};

}  // namespace quorvale
