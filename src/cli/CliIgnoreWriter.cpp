// The ignore file that lint --write-ignore writes: it drops every finding of this run.
#include "cli/CliIgnoreWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quorvale::cli {

bool WriteIgnoreFile(const std::string& path, std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string text = "# quorvale-cli lint: findings to ignore, one per line: CHECK LANG KEY\n";
    for (const std::string& line : lines)
        text += line + '\n';
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace quorvale::cli
