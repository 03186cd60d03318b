// The checks on one key that both files hold.
#pragma once

#include "core/checks/CheckTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// The checks on one key that both files hold. Texts are the loaded ones: right-trimmed, in the program's
// code page. Each appends what it finds to `out`.

void CheckPlaceholder(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckAccelerator(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckBlank(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckWhitespace(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);

// The spellings, in the program's code page, of the two endings beyond ASCII; empty when the code page
// cannot write the character.
struct TEndingMarks {
    std::string Ellipsis;        // U+2026
    std::string FullwidthColon;  // U+FF1A
    static TEndingMarks ForActiveCodePage();
};
void CheckEnding(std::string_view reference, std::string_view comparison, const TEndingMarks& marks,
                 std::vector<TIssue>& out);

// `referenceType` and `comparisonType` are PropType values (0 text, 1 integer).
void CheckType(uint8_t referenceType, uint8_t comparisonType, std::vector<TIssue>& out);

// The two language identifiers decide whether equal texts can be a translation at all: within one primary
// language (low ten bits) they can.
void CheckUntranslated(std::string_view reference, std::string_view comparison, uint16_t referenceLangID,
                       uint16_t comparisonLangID, std::vector<TIssue>& out);
}  // namespace quorvale
