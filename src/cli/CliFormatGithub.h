// The GitHub Actions output of lint: one workflow command per finding, and a final notice with the counts.
#pragma once

#include "cli/CliResults.h"

#include <string>
#include <vector>

namespace quorvale::cli {

std::string FormatLintGithub(const std::vector<TLintRecord>& records, bool terminal);

}  // namespace quorvale::cli
