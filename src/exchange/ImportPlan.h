// What an import does with the units of an exchange file: which catalogued file they are for, which units
// are taken into it, skipped or refused and why, and the bytes that file then holds.
#pragma once

#include "core/lng/Catalogue.h"
#include "exchange/LngDocument.h"
#include "exchange/TransferUnits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvale {

// Whether an exchange file's language tag agrees with a language identifier: the same tag, or a tag of the
// language alone ("de") and an identifier of that language.
bool ExchangeLanguageMatches(const std::string& tag, uint16_t langID);

// The catalogued file that an exchange file is for: of the files of its language, the one its `original`
// names, else the first; with no language, the file its `original` names. -1 for none.
int FindExchangeTarget(const TAvailableLocalizationList& list, const TTransferFile& file);

struct TRefusal {
    TEntryKey Key;       // Module -1 for a unit known only by its reference line
    std::string Reason;  // "the English changed since the export"
    uint32_t ReferenceLine = 0;
};

struct TImportPlan {
    size_t Added = 0;
    size_t Updated = 0;
    size_t Unchanged = 0;  // a target equal to the text already there
    size_t Skipped = 0;    // empty or unfinished
    std::vector<TRefusal> Refused;
    std::vector<TLngDocument::TEdit> Edits;
    std::string NewBytes;  // the comparison file with the edits made (its old bytes when there are none)
};

// Decides for each unit whether it is taken, skipped or refused, and builds the new content. A unit without
// a key is found by its reference line (a tool that keeps no key keeps the PO reference "english.lng:12"). `force`
// takes a unit whose placeholders or access keys the checks find wrong.
TImportPlan PlanImport(const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TTransferUnit>& units, bool force);

// "german.lng: 12 added, 3 updated, 2 skipped (unfinished), 1 refused (0001-0000-0007: the English changed
// since the export)".
std::string ImportSummary(const std::string& fileName, const TImportPlan& plan);

}  // namespace quorvale
