// What the converters of code pages share: UTF-8 sequences, the copy of ASCII runs, and the makers of each
// kind of converter. Only the code-page files include it.
#pragma once

#include "core/text/AsciiCopy.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvale::codepage {

inline void AppendUtf8CodePoint(std::string& out, char32_t c)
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

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the UTF-8 sequence that `lead` begins, or 0 when no valid sequence begins with it.
inline size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether `next` may follow `lead` as the second byte of a sequence. The bounds after E0, ED, F0 and F4
// keep out overlong forms, encoded surrogates and code points above U+10FFFF.
inline bool IsUtf8SecondByte(unsigned char lead, unsigned char next)
{
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    return next >= low && next <= high;
}

// Copies the run of ASCII code units that starts at `i` and returns the position behind it. Every code
// page the program supports keeps ASCII as it is, and most text is ASCII, so this is the hot path. With
// `keepLatin1` the run takes in U+00A0 to U+00FF too, for a code page that holds them at their own bytes.
inline size_t AppendAsciiRun(std::string& out, std::u16string_view units, size_t i, bool keepLatin1 = false)
{
    // In blocks, so that the string grows by what is copied and not by all that might be.
    constexpr size_t kBlock = 256;
    for (;;) {
        const size_t n = std::min(kBlock, units.size() - i);
        const size_t old = out.size();
        out.resize(old + n);
        const size_t copied = keepLatin1 ? CopyAsciiUnits<false, true>(units.data() + i, n, out.data() + old)
                                         : CopyAsciiUnits<false>(units.data() + i, n, out.data() + old);
        out.resize(old + copied);
        i += copied;
        if (copied < n || i >= units.size())
            return i;
    }
}

// Reads one character at `i`: a surrogate pair as one code point, a lone surrogate as a replacement.
// Returns the number of code units taken, and sets `lone` for a lone surrogate.
inline size_t TakeCharacter(std::u16string_view units, size_t i, char32_t& c, bool& lone)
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
void AppendEach(std::string& out, std::u16string_view units, TConvert&& convert, bool keepLatin1 = false)
{
    size_t i = 0;
    while (i < units.size()) {
        i = AppendAsciiRun(out, units, i, keepLatin1);
        if (i >= units.size())
            break;
        char32_t c;
        bool lone;
        i += TakeCharacter(units, i, c, lone);
        convert(c, lone);
    }
}

// UTF-8 (65001).
std::unique_ptr<TCodePage> MakeUtf8CodePage();

#ifdef _WIN32
// A code page that the system converts; throws std::runtime_error when it cannot.
std::unique_ptr<TCodePage> MakeWindowsCodePage(unsigned number);
#else
// A code page that iconv converts; throws std::runtime_error when it cannot.
std::unique_ptr<TCodePage> MakeIconvCodePage(unsigned number);

// The iconv name of a Windows code page that iconv may offer: 874, 1250 to 1258, and the double-byte code
// pages of East Asia (932, 936, 949, 950); empty for any other number.
std::string IconvCharset(unsigned number);

// Whether iconv converts between `charset` and UTF-32 both ways.
bool IconvOffers(const std::string& charset);
#endif

}  // namespace quorvale::codepage
