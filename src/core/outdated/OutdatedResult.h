// What a rule of outdated items finds: the items, where each translation was made, and the notes.
#pragma once

#include "core/outdated/StoredEntries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// Where a state came from.
struct TStateOrigin {
    enum class TKind : uint8_t {
        Commit,        // a commit of the history
        WorkingFiles,  // the files on disk
        Baseline,      // an older copy: a directory or a git revision
    };
    TKind Kind = TKind::WorkingFiles;
    std::string Commit;   // full hexadecimal id (Commit, and Baseline from a revision)
    int64_t Time = 0;     // seconds since 1970 (Commit)
    int32_t Offset = 0;   // the committer's time zone, in minutes east of UTC
    std::string Summary;  // first line of the commit message, UTF-8
    std::string Path;     // Baseline: the directory or the revision as given, UTF-8

    // "3f2a91c" (Commit), "the files on disk", or the baseline's path.
    std::string ShortText() const;
    // "2025-03-02" in the committer's time zone; empty for anything but a commit.
    std::string DateText() const;
};

// One outdated entry.
struct TOutdatedItem {
    int32_t Module = 0;
    int32_t Submodule = 0;
    int32_t Prop = 0;
    uint32_t Line = 0;             // the entry's line in R now
    uint32_t TranslationLine = 0;  // its line in L now
    uint8_t Type = 0;              // R's type now
    std::u16string Text;           // R's value now (the English now)
    std::u16string Was;            // R's value when the translation was made (base), or R_B's value
    uint8_t WasType = 0;           // its type
    std::u16string Translation;    // L's value now
    uint8_t TranslationType = 0;
    size_t Origin = 0;  // index into TOutdatedResult::Origins: where the translation was made (history) or B
};

// The outcome of one look for outdated items.
struct TOutdatedResult {
    std::vector<TOutdatedItem> Items;        // in key order
    std::vector<TStateOrigin> Origins;       // those the items point at
    std::vector<std::string> Notes;          // UTF-8, each once: history ends, a state passed over, no L_B
    bool HistoryEnds = false;                // history: some entry's value came from where history is cut short
    std::optional<TStateOrigin> HistoryEnd;  // that state (a shallow clone's oldest commit)
    std::optional<TStateOrigin> Oldest;      // history: the oldest state whose values the items rest on
};

// "MMMM-SSSS-PPPP", as lint spells keys.
std::string OutdatedKeyText(const TOutdatedItem& item);

// The item's value as UTF-8 (unpaired surrogates become U+FFFD); an integer value is its text as stored.
std::string Utf8Text(std::u16string_view text);

// The item for a key as R and L hold it now.
TOutdatedItem OutdatedItemNow(const TStoredEntries& referenceNow, const TStoredEntries::TEntry& reference,
                              const TStoredEntries& comparisonNow, const TStoredEntries::TEntry& comparison);

// A source of outdated items that cannot be read: not a git work tree, a repository refused, a baseline that
// is no directory. `UnknownRevision` marks bad usage (a revision that does not exist).
class EOutdatedSource : public std::runtime_error {
public:
    explicit EOutdatedSource(const std::string& message, bool unknownRevision = false)
        : std::runtime_error(message), UnknownRevision(unknownRevision)
    {}
    bool UnknownRevision = false;
};

}  // namespace quorvale
