// The text output of compare, check and lint: what a person reads on a terminal, with the control
// characters of the files' texts escaped there.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliResults.h"

#include <string>
#include <vector>

namespace quorvale::cli {

std::string FormatCompareText(const TCompareResult& result, TOnly only, bool terminal);
std::string FormatCheckText(const TCheckResult& result, bool terminal);

// "FILE:LINE: SEVERITY: MESSAGE [CHECK]" per finding (the key before the message).
std::string FormatLintText(const std::vector<TLintRecord>& records, bool terminal);
// "3 errors, 1 warning, 0 info" for standard error.
std::string FormatLintSummary(const TLintSummary& summary);

}  // namespace quorvale::cli
