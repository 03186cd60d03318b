/*
 * Converts text between UTF-8, UTF-16 and the active code page, and reads the text of windows.
 * UTF-8 bound for the code page passes through UTF-16, while 8-bit text bound for UTF-16 passes
 * through UTF-8. The conversions by the Win32 API measure with a first call and fill the buffer
 * with a second.
 */
#include "win32/WinText.h"

#include "core/text/CodePage.h"

namespace quorvale::win32 {

std::wstring Utf8ToWide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string WideToUtf8(const wchar_t* wide)
{
    // The -1 makes the count include the terminator: "ab" gives 3, an empty text 1 and a failure
    // 0, hence the test for 1 or less.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(size - 1));
    return utf8;
}

std::string Utf8ToAnsi(const std::string& utf8)
{
    const std::wstring wide = Utf8ToWide(utf8);
    return ActiveCodePage().ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string AnsiToUtf8(const std::string& ansi) { return ActiveCodePage().ToUtf8(ansi); }

std::wstring AnsiToWide(const std::string& ansi) { return Utf8ToWide(AnsiToUtf8(ansi)); }

std::string WindowTextA(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    // Room for the terminator that the call writes; the resize then cuts to the characters copied,
    // which may be fewer than the length announced.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string WindowTextUtf8(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return WideToUtf8(text.c_str());
}

}  // namespace quorvale::win32
