// The baseline of lint (--write-ignore): the ignore lines of every finding, written to a file of its own.
#pragma once

#include "core/lng/Localization.h"

#include <string>
#include <vector>

namespace quorvale::cli {

// Writes the ignore lines, each once and sorted, to `path` and nowhere else; false when that fails.
bool WriteBaseline(const std::string& path, std::vector<std::string> lines);

// Whether writing the baseline to `path` could touch a localization file: a name ending in .lng, or any
// file of the catalogue. The baseline is written nowhere but to a file of its own.
bool IsLocalizationFile(const std::string& path, const TAvailableLocalizationList& list);

}  // namespace quorvale::cli
