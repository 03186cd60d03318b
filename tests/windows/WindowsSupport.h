// Helpers for the tests that only Windows can answer: wide and ANSI forms of texts, file attributes,
// and a process-wide code page put back to the system's ANSI code page.
#pragma once

#include "core/text/CodePage.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace quorvale::test {

// UTF-8 to the system's UTF-16.
inline std::wstring Wide(const std::string& utf8)
{
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count);
    return wide;
}

// UTF-8 to 8-bit text in the ANSI code page of the system, as the program's narrow Windows calls see it.
inline std::string Ansi(const std::string& utf8)
{
    const std::wstring wide = Wide(utf8);
    const int count =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), count, nullptr, nullptr);
    return ansi;
}

// Sets the attributes of a file and checks that the file system kept the hidden, system and read-only
// ones (Wine keeps them in an extended attribute of the Unix file, so the file system must have those).
inline void SetAttributes(const std::string& utf8Path, DWORD attributes)
{
    constexpr DWORD kChecked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
    const std::wstring path = Wide(utf8Path);
    const bool set = SetFileAttributesW(path.c_str(), attributes) != 0;
    const DWORD kept = GetFileAttributesW(path.c_str());
    if (!set || kept == INVALID_FILE_ATTRIBUTES || (kept & kChecked) != (attributes & kChecked))
        throw std::runtime_error("the file system did not keep the attributes of " + utf8Path);
}

// The program's code page, chosen from the environment afresh as at the start of a run.
inline void UseSystemCodePage()
{
    _putenv("QUORVALE_CODEPAGE=");
    SelectCodePage(RequestedCodePageNumber());
}

}  // namespace quorvale::test
