// The GitHub Actions output of lint: one workflow command per error and warning of the run, one per finding,
// and a final notice with the counts.
#pragma once

#include "cli/CliResults.h"

#include <string>
#include <vector>

namespace quorvale::cli {

std::string FormatLintGithub(const std::vector<TLintRecord>& records, const TRunMessages& messages, bool terminal);

// The run's errors and warnings alone, as a run that met trouble before it found anything shows them.
std::string FormatGithubMessages(const TRunMessages& messages, bool terminal);

}  // namespace quorvale::cli
