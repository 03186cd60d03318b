// The comparison of two localization files: both are loaded and walked once in ascending key order
// (core/compare/PairWalk.h); every text entry that one side lacks becomes an item line, and the checks asked for
// look at the keys in the same walk.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/checks/PairChecks.h"
#include "core/checks/TextChecks.h"
#include "core/compare/PairWalk.h"
#include "core/lng/Localization.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

// A list of item lines (8-bit text in the program's code page).
using TStringList = std::vector<std::string>;

// What the walk needs of the face that runs it. Every hook may be left empty.
struct TComparisonHooks {
    std::function<void(const std::string& message)> Warning;  // a modal warning, in UTF-8, shown at once
    std::function<void()> BeginBusy;                          // show the busy cursor
    std::function<void()> EndBusy;                            // restore the normal cursor
    // Both trees once loaded (and walked), before they are freed: for a face that looks further at them.
    std::function<void(const TLocalization& reference, const TLocalization& comparison)> Loaded;
};

inline constexpr char kReferenceEmptyWarning[] = "Reference language file is empty!";
inline constexpr char kComparisonEmptyWarning[] = "Comparison language file is empty!";
// The lines that stand in a page that a comparison left empty. The result never holds them: each face
// adds them where it shows a page.
inline constexpr char kNoMissingItems[] = "No missing items found.";
inline constexpr char kNoUnnecessaryItems[] = "No unnecessary items found.";

// A finding with the item line of the entry it points at.
struct TEntryFinding {
    TFinding Finding;
    std::string ItemLine;       // program's code page
    std::string ReferenceText;  // the reference's value of the finding's key, program's code page; empty: none
};

// The outcome of one comparison: the item lines of both pages in ascending key order, each with the line of
// its entry in its file, the findings of the checks asked for in key order, and the warnings given (at most
// one, for an empty file), in the order the Warning hook received them.
struct TComparisonResult {
    TStringList Missing;                     // text entries of the reference that the comparison lacks
    TStringList Unnecessary;                 // text entries of the comparison that the reference lacks
    std::vector<uint32_t> MissingLines;      // beside Missing: each entry's line in the reference
    std::vector<uint32_t> UnnecessaryLines;  // beside Unnecessary: each entry's line in the comparison
    std::vector<TEntryFinding> Findings;
    std::vector<std::string> Warnings;
};

// The item line of a property: "MMMM-SSSS-PPPP-T:text", each number its last four decimal digits.
std::string ItemLine(int32_t module, int32_t submodule, int32_t prop, uint8_t propType, std::string_view text);

// The item line of an entry of the walk: its text, or an integer's decimal value.
std::string EntryItemLine(const TPairEntry& entry);

// The walk over two loaded trees, filling the two lists (which it appends to).
void CompareTrees(const TLocalization& reference, const TLocalization& comparison, TStringList& missing,
                  TStringList& unnecessary);

// The same walk, which also runs `checks` on every key (none: no findings) and keeps what they find with
// the item line of its entry.
void CompareTrees(const TLocalization& reference, const TLocalization& comparison, const TCheckSet& checks,
                  const TEndingMarks& marks, TComparisonResult& result);

// Compares the catalogue entries at the two positions (-1 for none). None when either position is none:
// then nothing is read and no hook runs. Otherwise loads both files inside BeginBusy/EndBusy, warns about
// an empty one (the reference first; the walk is then skipped) and walks them, running `checks` on the way.
// A load failure passes on unchanged, with the trees freed and the busy cursor ended.
std::optional<TComparisonResult> CompareLanguages(const TAvailableLocalizationList& available, int referenceIndex,
                                                  int comparisonIndex, const TComparisonHooks& hooks = {},
                                                  const TCheckSet& checks = {});

}  // namespace quorvale
