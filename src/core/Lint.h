// Lint of a directory: the reference against each chosen language, with the checks of Checks.h. The
// reference is loaded once; the languages are compared in parallel, and the findings come back in a fixed
// order whatever the number of threads.
#pragma once

#include "core/Checks.h"
#include "core/Localization.h"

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

}  // namespace quorvale
