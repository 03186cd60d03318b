#include "win32/WinText.h"

#include "core/CodePage.h"

namespace quorvale::win32 {

std::string Utf8ToAnsi(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::u16string units(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                        reinterpret_cast<wchar_t*>(units.data()), length);
    return ActiveCodePage().ToAnsi(units);
}

std::string AnsiToUtf8(const std::string& ansi) { return ActiveCodePage().ToUtf8(ansi); }

std::string WindowTextA(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace quorvale::win32
