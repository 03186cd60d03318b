// Fixture files for the tests: temporary directories and .lng files written from test code.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::test {

// A fresh directory under the system's temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-test-XXXXXX").string();
#ifdef _WIN32
        static unsigned counter = 0;
        pattern.replace(pattern.size() - 6, 6, std::to_string(std::rand()) + std::to_string(++counter));
        std::filesystem::create_directories(pattern);
        FPath = pattern;
#else
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
#endif
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(FPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // The directory as the program's text, without a trailing separator.
    std::string Text() const { return FPath.string(); }
    std::string File(std::string_view name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// UTF-8 to UTF-16 code units (the tests write their texts in UTF-8).
inline std::u16string Utf16(std::string_view utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        size_t length;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if (b < 0xE0) {
            c = b & 0x1F;
            length = 2;
        } else if (b < 0xF0) {
            c = b & 0x0F;
            length = 3;
        } else {
            c = b & 0x07;
            length = 4;
        }
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Code units as little-endian bytes, optionally behind the byte-order mark FF FE.
inline std::string Utf16LeBytes(std::u16string_view units, bool mark = true)
{
    std::string bytes;
    if (mark)
        bytes += "\xFF\xFE";
    for (const char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// The whole of a file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The lines joined by `eol` (CR LF unless said otherwise), as a UTF-16LE file with its mark.
inline std::string LngBytes(const std::vector<std::string>& lines, std::string_view eol = "\r\n")
{
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            text += eol;
        text += lines[k];
    }
    return Utf16LeBytes(Utf16(text));
}

// The four header lines of a file for `name` and `langID` (written as 0x%04X), then `entries`.
inline std::vector<std::string> LngLines(const std::string& name, unsigned langID,
                                         std::vector<std::string> entries = {})
{
    char id[16];
    std::snprintf(id, sizeof id, "0x%04X", langID);
    std::vector<std::string> lines = {"Localization[V1.0]", "0000-0000-0000-0:" + name,
                                      std::string("0000-0000-0001-1:") + id, "0000-0000-0002-1:1"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

inline void WriteLng(const std::string& path, const std::string& name, unsigned langID,
                     std::vector<std::string> entries = {})
{
    WriteBytes(path, LngBytes(LngLines(name, langID, std::move(entries))));
}

// The pair that the windows' tests compare, as en.lng and de.lng in `dir`: English has entries 1-1-1,
// 1-1-2 and 2-1-1; German has 1-1-2 and 3-1-1.
inline void WriteEnglishAndGerman(const TempDir& dir)
{
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
}

}  // namespace quorvale::test
