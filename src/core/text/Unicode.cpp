// The conversions between UTF-16 and UTF-8, and the repair of broken UTF-8.
#include "core/text/Unicode.h"

#include "core/text/CodePageConverters.h"

namespace quorvale {

// UTF-16 becomes UTF-8 through the shared AppendEach walk, which copies ASCII in runs and passes
// on each other character with a flag for lone surrogates. AppendUtf8 and Utf16ToUtf8Replacing
// turn a lone surrogate into U+FFFD, while Utf16ToUtf8 refuses the whole text. The way back,
// Utf8ToUtf16, is equally strict, and SanitizeUtf8 keeps valid sequences and replaces broken ones.
void AppendUtf8(std::string& out, std::u16string_view units)
{
    codepage::AppendEach(out, units,
                         [&](char32_t c, bool lone) { AppendUtf8CodePoint(out, lone ? kReplacementCharacter : c); });
}

std::string Utf16ToUtf8Replacing(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    AppendUtf8(out, units);
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    bool broken = false;
    codepage::AppendEach(out, units, [&](char32_t c, bool lone) {
        // The callback cannot stop the walk, so a lone surrogate is only noted here and the
        // finished output is dropped afterwards.
        broken = broken || lone;
        AppendUtf8CodePoint(out, c);
    });
    if (broken)
        return std::nullopt;
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: sequences of one to three bytes give one unit, and four bytes give
    // two.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        char32_t c = 0;
        const size_t length = TakeUtf8Character(utf8, i, c);
        if (length == 0)
            return std::nullopt;
        i += length;
        if (c >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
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
        // The bytes that may begin a sequence of `length`; a sequence broken after them, a character cut
        // off at the end included, is one replacement character, and the byte that breaks it starts afresh.
        const size_t length = Utf8SequenceLength(b);
        size_t valid = length == 0 ? 0 : 1;
        // The second byte is checked against its lead, since some leads allow only part of 0x80 to
        // 0xBF; later bytes need just the continuation bits. E2 82 41 stops with `valid` at 2,
        // giving one U+FFFD and then the letter A.
        while (valid > 0 && valid < length && i + valid < n &&
               (valid == 1 ? IsUtf8SecondByte(b, at(i + 1)) : (at(i + valid) & 0xC0) == 0x80))
            ++valid;
        if (length != 0 && valid == length) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            AppendUtf8CodePoint(out, kReplacementCharacter);
            // A byte that can begin no sequence has `valid` 0 and must still be stepped over, or
            // the loop would never end.
            i += valid == 0 ? 1 : valid;
        }
    }
    return out;
}

}  // namespace quorvale
