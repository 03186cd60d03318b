// The lines of the result pages: how the window words each item, what Copy takes of it, its tooltip, the key
// that finds the line again after the files changed, and the tab caption with its count. No GUI library here.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvale::model {

// The line of the "Suspicious Items" page when the checks found nothing.
inline constexpr char kNoSuspiciousItems[] = "No suspicious items found.";

// One finding of the checks on a pair of loaded files, for the "Suspicious Items" page.
struct TSuspiciousItem {
    std::string ItemLine;       // the entry's item line (program's code page); empty for a finding about a file
    std::string Check;          // the check's name: "placeholder", "accelerator", ...
    std::string Message;        // UTF-8
    std::string ReferenceText;  // the reference file's value of the entry (program's code page); empty: none
};

// Looks at a pair of loaded files (reference, comparison) for suspicious items, in key order.
using TPairCheck =
    std::function<std::vector<TSuspiciousItem>(const TLocalization& reference, const TLocalization& comparison)>;

// The program's checks for that page: every check on by default, except the two lists that have pages of
// their own. They run in the comparison's walk, and each finding comes with the item line of its entry.
TCheckSet SuspiciousChecks();

// Item lines of the program's code page as UTF-8, with the placeholder line when there are none.
std::vector<std::string> ToPageLines(const TStringList& lines, const char* placeholder);

// The key of an item line ("MMMM-SSSS-PPPP-T:text"): what comes before its text.
std::string ItemKey(const std::string& itemLine);
// The keys of the lines that ToPageLines makes of `lines`.
std::vector<std::string> ItemKeys(const TStringList& lines, const char* placeholder);

// A finding as the "Suspicious Items" page shows it: the check and its message, then the item line, so that
// the reason stays in view however long the translation is.
std::string SuspiciousLine(const TSuspiciousItem& item);
// A finding as Copy gives it: the item line, then the check and its message.
std::string SuspiciousCopyLine(const TSuspiciousItem& item);
// A reference text as a line's tooltip: in UTF-8, and at most 1000 bytes of it, cut between characters and
// ending in "..." where it is longer; a tooltip is no place for a page of text.
std::string SuspiciousToolTip(const std::string& referenceText);
// The key of a finding's line: its entry's and the check (one entry may have findings of several checks),
// or for a finding about a file the check and its message.
std::string SuspiciousKey(const TSuspiciousItem& item);

// The keys of the "Outdated Items" page's lines, from what Copy gives of each ("KEY=English now"): an
// item's is its entry's; a line that copies as nothing (no item) is its own key.
std::vector<std::string> OutdatedKeys(const std::vector<std::string>& lines, const std::vector<std::string>& copyLines);

// A page's caption with the count of its lines once a comparison filled it: "Missing Items (12)". A page
// that holds only its placeholder line counts nothing.
std::string CountedCaption(const std::string& caption, const std::vector<std::string>& lines);

}  // namespace quorvale::model
