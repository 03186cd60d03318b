// The two integer conversions of the .lng format, and the wording of an error as the program reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// Reads a whole 8-bit text as an integer: optional leading spaces, an optional sign, then decimal digits or
// hexadecimal digits behind "$", "x", "X", "0x" or "0X", and nothing else. A NUL ends the text. No value
// on failure; never throws.
std::optional<int32_t> ParseInteger(std::string_view text);

// The integer of a header or property value: "0x" followed by hexadecimal digits, read leniently, or any
// text that ParseInteger accepts. Throws EConvertError otherwise.
int32_t StrToNumber(std::string_view text);

// The text shown for an error, as the program's error report words it: a "." is appended when the
// message's last character sorts after ".".
std::string ErrorReportText(std::string message);

}  // namespace quorvale
