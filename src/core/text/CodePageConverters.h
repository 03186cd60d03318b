// What the converters of code pages share: the copy of ASCII runs, the walk over the other characters, and
// the makers of each kind of converter (UTF-8 sequences are in Unicode.h). Only the files of text/ include it.
#pragma once

#include "core/text/AsciiCopy.h"
#include "core/text/CodePage.h"
#include "core/text/Unicode.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvale::codepage {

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
