// Outdated items: translations whose English changed after they were made. The rule works on states of the
// two files (each state the values of the reference file R and the comparison file L), oldest to newest,
// the last one the files on disk; values are compared exactly as stored, the whole UTF-16 text with the
// entry's type, never after conversion to the program's code page or the loader's trim.
//
// From history: for an entry K that R and L both hold now, t(K) is the newest state in which L's value of
// K differs from the state before it (or first appears); base(K) is R's value of K in state t(K), the
// English that was translated. K is outdated when base(K) exists and differs from R's value now.
//
// From a baseline B (an older copy): K is outdated when R_B's value differs from R's value now and L's value
// now equals L_B's value. Without L_B, every K whose reference value changed is listed.
//
// The core knows no git: the states come from the history library (history/OutdatedSource.h), which also
// answers "the outdated items of R against L from SOURCE" for every face.
#pragma once

#include "core/lng/Localization.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// ---------------------------------------------------------------------------------------------------------
// Values as stored

// The entries of one file at one state: for each key its type and its value as the file stores it (the
// code units after "MMMM-SSSS-PPPP-T:" up to the line's end, LF dropped as everywhere). The file is read by
// the loader's rules, so a state that the loader refuses is refused here too.
class TStoredEntries {
public:
    struct TEntry {
        int64_t Key = 0;      // ItemKey(module, submodule, property)
        uint32_t Offset = 0;  // of the value in the file's text
        uint32_t Length = 0;
        uint32_t Line = 0;  // 1-based, as the loader counts lines
        uint8_t Type = 0;   // 0 text, 1 integer
    };

    // Reads a whole file from its bytes (the byte-order mark first). Throws ELocalization or EConvertError
    // with `fileName` as the loader would.
    static TStoredEntries Parse(std::string_view bytes, const std::string& fileName);

    // Reads a file from disk. Throws EFOpenError besides.
    static TStoredEntries Read(const std::string& fileName);

    // Built from values directly (tests and small tables): entries by key, each with its type and value.
    struct TValue {
        int64_t Key;
        uint8_t Type;
        std::u16string Value;
    };
    static TStoredEntries FromValues(std::span<const TValue> values);

    std::span<const TEntry> Entries() const { return FEntries; }  // in ascending key order
    const TEntry* Find(int64_t key) const;
    std::u16string_view Value(const TEntry& entry) const { return {FText.data() + entry.Offset, entry.Length}; }

    // The same type and value as stored.
    bool SameValue(const TEntry& a, const TStoredEntries& other, const TEntry& b) const
    {
        return a.Type == b.Type && Value(a) == other.Value(b);
    }

    size_t StorageBytes() const { return FText.capacity() * sizeof(char16_t) + FEntries.capacity() * sizeof(TEntry); }

private:
    std::u16string FText;
    std::vector<TEntry> FEntries;
};

// ---------------------------------------------------------------------------------------------------------
// What a result says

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
    bool HistoryEnds = false;                // some t(K) is the oldest state reached of L
    std::optional<TStateOrigin> HistoryEnd;  // that oldest state
};

// "MMMM-SSSS-PPPP", as lint spells keys.
std::string OutdatedKeyText(const TOutdatedItem& item);

// The item's value as UTF-8 (unpaired surrogates become U+FFFD); an integer value is its text as stored.
std::string Utf8Text(std::u16string_view text);

// ---------------------------------------------------------------------------------------------------------
// The rule over history

// One state of the two files. Either side may be missing (the file did not exist, or did not load there).
// States that share a file's version should share its pointer: the rule then skips the comparison.
struct TOutdatedState {
    std::shared_ptr<const TStoredEntries> Reference;
    std::shared_ptr<const TStoredEntries> Comparison;
    TStateOrigin Origin;
};

// The rule fed one state at a time, oldest first, so that only the state before and the one at hand need
// to live. Finish takes the newest state (the files on disk).
class TOutdatedRule {
public:
    void AddState(const TOutdatedState& state);
    // The number of states given so far.
    size_t States() const { return FStates; }
    TOutdatedResult Finish(const TOutdatedState& now);

private:
    struct TBase {
        std::optional<std::u16string> Value;  // R's value at t(K); none where R lacked K then
        uint8_t Type = 0;
        size_t Origin = 0;  // into FOrigins
        size_t State = 0;   // t(K)
    };
    void Record(int64_t key, const TOutdatedState& state, size_t origin);

    std::shared_ptr<const TStoredEntries> FLastComparison;
    std::vector<std::pair<int64_t, TBase>> FBases;  // sorted by key
    std::vector<std::pair<int64_t, TBase>> FPending;
    std::vector<TStateOrigin> FOrigins;
    size_t FStates = 0;
    size_t FFirstComparisonState = SIZE_MAX;  // the oldest state that holds L
};

// The whole rule over states oldest to newest; the last state is "now".
TOutdatedResult FindOutdatedInHistory(std::span<const TOutdatedState> states);

// ---------------------------------------------------------------------------------------------------------
// The rule against a baseline

// R and L now against R_B and L_B; `comparisonBefore` is null where B has no file of L's language (then
// every entry whose reference value changed is listed, and a note says why). `origin` names B.
TOutdatedResult FindOutdatedAgainstBaseline(const TStoredEntries& referenceNow, const TStoredEntries& comparisonNow,
                                            const TStoredEntries& referenceBefore,
                                            const TStoredEntries* comparisonBefore, const TStateOrigin& origin,
                                            const std::string& comparisonLanguage);

// The file of `langID` in a catalogue by the usual rules, but never another language's: an exact match,
// else one of the same primary language. Null when there is none.
const TAvailableLocalization* FindSameLanguage(const TAvailableLocalizationList& list, uint16_t langID);

// Against a baseline directory: R_B and L_B are found in `directory` by language. Throws EOutdatedSource
// when `directory` is no directory or holds no file of R's language.
TOutdatedResult FindOutdatedAgainstDirectory(const TAvailableLocalization& reference,
                                             const TAvailableLocalization& comparison, const std::string& directory);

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
