// UTF-16 and UTF-8: the program's one conversion between the two, the repair of broken UTF-8, and the
// pieces of UTF-8 that the code pages build on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The two halves of a UTF-16 surrogate pair.
inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends the UTF-8 form of one code point.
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

// Reads the UTF-8 character at utf8[i]: sets `c` and gives its length in bytes, or 0 where no valid
// sequence begins there (a byte that begins none, a character cut off or broken, an overlong form, a
// surrogate, a code point above U+10FFFF).
inline size_t TakeUtf8Character(std::string_view utf8, size_t i, char32_t& c)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = Utf8SequenceLength(lead);
    if (length == 0 || length > utf8.size() - i)
        return 0;
    if (length == 1) {
        c = lead;
        return 1;
    }
    if (!IsUtf8SecondByte(lead, static_cast<unsigned char>(utf8[i + 1])))
        return 0;
    c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

// Reads one character at `i`: a surrogate pair as one code point, a lone surrogate as itself. Returns the
// number of code units taken, and sets `lone` for a lone surrogate.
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

// Appends the UTF-8 form of UTF-16 code units; a surrogate without its partner becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view units);

// UTF-16 to UTF-8, a surrogate without its partner as U+FFFD.
std::string Utf16ToUtf8Replacing(std::u16string_view units);

// UTF-16 to UTF-8; none when the units hold a surrogate without its partner.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units);

// UTF-8 to UTF-16; none when the bytes are no valid UTF-8 (overlong forms, surrogates, beyond U+10FFFF).
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// Turns bytes that may not be valid UTF-8 into valid UTF-8. Each maximal broken sequence becomes one U+FFFD:
// a byte that begins no sequence, or the start of a sequence that is cut off or broken (\xE2\x82 at the end).
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace quorvale
