// Which items of a comparison become units of an exchange file: the missing ones, the outdated ones that a
// history source gave, and those the checks find suspicious, each with its note for the translator.
#pragma once

#include "exchange/LngDocument.h"
#include "exchange/TransferUnits.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// An item that the export found in the reference: its key and the English that was translated.
struct TOutdatedInput {
    TEntryKey Key;
    std::string Was;  // UTF-8
};

struct TExportRequest {
    bool Missing = true;
    bool Outdated = false;
    bool Suspicious = false;
    bool Integers = false;                      // integer entries too
    std::vector<TOutdatedInput> OutdatedItems;  // when a history source gave them
};

// A unit left out of an export: its key and why.
struct TLeftOut {
    TEntryKey Key;
    std::string Reason;
};

// The units of an export, in key order: the missing items, the outdated ones and those the checks find
// suspicious (a key that is both outdated and suspicious becomes one outdated unit with both notes). A text
// that is no Unicode (a lone surrogate) or that XML cannot carry is left out (from either format, so that
// both carry the same units) and listed in `leftOut`.
TTransferFile CollectExportUnits(const TLngDocument& reference, const TAvailableLocalization& referenceEntry,
                                 const TLngDocument& comparison, const TAvailableLocalization& comparisonEntry,
                                 const TLocalization& referenceTree, const TLocalization& comparisonTree,
                                 const TExportRequest& request, std::vector<TLeftOut>& leftOut);

// Whether XML 1.0 can carry the text: no control character but tab, LF and CR, no U+FFFE or U+FFFF.
bool XmlCanCarry(std::string_view utf8);

}  // namespace quorvale
