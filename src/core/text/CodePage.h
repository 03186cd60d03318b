// The program's 8-bit text: every string that comes out of a localization file is held in one
// Windows code page for the whole run. On Windows that is the ANSI code page of the system; elsewhere the
// code page of the locale's character set (UTF-8 gives 65001), Windows-1252 when the locale names none that
// has a Windows twin. QUORVALE_CODEPAGE, when set, names another one.
#pragma once

#include "core/text/Unicode.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvale {

// One 8-bit code page with both directions of conversion.
class TCodePage {
public:
    virtual ~TCodePage() = default;

    // The Windows code page number (1252, 1251, ..., 874, 65001).
    virtual unsigned Number() const = 0;

    // Appends the 8-bit form of the UTF-16 code units to `out`. Characters the code page lacks become a
    // close look-alike where one is known, else the code page's default character; every character gives
    // at least one byte. A surrogate pair is converted as one character, a lone surrogate gives the
    // default character. A high surrogate at the very end of `units` is converted on its own, so callers
    // that convert a line in pieces keep it back for the next piece.
    virtual void AppendAnsi(std::string& out, std::u16string_view units) const = 0;

    // Appends the UTF-8 form of 8-bit text in this code page to `out`, for showing it to a person. A byte
    // sequence that is no character of the code page, such as a character cut off at the end, shows as
    // U+FFFD: one for each maximal broken sequence.
    virtual void AppendUtf8(std::string& out, std::string_view ansi) const = 0;

    // The length of the longest start of `ansi`, at most `maxBytes` long, that does not end inside a
    // character of two or more bytes; `ansi` begins at a character's start. Cutting a text there drops a
    // character that does not fit in whole, where cutting at `maxBytes` would leave a broken piece of it.
    virtual size_t CharacterPrefix(std::string_view ansi, size_t maxBytes) const;

    std::string ToAnsi(std::u16string_view units) const;
    std::string ToUtf8(std::string_view ansi) const;

    // The bytes that AppendAnsi gives for one code unit that is a character on its own, where the code
    // page knows them without a call: up to three bytes, the first in the low byte, and their count in the
    // top byte. 0 where the unit has to go through AppendAnsi (always for a surrogate). Readers that
    // convert a unit at a time use it to keep the common letters of a script out of the slow path.
    uint32_t KnownUnitForm(char16_t unit) const
    {
        if (FUnitForms != nullptr)
            return FUnitForms[unit].load(std::memory_order_relaxed);
        if (!FUtf8Forms || IsHighSurrogate(unit) || IsLowSurrogate(unit))
            return 0;
        if (unit < 0x80)
            return 1u << 24 | unit;
        if (unit < 0x800)
            return 2u << 24 | (0x80u | (unit & 0x3Fu)) << 8 | (0xC0u | unit >> 6);
        return 3u << 24 | (0x80u | (unit & 0x3Fu)) << 16 | (0x80u | ((unit >> 6) & 0x3Fu)) << 8 | (0xE0u | unit >> 12);
    }

    // Whether U+00A0 to U+00FF become the single bytes of the same values, as in Windows-1252.
    bool KeepsLatin1() const { return FKeepsLatin1; }

protected:
    // A table of 65,536 packed forms as KnownUnitForm gives them, 0 for those not known (yet); or, with
    // FUtf8Forms, the forms are UTF-8's.
    const std::atomic<uint32_t>* FUnitForms = nullptr;
    bool FUtf8Forms = false;
    bool FKeepsLatin1 = false;
};

// Makes a converter for a Windows code page number; throws std::runtime_error when this platform cannot
// convert to it.
std::unique_ptr<TCodePage> MakeCodePage(unsigned number);

// The code page that the whole program uses. The first call settles it from the environment
// (QUORVALE_CODEPAGE, else the platform's default) and throws std::runtime_error for a value that cannot
// be used; programs call it once at start so that such an error is reported there.
const TCodePage& ActiveCodePage();

// Replaces the program's code page (tests and the environment check at start use it).
void SelectCodePage(unsigned number);

// Replaces the program's code page with `codePage` (tests use it for a converter of their own).
void SelectCodePage(std::unique_ptr<TCodePage> codePage);

// Puts `page` in place of the program's code page and returns the one it replaces. Either may be none:
// with none in place, the next use settles the code page from the environment again.
std::unique_ptr<TCodePage> ExchangeCodePage(std::unique_ptr<TCodePage> page);

// The code page number that QUORVALE_CODEPAGE asks for, or the platform's default: the ANSI code page on
// Windows, LocaleCodePageNumber() elsewhere. Throws std::runtime_error for a value that is not a number.
unsigned RequestedCodePageNumber();

// The code page of a POSIX locale name's character set, the part between "." and "@" (letter case, "-"
// and "_" aside): 65001 for UTF-8; 1252 for ISO-8859-1 and ISO-8859-15, 1250 for ISO-8859-2, 1251 for
// KOI8-R, ISO-8859-5 and CP1251, 1253 for ISO-8859-7, 1254 for ISO-8859-9, 932 for EUC-JP and Shift_JIS,
// 936 for GB2312, GBK and GB18030, 949 for EUC-KR, 950 for Big5. 0 for a name without a character set or
// with another one.
unsigned CodePageFromLocaleName(std::string_view name);

#ifndef _WIN32
// The code page of the user's locale off Windows: the first set of LC_ALL, LC_CTYPE and LANG, through
// CodePageFromLocaleName; a name without a character set takes the one the system's locale of that name
// has. 1252 when none is set, for C and POSIX, for a character set without a Windows twin and for a code
// page that this platform cannot convert to.
unsigned LocaleCodePageNumber();
#endif

}  // namespace quorvale
