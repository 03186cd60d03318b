// The code pages of Windows, converted by the system.
#ifdef _WIN32

#include "core/text/CodePageConverters.h"

#include <stdexcept>

#include <windows.h>

namespace quorvale::codepage {

namespace {

// Converts between UTF-16, UTF-8 and one system code page, going through the Win32 calls twice
// each time: once with no buffer to learn the size, once to fill it. Two facts found at
// construction steer the methods: whether Latin-1 characters keep their values as bytes, and
// whether characters can take two bytes.
class TWindowsCodePage final : public TCodePage {
public:
    explicit TWindowsCodePage(unsigned number) : FNumber(number)
    {
        // Tries A0 to FF and stops at the first character that does not come out as the one byte
        // of its own value. 1252 passes; 1251 fails, since its upper bytes are Cyrillic letters.
        // The result tells AppendAsciiRun how far its run may go.
        FKeepsLatin1 = true;
        for (wchar_t c = 0xA0; c <= 0xFF && FKeepsLatin1; ++c) {
            char bytes[4];
            const int length = WideCharToMultiByte(FNumber, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
            FKeepsLatin1 = length == 1 && static_cast<unsigned char>(bytes[0]) == c;
        }
    }

    unsigned Number() const override { return FNumber; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        // Only the rest, from the first unit that the run did not take, goes through the system.
        size_t i = AppendAsciiRun(out, units, 0, FKeepsLatin1);
        if (i >= units.size())
            return;
        const auto* wide = reinterpret_cast<const wchar_t*>(units.data() + i);
        const int count = static_cast<int>(units.size() - i);
        const int needed = WideCharToMultiByte(FNumber, 0, wide, count, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            return;
        const size_t old = out.size();
        out.resize(old + static_cast<size_t>(needed));
        WideCharToMultiByte(FNumber, 0, wide, count, out.data() + old, needed, nullptr, nullptr);
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override
    {
        // MultiByteToWideChar treats a length of 0 as an error, so empty text is settled here.
        if (ansi.empty())
            return;
        const int count = static_cast<int>(ansi.size());
        const int wideCount = MultiByteToWideChar(FNumber, 0, ansi.data(), count, nullptr, 0);
        if (wideCount <= 0)
            return;
        std::wstring wide(static_cast<size_t>(wideCount), L'\0');
        MultiByteToWideChar(FNumber, 0, ansi.data(), count, wide.data(), wideCount);
        const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
        const size_t old = out.size();
        out.resize(old + static_cast<size_t>(needed));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, out.data() + old, needed, nullptr, nullptr);
    }

    size_t CharacterPrefix(std::string_view ansi, size_t maxBytes) const override
    {
        if (maxBytes >= ansi.size() || !FDoubleByte)
            return std::min(maxBytes, ansi.size());
        // A trail byte can look like a lead byte, so the characters are counted from the start.
        size_t i = 0;
        // With 932, "AB" followed by the pair 83 41 and maxBytes 3, i goes 0, 1, 2; the pair would
        // end at 4, so the prefix is 2. A lead byte that ends the text counts as a single byte.
        while (i < maxBytes) {
            const bool pair = IsDBCSLeadByteEx(FNumber, static_cast<BYTE>(ansi[i])) && i + 1 < ansi.size();
            const size_t next = i + (pair ? 2 : 1);
            if (next > maxBytes)
                return i;
            i = next;
        }
        return maxBytes;
    }

private:
    static bool HasLeadBytes(unsigned number)
    {
        CPINFO info{};
        return GetCPInfo(number, &info) && info.MaxCharSize == 2;
    }

    unsigned FNumber;
    // Initialised from FNumber, so it must stay declared after it.
    bool FDoubleByte = HasLeadBytes(FNumber);
};

}  // namespace

std::unique_ptr<TCodePage> MakeWindowsCodePage(unsigned number)
{
    // Checked before construction, because the constructor itself does not report an unknown
    // number.
    if (!IsValidCodePage(number))
        throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
    return std::make_unique<TWindowsCodePage>(number);
}

}  // namespace quorvale::codepage

#endif
