// The translations of entries removed since, from the history that the rule of outdated items walks
// (HistoryRule.h): of a key that the two files no longer both hold as texts (the translation lost its entry,
// or the reference did), the English and the translation of the newest state that held both, so that the
// translator finds them again: the translation a missing entry had before it was removed, or one made for
// English that is gone and is like the English of another entry.
#pragma once

#include "core/outdated/HistoryRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

struct TRemovedTranslation {
    int32_t Module = 0;
    int32_t Submodule = 0;
    int32_t Prop = 0;
    std::u16string English;      // as stored
    std::u16string Translation;  // as stored
};

// For each key that the reference (file 0) and the translation (file 1) do not both hold now as texts, its
// English and its translation in the newest state of the history that holds both as texts; in key order.
// None where the walk was cancelled.
std::optional<std::vector<TRemovedTranslation>> FindRemovedInHistory(THistory& history);

}  // namespace quorvale
