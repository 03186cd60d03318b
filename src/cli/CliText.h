// Text helpers of quorvale-cli: escaping for the terminal and for JSON, and the columns of a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvale::cli {

// Control characters (codes below 0x20, and 0x7F) written as \x1B, so that a text from a file cannot drive
// the terminal it is shown on. Every other byte stays.
std::string EscapeControls(std::string_view text);

// `text` as it goes to a stream: escaped when the stream is a terminal, unchanged otherwise.
std::string ForStream(std::string_view text, bool terminal);

// A JSON string literal, quotes included, of any bytes: invalid UTF-8 becomes U+FFFD, and control
// characters (with 0x7F) are written as \u00XX.
std::string JsonString(std::string_view text);

// The number of characters of a UTF-8 text (what the table takes as its width on screen).
size_t TextWidth(std::string_view utf8);

// `text` followed by spaces up to `width` characters.
std::string PadRight(std::string_view text, size_t width);

// `text` preceded by spaces up to `width` characters.
std::string PadLeft(std::string_view text, size_t width);

// The share part/whole in per mille, rounded to the nearest (halves up), except that only a whole share
// reads 1000 and only none reads 0; none for a whole of 0 (written -1).
long SharePerMille(size_t part, size_t whole);

// A share in per mille as a percentage with one decimal: 875 gives "87.5%", -1 gives "-".
std::string FormatShare(long perMille);

}  // namespace quorvale::cli
