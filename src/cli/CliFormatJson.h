// The JSON output of compare, check and lint, which the JSON Schema quorvale-cli.schema.json describes.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliResults.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::cli {

// The version of the JSON outputs of compare, check and lint, their first member "formatVersion"; it grows
// with each change that a reader may notice. 2: one naming across the three (file, language as 0x0407,
// languageName), shares rounded. The JSON Schema quorvale-cli.schema.json describes them.
inline constexpr int64_t kJsonFormatVersion = 2;

std::string FormatCompareJson(const TCompareResult& result, TOnly only);
std::string FormatCheckJson(const TCheckResult& result);
std::string FormatLintJson(const std::vector<TLintRecord>& records);

}  // namespace quorvale::cli
