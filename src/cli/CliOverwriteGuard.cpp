// What a file that the command line writes may not overwrite.
#include "cli/CliOverwriteGuard.h"

#include <filesystem>
#include <system_error>

namespace quorvale::cli {

bool IsLocalizationFile(const std::string& path, const TAvailableLocalizationList& list)
{
    if (HasLngSuffix(path))
        return true;
    std::error_code error;
    for (const TAvailableLocalization& entry : list)
        if (std::filesystem::equivalent(std::filesystem::path(path), std::filesystem::path(entry.FileName), error))
            return true;
    return false;
}

}  // namespace quorvale::cli
