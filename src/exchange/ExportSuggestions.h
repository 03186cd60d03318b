// export --suggest: the units without a translation filled with the best suggestion of the pair's own
// translation memory, marked for review, so that a translator's tool shows each as a proposal to check and an
// import never takes one unreviewed.
#pragma once

#include "exchange/ExportUnits.h"
#include "exchange/LngDocument.h"
#include "exchange/TransferUnits.h"

#include <vector>

namespace quorvale {

// Fills the target of each text unit of `file` that has none with the best suggestion at or above
// `minimumSimilarity` percent, from the memory of the pairs of texts that both documents hold (their values as
// stored, in UTF-16, so that no code page stands between them); `outdated` are the entries whose
// translations were made for other English (which then stop counting for the English now). The units are
// looked up in parallel. Returns how many were filled.
size_t FillSuggestions(TTransferFile& file, const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TOutdatedInput>& outdated, int minimumSimilarity);

}  // namespace quorvale
