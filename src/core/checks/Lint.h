// Lint of a directory: the reference against each chosen language, with the checks of PairChecks.h. The
// reference is loaded once; the languages are compared in parallel, and the findings come back in a fixed
// order whatever the number of threads.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/checks/PairChecks.h"
#include "core/lng/Localization.h"

#include <cstddef>
#include <exception>
#include <span>
#include <vector>

namespace quorvale {

// A finding placed in the catalogue.
struct TLintFinding {
    TFinding Finding;
    size_t File = 0;      // catalogue position of the file it points at
    size_t Language = 0;  // catalogue position of the language it concerns (the comparison; for a format or
                          // duplicate-language finding, the file itself)
};

struct TLintOptions {
    TCheckSet Checks = TCheckSet::Defaults();
    bool Parallel = true;  // the languages on every processor this process may use; else one after the other
};

// Checks the reference at `referenceIndex` against each language at `comparisons` (catalogue positions).
// A file that fails to load is a format finding; the others are still checked. Findings come per language
// in the order of `comparisons`, each language's in key order, then those about the whole directory.
std::vector<TLintFinding> LintCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                        std::span<const size_t> comparisons, const TLintOptions& options = {});

// What `check` counts of one language against the reference.
struct TCatalogueRow {
    size_t Missing = 0;          // text entries of the reference that it lacks
    size_t Unnecessary = 0;      // text entries that the reference lacks
    bool Empty = false;          // the file is empty (read after the scan found it): nothing is counted
    std::exception_ptr Failure;  // why it did not load; nothing is counted
};

struct TCatalogueCounts {
    size_t ReferenceTextEntries = 0;
    bool ReferenceEmpty = false;      // then no language is counted (each is still loaded)
    std::vector<TCatalogueRow> Rows;  // in the order of `comparisons`
};

// Counts the two lists of the reference at `referenceIndex` against each language at `comparisons`, loaded
// and walked as LintCatalogue does. Throws what loading the reference throws.
TCatalogueCounts CountCatalogue(const TAvailableLocalizationList& list, size_t referenceIndex,
                                std::span<const size_t> comparisons, bool parallel = true);

}  // namespace quorvale
