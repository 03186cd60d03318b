// Two catalogued files of one language identifier.
#include "core/checks/DuplicateLanguages.h"

#include <unordered_map>

namespace quorvale {

// Walks the catalogue once, keeping each LangID's first position, and pairs every later file with
// it: LangIDs 7, 9, 7, 7 give {0, 2} and {0, 3}.
std::vector<TDuplicateLanguage> FindDuplicateLanguages(const TAvailableLocalizationList& list)
{
    std::vector<TDuplicateLanguage> duplicates;
    std::unordered_map<uint16_t, size_t> first;
    for (size_t k = 0; k < list.size(); ++k) {
        const auto [seen, isNew] = first.try_emplace(list[k].LangID, k);
        if (!isNew)
            duplicates.push_back({seen->second, k});
    }
    return duplicates;
}

}  // namespace quorvale
