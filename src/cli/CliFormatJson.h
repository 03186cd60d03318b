// The JSON output of list, compare, check and lint, which the JSON Schema quorvale-cli.schema.json describes.
// Each is one object: "formatVersion", "command", what the command found, and the run's "errors" and
// "warnings" (TRunMessage). After trouble (exit status 2) what was found before it stands, and what was not
// found is left out.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliResults.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// The version of the JSON outputs, their first member "formatVersion"; it grows with each change that a
// reader may notice. 3: items as objects (key, line, text), "command", "errors" and "warnings" of one shape
// in every output, list's output. The JSON Schema quorvale-cli.schema.json describes them.
inline constexpr int64_t kJsonFormatVersion = 3;

std::string FormatListJson(const TAvailableLocalizationList& list, const TRunMessages& messages);
std::string FormatCompareJson(const TCompareResult& result, TOnly only, const TRunMessages& messages);
std::string FormatCheckJson(const TCheckResult& result, const TRunMessages& messages);
std::string FormatLintJson(const std::vector<TLintRecord>& records, const TRunMessages& messages);
// The output of a run that met trouble before it found anything: the command and its messages.
std::string FormatTroubleJson(std::string_view command, const TRunMessages& messages);

}  // namespace quorvale::cli
