// The program's 8-bit text: every string that comes out of a localization file is held in one
// Windows code page for the whole run. On Windows that is the ANSI code page of the system; elsewhere
// Windows-1252 unless QUORVALE_CODEPAGE names another one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvale {

// The two halves of a UTF-16 surrogate pair.
inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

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

    // Appends the UTF-8 form of 8-bit text in this code page to `out`, for showing it to a person.
    virtual void AppendUtf8(std::string& out, std::string_view ansi) const = 0;

    std::string ToAnsi(std::u16string_view units) const;
    std::string ToUtf8(std::string_view ansi) const;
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

// The code page number that QUORVALE_CODEPAGE asks for, or the platform's default: the ANSI code page on
// Windows, 1252 elsewhere. Throws std::runtime_error for a value that is not a number.
unsigned RequestedCodePageNumber();

// Turns bytes that may not be valid UTF-8 into valid UTF-8, each bad byte becoming U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

} // namespace quorvale
