// The conversions of a printf-style text, for the placeholder check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// One argument that a format text reads. A `*` width or precision reads an int of its own.
struct TFormatArgument {
    uint32_t Number = 0;        // 1-based argument position
    std::string_view Size;      // "", "hh", "h", "ll", "l", "L", "I64", "I32", "I", "j", "z", "t" or "w"
    char Class = 0;             // 'i' int, 'u' unsigned int, 'c' char, 'C' wide char, 'f' float, 's' string,
                                // 'S' wide string, 'p' pointer, 'n' count
    std::string_view Spelling;  // the whole conversion, "%-5.2ld", as it stands in the text
    bool Star = false;          // the int of a "*" width or precision of that conversion

    bool SameType(const TFormatArgument& other) const { return Size == other.Size && Class == other.Class; }
};

struct TFormatArguments {
    size_t Conversions = 0;                  // conversions found, "%%" not counted
    std::vector<TFormatArgument> Arguments;  // by Number, each number once (unless Malformed)
    std::string Problem;                     // why the text is malformed; empty when it is not
    std::string_view FirstConversion;        // the spelling of the first conversion
    size_t Steps = 0;                        // characters examined: at most a small multiple of the length
};

// Reads the conversions of a printf-style text: "%", then an optional argument number "N$" (N from 1),
// flags from "-+ #0", a width (digits or "*"), a precision ("." then digits or "*"), a size and a letter
// from "diouxXcCeEfFgGaAsSpn". "%%" is a literal percent; a "%" that starts no conversion is literal.
// Numbered conversions take their argument by number; a text that mixes numbered and unnumbered
// conversions, gives one number two types, or uses "*" in a numbered conversion is malformed.
TFormatArguments ParseFormatArguments(std::string_view text);

// The length of the conversion that starts at text[begin], a "%", by the same reading: 2 for "%%", 0 for a
// "%" that starts no conversion.
size_t FormatConversionLength(std::string_view text, size_t begin);
}  // namespace quorvale
