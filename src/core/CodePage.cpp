#include "CodePage.h"

#include "AsciiCopy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <locale.h>
#endif

namespace quorvale {

std::string TCodePage::ToAnsi(std::u16string_view units) const
{
    std::string out;
    AppendAnsi(out, units);
    return out;
}

std::string TCodePage::ToUtf8(std::string_view ansi) const
{
    std::string out;
    AppendUtf8(out, ansi);
    return out;
}

namespace {

void AppendUtf8CodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Copies the run of ASCII code units that starts at `i` and returns the position behind it. Every code
// page the program supports keeps ASCII as it is, and most text is ASCII, so this is the hot path.
size_t AppendAsciiRun(std::string& out, std::u16string_view units, size_t i)
{
    // In blocks, so that the string grows by what is copied and not by all that might be.
    constexpr size_t kBlock = 256;
    for (;;) {
        const size_t n = std::min(kBlock, units.size() - i);
        const size_t old = out.size();
        out.resize(old + n);
        const size_t copied = CopyAsciiUnits<false>(units.data() + i, n, out.data() + old);
        out.resize(old + copied);
        i += copied;
        if (copied < n || i >= units.size())
            return i;
    }
}

// Reads one character at `i`: a surrogate pair as one code point, a lone surrogate as a replacement.
// Returns the number of code units taken, and sets `lone` for a lone surrogate.
size_t TakeCharacter(std::u16string_view units, size_t i, char32_t& c, bool& lone)
{
    const char16_t u = units[i];
    lone = false;
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
        c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        return 2;
    }
    c = u;
    lone = IsHighSurrogate(u) || IsLowSurrogate(u);
    return 1;
}

// Copies ASCII as it is and hands every other character, with whether it is a lone surrogate, to
// `convert`.
template <typename TConvert>
void AppendEach(std::string& out, std::u16string_view units, TConvert&& convert)
{
    size_t i = 0;
    while (i < units.size()) {
        i = AppendAsciiRun(out, units, i);
        if (i >= units.size())
            break;
        char32_t c;
        bool lone;
        i += TakeCharacter(units, i, c, lone);
        convert(c, lone);
    }
}

class TUtf8CodePage final : public TCodePage {
public:
    unsigned Number() const override { return 65001; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        AppendEach(out, units, [&](char32_t c, bool lone) { AppendUtf8CodePoint(out, lone ? kReplacementCharacter : c); });
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override { out += SanitizeUtf8(ansi); }
};

#ifdef _WIN32

class TWindowsCodePage final : public TCodePage {
public:
    explicit TWindowsCodePage(unsigned number) : FNumber(number) {}

    unsigned Number() const override { return FNumber; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        size_t i = AppendAsciiRun(out, units, 0);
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

private:
    unsigned FNumber;
};

#else

// A single-byte Windows code page converted with iconv. The characters that the code page holds are
// mapped through a table built once; any other character is transliterated by iconv on first use and the
// answer kept, so a file in a foreign script costs one iconv call per distinct character.
class TIconvCodePage final : public TCodePage {
public:
    explicit TIconvCodePage(unsigned number) : FNumber(number), FTable(0x10000)
    {
        FCharset = number == 874 ? "CP874" : "WINDOWS-" + std::to_string(number);
        iconv_t probe = iconv_open((FCharset + "//TRANSLIT").c_str(), "UTF-32LE");
        if (probe == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
        iconv_close(probe);

        iconv_t decode = iconv_open("UTF-32LE", FCharset.c_str());
        if (decode == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
        for (unsigned b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char32_t c = 0;
            char* inPtr = &in;
            size_t inLeft = 1;
            char* outPtr = reinterpret_cast<char*>(&c);
            size_t outLeft = sizeof c;
            iconv(decode, nullptr, nullptr, nullptr, nullptr);
            const bool ok = iconv(decode, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 0;
            std::string utf8;
            AppendUtf8CodePoint(utf8, ok ? c : kReplacementCharacter);
            FDecode[b] = utf8;
            if (ok && c < 0x10000 && FTable[c].load(std::memory_order_relaxed) == 0)
                FTable[c].store(Pack(std::string(1, in)), std::memory_order_relaxed);
        }
        iconv_close(decode);
    }

    unsigned Number() const override { return FNumber; }

    void AppendAnsi(std::string& out, std::u16string_view units) const override
    {
        AppendEach(out, units, [&](char32_t c, bool lone) {
            if (lone) {
                out += '?';
                return;
            }
            const uint32_t packed = c < 0x10000 ? Lookup(c) : 0xFFu << 24;
            const unsigned length = packed >> 24;
            if (length <= 3) {
                for (unsigned k = 0; k < length; ++k)
                    out += static_cast<char>((packed >> (8 * k)) & 0xFF);
            } else {
                out += LongForm(c);
            }
        });
    }

    void AppendUtf8(std::string& out, std::string_view ansi) const override
    {
        for (const char ch : ansi) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x80)
                out += ch;
            else
                out += FDecode[b];
        }
    }

private:
    // A table entry holds up to three bytes and, in its top byte, their count; 0 means not known yet and
    // a count of 0xFF means the form is longer and kept in FLong.
    static uint32_t Pack(const std::string& bytes)
    {
        if (bytes.size() > 3)
            return 0xFFu << 24;
        uint32_t packed = static_cast<uint32_t>(bytes.size()) << 24;
        for (size_t k = 0; k < bytes.size(); ++k)
            packed |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        return packed;
    }

    uint32_t Lookup(char32_t c) const
    {
        uint32_t packed = FTable[c].load(std::memory_order_relaxed);
        if (packed != 0)
            return packed;
        const std::string bytes = Transliterate(c);
        packed = Pack(bytes);
        if (bytes.size() > 3) {
            std::lock_guard lock(FMutex);
            FLong[c] = bytes;
        }
        FTable[c].store(packed, std::memory_order_relaxed);
        return packed;
    }

    std::string LongForm(char32_t c) const
    {
        {
            std::lock_guard lock(FMutex);
            if (auto it = FLong.find(c); it != FLong.end())
                return it->second;
        }
        std::string bytes = Transliterate(c);
        std::lock_guard lock(FMutex);
        FLong[c] = bytes;
        return bytes;
    }

    // iconv's transliteration depends on the LC_CTYPE locale of the calling thread; C.UTF-8 carries
    // glibc's table of look-alikes (U+0100 gives A), which the plain C locale lacks.
    std::string Transliterate(char32_t c) const
    {
        static const locale_t translitLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        locale_t previous = static_cast<locale_t>(nullptr);
        if (translitLocale != static_cast<locale_t>(nullptr))
            previous = uselocale(translitLocale);

        std::string result;
        iconv_t cd = iconv_open((FCharset + "//TRANSLIT").c_str(), "UTF-32LE");
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char32_t in = c;
            char* inPtr = reinterpret_cast<char*>(&in);
            size_t inLeft = sizeof in;
            char buffer[64];
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (r != static_cast<size_t>(-1) && inLeft == 0)
                result.assign(buffer, static_cast<size_t>(outPtr - buffer));
            iconv_close(cd);
        }
        if (previous != static_cast<locale_t>(nullptr))
            uselocale(previous);
        // Windows gives every character at least its default character; so do we.
        if (result.empty())
            result = "?";
        return result;
    }

    unsigned FNumber;
    std::string FCharset;
    std::string FDecode[256];
    mutable std::vector<std::atomic<uint32_t>> FTable;
    mutable std::mutex FMutex;
    mutable std::unordered_map<char32_t, std::string> FLong;
};

#endif

std::unique_ptr<TCodePage>& ActiveSlot()
{
    static std::unique_ptr<TCodePage> active;
    return active;
}

} // namespace

std::unique_ptr<TCodePage> MakeCodePage(unsigned number)
{
#ifdef _WIN32
    if (number == CP_UTF8)
        return std::make_unique<TUtf8CodePage>();
    if (!IsValidCodePage(number))
        throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
    return std::make_unique<TWindowsCodePage>(number);
#else
    if (number == 65001)
        return std::make_unique<TUtf8CodePage>();
    const bool windowsSingleByte = (number >= 1250 && number <= 1258) || number == 874;
    if (!windowsSingleByte)
        throw std::runtime_error("Code page " + std::to_string(number) + " is not supported on this platform");
    return std::make_unique<TIconvCodePage>(number);
#endif
}

unsigned RequestedCodePageNumber()
{
    const char* text = std::getenv("QUORVALE_CODEPAGE");
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*end != '\0' || errno != 0 || value == 0 || value > 65535 || text[0] == '-' || text[0] == '+')
            throw std::runtime_error(std::string("QUORVALE_CODEPAGE is not a code page number: ") + text);
        return static_cast<unsigned>(value);
    }
#ifdef _WIN32
    return GetACP();
#else
    return 1252;
#endif
}

const TCodePage& ActiveCodePage()
{
    auto& active = ActiveSlot();
    if (!active)
        active = MakeCodePage(RequestedCodePageNumber());
    return *active;
}

void SelectCodePage(unsigned number)
{
    ActiveSlot() = MakeCodePage(number);
}

std::string SanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    const size_t n = bytes.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            minimum = 0x10000;
        }
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((at(i + k) & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (at(i + k) & 0x3F);
        }
        valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            AppendUtf8CodePoint(out, kReplacementCharacter);
            ++i;
        }
    }
    return out;
}

} // namespace quorvale
