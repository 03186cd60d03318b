// Findings of a pair of files: the chosen checks run on the keys of the pair's walk.
#pragma once

#include "core/checks/CheckTable.h"
#include "core/checks/TextChecks.h"
#include "core/compare/PairWalk.h"
#include "core/lng/Localization.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale {

enum class TSide : uint8_t { Reference, Comparison };

struct TFinding {
    TCheck Check = TCheck::Format;
    TSeverity Severity = TSeverity::Error;
    TSide Side = TSide::Comparison;  // the file it points at
    bool HasKey = false;             // false for a finding about a whole file
    int32_t Module = 0;
    int32_t Submodule = 0;
    int32_t Prop = 0;
    uint32_t Line = 0;    // 1-based line in that file; 0 when not known
    std::string Message;  // UTF-8
};

// The key as "MMMM-SSSS-PPPP".
std::string FindingKeyText(const TFinding& finding);

// The chosen checks on the keys of the walk of one pair: missing and unnecessary text entries, and the
// checks on each key that both hold. The file-level checks (format, duplicate-language) are not run here.
class TPairChecks {
public:
    TPairChecks(const TLocalization& reference, const TLocalization& comparison, const TCheckSet& checks,
                const TEndingMarks& marks);
    // Appends to `out` what the checks find on one key of the walk of the two trees.
    void Check(const TPairEntry& entry, std::vector<TFinding>& out);

private:
    const TLocalization& FReference;
    const TLocalization& FComparison;
    TCheckSet FChecks;
    const TEndingMarks& FMarks;
    std::string FMissingMessage;
    std::string FUnnecessaryMessage;
    std::vector<TIssue> FIssues;
};

// Walks both trees once with TPairChecks. Findings come in key order.
std::vector<TFinding> CheckPair(const TLocalization& reference, const TLocalization& comparison,
                                const TCheckSet& checks, const TEndingMarks& marks = TEndingMarks::ForActiveCodePage());
}  // namespace quorvale
