// The units of work handed to a translator's tool and taken back: one entry each, with the English, the
// translation and what the translator is told. The exchange files (Exchange.h) carry them; which items become
// units is ExportUnits.h, and what an import does with them is ImportPlan.h.
#pragma once

#include "exchange/LngDocument.h"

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

}  // namespace quorvale
