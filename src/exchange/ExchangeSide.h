// A catalogued file read once for export and import: its bytes as read, the tree the loader builds from
// them, and the document that finds the tree's entries among the bytes.
#pragma once

#include "core/lng/Localization.h"
#include "core/platform/SafeWrite.h"
#include "exchange/LngDocument.h"

#include <memory>
#include <optional>

namespace quorvale {

struct TExchangeSide {
    TFileSnapshot Snapshot;
    std::unique_ptr<TLocalization> Tree;
    std::optional<TLngDocument> Document;
};

// Reads and loads the file of `entry`. Throws what the loader throws.
TExchangeSide LoadExchangeSide(const TAvailableLocalization& entry);

}  // namespace quorvale
