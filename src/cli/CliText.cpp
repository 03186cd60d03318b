/*
 * Turns text and numbers into what the command line prints: escaped text for a terminal, JSON
 * string literals, padded table cells and percentages. The functions share no state, just the hex
 * digits and the test for control characters. Padding rests on TextWidth, so cells line up by
 * characters, not bytes. A share is first worked out by SharePerMille and then spelled by
 * FormatShare, with -1 carrying "no share" between them.
 */
#include "cli/CliText.h"

#include "core/text/CodePage.h"

namespace quorvale::cli {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be signed; without the cast a byte from 0x80 up could be negative and
        // pass for a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string ForStream(std::string_view text, bool terminal)
{
    return terminal ? EscapeControls(text) : std::string(text);
}

std::string JsonString(std::string_view text)
{
    const std::string valid = SanitizeUtf8(text);
    std::string out;
    out.reserve(valid.size() + 2);
    out += '"';
    for (const char ch : valid) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (IsControl(c)) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

size_t TextWidth(std::string_view utf8)
{
    size_t width = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
    for (const char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++width;
    return width;
}

std::string PadRight(std::string_view text, size_t width)
{
    std::string out(text);
    for (size_t w = TextWidth(text); w < width; ++w)
        out += ' ';
    return out;
}

std::string PadLeft(std::string_view text, size_t width)
{
    const size_t w = TextWidth(text);
    // The test comes before the subtraction because size_t would wrap for a text wider than the
    // column.
    return std::string(w < width ? width - w : 0, ' ') + std::string(text);
}

long SharePerMille(size_t part, size_t whole)
{
    if (whole == 0)
        return -1;
    if (part > whole)
        part = whole;
    // Rounded to the nearest tenth of a percent, halves up; but only a whole share shows 100.0% and only
    // none shows 0.0%. part * 2000 cannot overflow for any count of entries a file can hold in memory.
    long perMille = static_cast<long>((part * 2000 + whole) / (2 * whole));
    // 2999 of 3000 rounds to 1000 and is set back to 999.
    if (part < whole && perMille == 1000)
        perMille = 999;
    if (part > 0 && perMille == 0)
        perMille = 1;
    return perMille;
}

std::string FormatShare(long perMille)
{
    if (perMille < 0)
        return "-";
    return std::to_string(perMille / 10) + "." + std::to_string(perMille % 10) + "%";
}

}  // namespace quorvale::cli
