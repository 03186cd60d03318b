// A catalogued file read once for export and import: the tree the loader builds from its bytes, and the
// document that finds the tree's entries among the bytes (and keeps them).
#pragma once

#include "core/lng/Localization.h"
#include "exchange/LngDocument.h"

#include <memory>
#include <optional>

namespace quorvale {

struct TExchangeSide {
    std::unique_ptr<TLocalization> Tree;
    std::optional<TLngDocument> Document;
};

// Reads and loads the file of `entry`. Throws what the loader throws.
TExchangeSide LoadExchangeSide(const TAvailableLocalization& entry);

}  // namespace quorvale
