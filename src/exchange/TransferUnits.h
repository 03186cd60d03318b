// The units of work handed to a translator's tool and taken back: one entry each, with the English, the
// translation and what the translator is told. The exchange files (Exchange.h) carry them; which items become
// units is ExportUnits.h, and what an import does with them is ImportPlan.h.
#pragma once

#include "exchange/LngDocument.h"
#include "exchange/LngEdits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

enum class TItemKind : uint8_t { Missing, Outdated, Suspicious };

// "missing", "outdated", "suspicious".
const char* ItemKindName(TItemKind kind);
std::optional<TItemKind> FindItemKind(std::string_view name);

// What the comparison file held at a unit's entry when the unit was exported: nothing, or a value that the
// record knows by its hash. An exchange file carries it as a line of the unit's note, "[quorvale-base
// 0001-0000-0004 none]" or "[quorvale-base 0001-0000-0004 5c1d9a0e3f2b4a76]", which translators' tools keep
// as they keep the note (gettext, Translate Toolkit, lconvert); an import compares it with what the file
// holds then, as version control compares a file with the common base of two changes.
struct TBaseRecord {
    TEntryKey Key;
    std::optional<uint64_t> Hash;  // none: the entry was absent
    bool operator==(const TBaseRecord&) const = default;
};

// The record of an entry's value (none: absent). The hash is FNV-1a of the type and the UTF-16LE text
// without its trailing blanks.
TBaseRecord BaseRecordOf(const TEntryKey& key, const std::optional<TLngValue>& value);

// Whether the record says that the entry held `value` (none: absent).
bool BaseRecordHolds(const TBaseRecord& record, const std::optional<TLngValue>& value);

// The line "[quorvale-base KEY none]" or "[quorvale-base KEY HASH]".
std::string BaseRecordText(const TBaseRecord& record);

// The record that a note (or comment) holds anywhere in its text, as the tools may join it to other lines;
// none when it holds none. Two different records in one text count as none.
std::optional<TBaseRecord> FindBaseRecord(std::string_view text);

// A translation that the memory of the pair suggests for a unit (export --suggest): it stands as the unit's
// target, marked for review, and the exchange file names where it comes from (XLIFF <alt-trans>, PO comments).
struct TUnitSuggestion {
    TEntryKey Key;            // the entry it comes from
    std::string English;      // the English it translates
    std::string Translation;  // as it stands in the target
    std::string SourceName;   // "same English", "similar English"...
    int Percent = 0;          // the similarity of its English, rounded down
};

// What an exchange file says of a suggestion: "suggestion, 87% (similar English, from 0001-0000-0004): review
// it before it is imported".
std::string SuggestionComment(const TUnitSuggestion& suggestion);

// One entry handed to the translator. Texts are UTF-8.
struct TTransferUnit {
    TEntryKey Key;                          // as the unit's id or context names it; Module -1: not named there
    std::optional<TEntryKey> ReferenceKey;  // as a reference or comment of the unit names it (xliff2po, lconvert)
    std::optional<TBaseRecord> Base;        // what the comparison held at the export, where the unit records it
    TItemKind Kind = TItemKind::Missing;
    bool Integer = false;
    std::string Source;          // the English now
    std::string Target;          // the translation; empty for none
    bool Unfinished = false;     // marked as not done: XLIFF state new or needs-*, PO fuzzy
    std::string OldSource;       // Outdated: the English that was translated
    std::string Note;            // what the translator is told beyond the texts
    uint32_t Line = 0;           // where the unit stands in the exchange file that was read; 0 when written
    uint32_t ReferenceLine = 0;  // the entry's line in the reference file
    std::optional<TUnitSuggestion> Suggestion;  // written only: where the target comes from
};

// A language that an exchange file names for its units, and where: every one must be the comparison file's.
struct TLanguageMention {
    std::string Tag;
    uint32_t Line = 0;
    std::string Where;  // "<file>", "<target>", "the header"
};

struct TTransferFile {
    std::string Original;                     // the comparison file's name (XLIFF original)
    std::string ReferenceFile;                // the reference file's name (the PO references point into it)
    std::string SourceLanguage;               // language tags
    std::string TargetLanguage;               // the first that the file names
    std::vector<TLanguageMention> Languages;  // each that the file names for its units (read files only)
    std::vector<TTransferUnit> Units;
};

}  // namespace quorvale
