#include "cli/CliSarifSupport.h"

#include <cstddef>
#include <cstdint>

namespace quorvale::cli {

namespace {

// Whether the path starts with a drive letter and a colon ("C:").
bool HasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool IsAbsolutePath(std::string_view path)
{
    return HasDriveLetter(path) || path.starts_with('/') || path.starts_with('\\');
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string FileUri(std::string_view path)
{
    std::string slashed(path);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    std::string out;
    const bool drive = HasDriveLetter(slashed);
    if (drive)
        out = "file:///";
    else if (slashed.starts_with('/'))
        out = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < slashed.size(); ++i) {
        const auto c = static_cast<unsigned char>(slashed[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/' || (drive && i == 1);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> RelativePath(std::string_view path, std::string_view workingDirectory)
{
    if (IsAbsolutePath(path)) {
        while (!workingDirectory.empty() && IsSeparator(workingDirectory.back()))
            workingDirectory.remove_suffix(1);
        if (workingDirectory.empty() || path.size() <= workingDirectory.size() + 1 ||
            !path.starts_with(workingDirectory) || !IsSeparator(path[workingDirectory.size()]))
            return std::nullopt;
        path.remove_prefix(workingDirectory.size() + 1);
    }
    std::string relative(path);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    while (relative.starts_with("./"))
        relative.erase(0, 2);
    return relative;
}

std::string TextHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[static_cast<size_t>(i)] = kHex[hash & 0xF];
    return out;
}

}  // namespace quorvale::cli
