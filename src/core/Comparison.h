// The comparison of two localization files: both are loaded, walked once in ascending key order like the
// merge step of a merge sort, and every text entry that one side lacks becomes an item line.
#pragma once

#include "core/Localization.h"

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

// The outcome of one comparison: the item lines of both pages in ascending key order, and the warnings
// given (at most one, for an empty file), in the order the Warning hook received them.
struct TComparisonResult {
    TStringList Missing;      // text entries of the reference that the comparison lacks
    TStringList Unnecessary;  // text entries of the comparison that the reference lacks
    std::vector<std::string> Warnings;
};

// The ordering key of a property: module * 100000000 + submodule * 10000 + property, in 64 bits.
int64_t ItemKey(int32_t module, int32_t submodule, int32_t prop);

// The item line of a property: "MMMM-SSSS-PPPP-T:text", each number its last four decimal digits.
std::string ItemLine(int32_t module, int32_t submodule, int32_t prop, uint8_t propType, std::string_view text);

// Appends the item line of the property at (m, s, p) to `list` when it is a text property. Throws
// std::out_of_range for a position the tree does not have.
void AddItemLine(TStringList& list, const TLocalization& localization, int32_t m, int32_t s, int32_t p);

// Moves the cursor to the next property in walk order and returns false; returns true, with the cursor
// unchanged, when there is none.
bool NextItem(const TLocalization& localization, int32_t& m, int32_t& s, int32_t& p);

// The walk over two loaded trees, filling the two lists (which it appends to).
void CompareTrees(const TLocalization& reference, const TLocalization& comparison, TStringList& missing,
                  TStringList& unnecessary);

// Compares the catalogue entries at the two positions (-1 for none). None when either position is none:
// then nothing is read and no hook runs. Otherwise loads both files inside BeginBusy/EndBusy, warns about
// an empty one (the reference first; the walk is then skipped) and walks them. A load failure passes on
// unchanged, with the trees freed and the busy cursor ended.
std::optional<TComparisonResult> CompareLanguages(const TAvailableLocalizationList& available, int referenceIndex,
                                                  int comparisonIndex, const TComparisonHooks& hooks = {});

}  // namespace quorvale
