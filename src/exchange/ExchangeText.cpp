/*
 * Turns the raw bytes of an exchange file into checked UTF-8 and supplies the line numbers and
 * checks that its readers need. Decoding looks for a UTF-16 mark, then for UTF-16 without one, and
 * otherwise treats the input as UTF-8, which is validated but not rebuilt. Failures are thrown as
 * EExchangeFormat, with a line wherever one is known.
 */
#include "exchange/ExchangeText.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <cstring>

namespace quorvale {

namespace {

// Counts the line feeds before `offset` from the start of the text, which is cheap enough for the
// single call made when decoding fails.
uint32_t LineAt(std::string_view text, size_t offset)
{
    return static_cast<uint32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n') + 1);
}

// The UTF-16 text in either byte order as UTF-8; throws at the line of a surrogate without its partner.
std::string FromUtf16(std::string_view bytes, bool bigEndian, const std::string& fileName, std::string_view advice)
{
    // An odd last byte is left out here and reported after the loop, so a lone surrogate earlier
    // in the file is reported first.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t k = 0; k < units.size(); ++k) {
        const auto first = static_cast<unsigned char>(bytes[2 * k]);
        const auto second = static_cast<unsigned char>(bytes[2 * k + 1]);
        // The bytes 3C 00 give 003C, "<", in little-endian order: (00 << 8) | 3C.
        units[k] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    std::string text;
    text.reserve(units.size() + units.size() / 4);
    uint32_t line = 1;
    for (size_t k = 0; k < units.size();) {
        char32_t c = 0;
        bool lone = false;
        k += TakeCharacter(units, k, c, lone);
        if (lone)
            throw EExchangeFormat("a UTF-16 surrogate without its partner: the file is no valid UTF-16" +
                                      std::string(advice),
                                  fileName, line);
        // Counted after the check above, so an error names the line that the surrogate stands on.
        line += c == '\n';
        AppendUtf8CodePoint(text, c);
    }
    if (bytes.size() % 2 != 0)
        throw EExchangeFormat("the file ends in half a UTF-16 character" + std::string(advice), fileName, line);
    return text;
}

}  // namespace

std::string DecodeExchangeBytes(std::string input, const std::string& fileName, std::string_view advice)
{
    const std::string_view view = input;
    // Past the end this gives 0x100, which equals no byte, so the mark tests need no length checks
    // of their own.
    const auto at = [&](size_t k) { return k < view.size() ? static_cast<unsigned char>(view[k]) : 0x100u; };
    if (at(0) == 0xFF && at(1) == 0xFE)
        return FromUtf16(view.substr(2), false, fileName, advice);
    if (at(0) == 0xFE && at(1) == 0xFF)
        return FromUtf16(view.substr(2), true, fileName, advice);
    // Without a mark, UTF-16 shows in its first character, an ASCII one ("<", "#", "m") with a zero byte.
    if (view.size() >= 2 && at(0) == 0 && at(1) != 0 && at(1) < 0x80)
        return FromUtf16(view, true, fileName, advice);
    if (view.size() >= 2 && at(0) != 0 && at(0) < 0x80 && at(1) == 0)
        return FromUtf16(view, false, fileName, advice);
    // Erasing shifts the text within its own buffer; `view` still has the old length, so a new
    // view is taken below.
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        input.erase(0, 3);
    const std::string_view bytes = input;
    // The UTF-8 checked: each sequence complete, no overlong form, no surrogate, nothing beyond U+10FFFF.
    for (size_t k = 0; k < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[k]);
        if (lead < 0x80) {
            ++k;
            continue;
        }
        const size_t length = Utf8SequenceLength(lead);
        // The order matters: a length of 0 (lead 80, C0 or F5) or a sequence running past the end
        // stops the test before the second byte is read. E2 82 at the end fails this way, since it
        // needs three bytes.
        bool valid = length > 1 && k + length <= bytes.size() &&
                     IsUtf8SecondByte(lead, static_cast<unsigned char>(bytes[k + 1]));
        for (size_t n = 2; valid && n < length; ++n)
            valid = (static_cast<unsigned char>(bytes[k + n]) & 0xC0) == 0x80;
        if (!valid)
            throw EExchangeFormat("a byte that is no valid UTF-8" + std::string(advice), fileName, LineAt(bytes, k));
        k += length;
    }
    return input;
}

TLineIndex::TLineIndex(std::string_view text)
{
    // Feeds are stored in ascending order, which the binary search in LineOf relies on.
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(text.data() + text.size() - p)))) !=
         nullptr;
         ++p)
        FFeeds.push_back(static_cast<size_t>(p - text.data()));
}

uint32_t TLineIndex::LineOf(size_t offset) const
{
    return static_cast<uint32_t>(std::lower_bound(FFeeds.begin(), FFeeds.end(), offset) - FFeeds.begin() + 1);
}

void CheckTranslationText(std::string_view target, const std::string& unit, const std::string& fileName, uint32_t line)
{
    const auto c = CharacterALngTextCannotCarry(target);
    if (!c)
        return;
    std::string what;
    // Tested before the control characters, because both line breaks are also below 0x20.
    if (*c == '\r' || *c == '\n')
        what = "a line break, which cannot stand in a .lng entry";
    else if (*c < 0x20)
        what = "the control character " + CodePointText(*c) + ", which a .lng text cannot carry";
    else if (*c >= 0xD800 && *c <= 0xDFFF)
        what = "a surrogate without its partner (" + CodePointText(*c) + "), which is no character";
    else if (*c == kNoUtf8)
        what = "bytes that are no valid UTF-8";
    else
        what = CodePointText(*c) + ", which is no character";
    throw EExchangeFormat(unit + " holds " + what, fileName, line);
}

void CheckExchangeSize(uint64_t size, const std::string& fileName)
{
    // A file of exactly the limit passes; the message gives 2^30 >> 20, that is 1024 MiB.
    if (size > kMaxExchangeBytes)
        throw EExchangeFormat("the file is larger than " + std::to_string(kMaxExchangeBytes >> 20) +
                                  " MiB, more than any export holds",
                              fileName);
}

}  // namespace quorvale
