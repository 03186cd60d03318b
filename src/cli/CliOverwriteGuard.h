// What a file that the command line writes (lint's ignore file, an export) may not overwrite.
#pragma once

#include "core/lng/Catalogue.h"

#include <string>

namespace quorvale::cli {

// Whether writing to `path` could touch a localization file: a name ending in .lng, or any file of the
// catalogue. The command line writes its own files nowhere but to files of their own.
bool IsLocalizationFile(const std::string& path, const TAvailableLocalizationList& list);

}  // namespace quorvale::cli
