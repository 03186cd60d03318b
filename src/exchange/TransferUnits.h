// The work handed to a translator's tool and taken back: the units of an exchange file (XLIFF or PO, read
// and written in src/exchange), which items of a comparison become units, and the plan of an import, which
// units are taken into the comparison file and what bytes that file then holds.
#pragma once

#include "core/checks/CheckTable.h"
#include "exchange/LngDocument.h"
#include "core/lng/Localization.h"
#include "core/platform/SafeWrite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

enum class TItemKind : uint8_t { Missing, Outdated, Suspicious };

// "missing", "outdated", "suspicious".
const char* ItemKindName(TItemKind kind);
std::optional<TItemKind> FindItemKind(std::string_view name);

// One entry handed to the translator. Texts are UTF-8.
struct TTransferUnit {
    TEntryKey Key;  // Module -1: not known; then ReferenceLine names the entry
    TItemKind Kind = TItemKind::Missing;
    bool Integer = false;
    std::string Source;          // the English now
    std::string Target;          // the translation; empty for none
    bool Unfinished = false;     // marked as not done: XLIFF state new or needs-*, PO fuzzy
    std::string OldSource;       // Outdated: the English that was translated
    std::string Note;            // what the translator is told beyond the texts
    uint32_t Line = 0;           // where the unit stands in the exchange file that was read; 0 when written
    uint32_t ReferenceLine = 0;  // the entry's line in the reference file
};

struct TTransferFile {
    std::string Original;        // the comparison file's name (XLIFF original)
    std::string ReferenceFile;   // the reference file's name (the PO references point into it)
    std::string SourceLanguage;  // language tags
    std::string TargetLanguage;
    std::vector<TTransferUnit> Units;
};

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
// both carry the same units) and listed in
// `leftOut`.
TTransferFile CollectExportUnits(const TLngDocument& reference, const TAvailableLocalization& referenceEntry,
                                 const TLngDocument& comparison, const TAvailableLocalization& comparisonEntry,
                                 const TLocalization& referenceTree, const TLocalization& comparisonTree,
                                 const TExportRequest& request, std::vector<TLeftOut>& leftOut);

// Whether XML 1.0 can carry the text: no control character but tab, LF and CR, no U+FFFE or U+FFFF.
bool XmlCanCarry(std::string_view utf8);

// A catalogued file read once for export and import: its bytes as read, the tree the loader builds from
// them, and the document that finds the tree's entries among the bytes.
struct TExchangeSide {
    TFileSnapshot Snapshot;
    std::unique_ptr<TLocalization> Tree;
    std::optional<TLngDocument> Document;
};

// Reads and loads the file of `entry`. Throws what the loader throws.
TExchangeSide LoadExchangeSide(const TAvailableLocalization& entry);

// ---------------------------------------------------------------------------------------------------------
// Import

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
