// The SARIF 2.1.0 output of lint, for code-scanning services: one rule per check.
#pragma once

#include "cli/CliResults.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// What a SARIF log says of the program and of where its paths start.
struct TSarifTool {
    std::string_view Version;    // "1.1.0"
    std::string InformationUri;  // absolute; also each rule's helpUri; empty: none
    // The working directory (UTF-8, absolute), which relative paths start from: the log names it as the
    // base %SRCROOT%, and files inside it by their path relative to it. Empty: relative paths are still
    // given under %SRCROOT%, which the log does not then resolve.
    std::string WorkingDirectory;
};

// The rule of an unused line of the ignore file, beside the checks'.
inline constexpr char kUnusedIgnoreSummary[] = "A line of the ignore file matches no finding.";
inline constexpr char kUnusedIgnoreRuleName[] = "UnusedIgnoreLine";
inline constexpr char kUnusedIgnoreDescription[] =
    "A line of the --ignore file matches no finding: what it was written for is gone, and the line can go too.";

// The log: the rules, a result per record, and the run's invocation, whose notifications carry the run's
// errors and warnings (executionSuccessful is false after trouble).
std::string FormatLintSarif(const std::vector<TLintRecord>& records, const TSarifTool& tool,
                            const TRunMessages& messages);

}  // namespace quorvale::cli
