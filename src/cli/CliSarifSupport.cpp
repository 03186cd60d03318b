/*
 * Builds the file addresses and the text hash that a SARIF log needs. FileUri does the
 * percent-encoding, and InstalledReadmeUri ends in it after walking from a program's path, such as
 * ProgramFile returns, to the documents folder. RelativePath only cuts and normalizes slashes, so
 * its result is not yet encoded. The functions share no state, and both slash styles are
 * understood on every platform.
 */
#include "cli/CliSarifSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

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
    if (drive) {
        out = "file:///";
    } else if (slashed.starts_with("//") && path.starts_with("\\\\")) {
        out = "file:";  // \\host\share: the host is the URI's authority
    } else if (slashed.starts_with('/')) {
        out = "file://";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < slashed.size(); ++i) {
        const auto c = static_cast<unsigned char>(slashed[i]);
        // Encoding goes byte by byte, so a space becomes %20 and a two-byte UTF-8 letter two
        // escapes. A colon stays only after a drive letter; elsewhere "ab:c" becomes "ab%3Ac",
        // lest "ab" be read as a scheme.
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
        // The character after the prefix must be a separator: under "/src", "/src/a.lng" gives
        // "a.lng" while "/srcs/a.lng" gives nothing. The size test comes first, as it keeps that
        // index in range. The prefix is compared exactly, including case and slash style.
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

std::string ProgramFile()
{
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A truncated path returns the full buffer size, so only a smaller length proves that the
        // whole path fitted; otherwise the buffer doubles and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
    // The first call only measures. Passing the length explicitly keeps a terminating null out of
    // the count.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), size, nullptr,
                            nullptr);
    return utf8;
#elif defined(__linux__)
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
#else
    return {};
#endif
}

std::string InstalledReadmeUri(std::string_view programFile, std::string_view docsFromPrograms)
{
    size_t end = programFile.size();
    while (end > 0 && !IsSeparator(programFile[end - 1]))
        --end;
    if (end == 0)
        return {};
    // The program's folder, then each part of the way to the documents: ".." goes up one folder.
    std::string folder(programFile.substr(0, end - 1));
    size_t begin = 0;
    while (begin <= docsFromPrograms.size()) {
        // With no separator left, stop is the end of the string and begin moves past it, which
        // ends the loop.
        const size_t stop = std::min(docsFromPrograms.find_first_of("/\\", begin), docsFromPrograms.size());
        const std::string_view part = docsFromPrograms.substr(begin, stop - begin);
        begin = stop + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // From "/opt/q/bin", "../share" gives "/opt/q/share". When there is no folder left to
            // cut, or the last one is itself "..", another ".." is appended instead.
            const size_t cut = folder.find_last_of("/\\");
            if (cut != std::string::npos && folder.substr(cut + 1) != "..")
                folder.erase(cut);
            else
                folder += "/..";
            continue;
        }
        folder += '/';
        folder += part;
    }
    return FileUri(folder + "/README.md");
}

std::string TextHash(std::string_view text)
{
    // This is 64-bit FNV-1a: xor first, then multiply, with overflow wrapping modulo 2^64. The
    // cast to unsigned char gives bytes above 127 the same hash whether or not char is signed.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    // Digits are filled from the last to the first, so small values keep their leading zeros and
    // the length is always 16.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[static_cast<size_t>(i)] = kHex[hash & 0xF];
    return out;
}

}  // namespace quorvale::cli
