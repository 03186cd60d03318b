// What an import does with the units of an exchange file: which catalogued file they are for, which entry
// each unit is for (never guessed), which units are taken into it, skipped, refused or in conflict with a
// change made to the file since the export, and the edits that the file then gets.
#pragma once

#include "core/lng/Catalogue.h"
#include "exchange/LngDocument.h"
#include "exchange/LngEdits.h"
#include "exchange/TransferUnits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

// Whether an exchange file's language tag agrees with a language identifier: the same tag, or a tag of the
// language alone ("de") and an identifier of that language.
bool ExchangeLanguageMatches(const std::string& tag, uint16_t langID);

// The catalogued file that an exchange file is for: of the files of its language, the one its `original`
// names, else the first; with no language, the file its `original` names. -1 for none.
int FindExchangeTarget(const TAvailableLocalizationList& list, const TTransferFile& file);

// Throws EExchangeFormat at the line where the exchange file names a language for its units that is not the
// language of `comparison` (any <file>, any <target>, the PO header): "german.xlf:40: this <file> is for
// ru-RU, but german.lng is de-DE (0x0407)".
void CheckExchangeLanguages(const std::string& exchangeFile, const TTransferFile& file,
                            const TAvailableLocalization& comparison);

struct TRefusal {
    TEntryKey Key;       // Module -1 for a unit whose entry is not known
    std::string Reason;  // "the English changed since the export ..."
    uint32_t Line = 0;   // the unit's line in the exchange file
    std::string Source;  // the unit's English, which names a unit without a key
    // A conflict: the comparison file's entry changed since the export, and the translation was not taken.
    bool Conflict = false;
    bool ExportedAbsent = false;     // the entry was absent at the export (else it held another text)
    bool Recorded = true;            // the exchange file records what the entry held at the export
    std::optional<std::string> Now;  // what it holds now (UTF-8); none: absent
    uint32_t NowLine = 0;            // where, in the comparison file
    std::string Yours;               // the translation that was not taken
};

struct TImportPlan {
    size_t Added = 0;
    size_t Updated = 0;
    size_t Unchanged = 0;  // a target equal to the text already there
    size_t Skipped = 0;    // empty or unfinished
    size_t Conflicts = 0;  // of the refused, those in conflict with a change since the export
    std::vector<TRefusal> Refused;
    std::vector<TLngEdit> Edits;  // each with what the comparison held when the plan was made
};

// Decides for each unit whether it is taken, skipped or refused. A unit's entry is the one its key names;
// every key it names (id or context, a reference, the base record) must agree. A unit without a key is
// placed by its reference line only where the English at that line now is the unit's English and no other
// entry of the reference holds that English. An entry that changed since the export (the base record against
// what the file holds) is a conflict, and so is an entry that the file holds where the unit records nothing;
// `force` takes the translation all the same, and takes one whose placeholders or access keys the checks
// find wrong.
TImportPlan PlanImport(const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TTransferUnit>& units, bool force);

// "german.lng: 12 added, 3 updated, 2 skipped (unfinished), 1 refused", with ", 1 conflict" where there are.
std::string ImportSummary(const std::string& fileName, const TImportPlan& plan);

// What a refusal says, as compilers word theirs: "german.po:27: conflict: 0001-0000-0004 \"Save &As...\": ..."
// and, for a conflict, the lines that show the texts: at the export, now, the translator's.
std::string RefusalText(const TRefusal& refusal, const std::string& exchangeFile, const std::string& comparisonFile);

// The text of every refusal, one after the other.
std::string RefusalsText(const TImportPlan& plan, const std::string& exchangeFile, const std::string& comparisonFile);

}  // namespace quorvale
