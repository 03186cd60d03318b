// What the readers of localization files share: the fixed parts of the format and the small text tests
// that the line reader, the catalogue and the loader all apply. Internal to the core.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quorvale::format {

inline constexpr size_t kHeaderBufferSize = 512;  // a usual header fits; a longer one takes more reads
inline constexpr char kHeaderLine[] = "Localization[V1.0]";
inline constexpr size_t kKeyLength = 17;            // "0000-0000-0000-0:"
inline constexpr size_t kHeaderValueLength = 1000;  // the catalogue keeps at most this much of a header value
inline constexpr size_t kPropValueLength = 99999;   // the loader keeps at most this much of a value

inline bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

inline bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlankByte); }

inline std::string_view TrimRight(std::string_view text)
{
    size_t n = text.size();
    while (n > 0 && IsBlankByte(text[n - 1]))
        --n;
    return text.substr(0, n);
}

// Positions count from 1; a field the line does not reach is cut short or empty.
inline std::string_view Field(std::string_view line, size_t position, size_t length)
{
    if (position - 1 >= line.size())
        return {};
    return line.substr(position - 1, length);
}

}  // namespace quorvale::format
