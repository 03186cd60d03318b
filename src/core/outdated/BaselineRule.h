// Outdated items against a baseline B (an older copy): K is outdated when R_B's value differs from R's value
// now and L's value now equals L_B's value. Without L_B, every K whose reference value changed is listed.
#pragma once

#include "core/lng/Catalogue.h"
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"

#include <cstdint>
#include <string>

namespace quorvale {

// R and L now against R_B and L_B; `comparisonBefore` is null where B has no file of L's language (then
// every entry whose reference value changed is listed, and a note says why). `origin` names B.
TOutdatedResult FindOutdatedAgainstBaseline(const TStoredEntries& referenceNow, const TStoredEntries& comparisonNow,
                                            const TStoredEntries& referenceBefore,
                                            const TStoredEntries* comparisonBefore, const TStateOrigin& origin,
                                            const std::string& comparisonLanguage);

// The file of `langID` in a catalogue by the usual rules, but never another language's: an exact match,
// else one of the same primary language. Null when there is none.
const TAvailableLocalization* FindSameLanguage(const TAvailableLocalizationList& list, uint16_t langID);

// Against a baseline directory: R_B and L_B are found in `directory` by language. Throws EOutdatedSource
// when `directory` is no directory or holds no file of R's language.
TOutdatedResult FindOutdatedAgainstDirectory(const TAvailableLocalization& reference,
                                             const TAvailableLocalization& comparison, const std::string& directory);

}  // namespace quorvale
