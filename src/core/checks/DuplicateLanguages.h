// Two catalogued files of one language.
#pragma once

#include "core/lng/Catalogue.h"

#include <cstddef>
#include <vector>

namespace quorvale {

// Two catalogued files of one LangID: for each file after the first of its language, the position of that
// first file and its own (FindLocalizationByLangID takes the first).
struct TDuplicateLanguage {
    size_t First;
    size_t Duplicate;
};
std::vector<TDuplicateLanguage> FindDuplicateLanguages(const TAvailableLocalizationList& list);

}  // namespace quorvale
