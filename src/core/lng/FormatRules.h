// The fixed sizes of the format that the line reader, the catalogue and the loader keep to (the rules of a
// line are in Scanner.h). Internal to the core.
#pragma once

#include <cstddef>

namespace quorvale::format {

inline constexpr size_t kHeaderBufferSize = 512;  // a usual header fits; a longer one takes more reads
inline constexpr char kHeaderLine[] = "Localization[V1.0]";
inline constexpr size_t kHeaderValueLength = 1000;  // the catalogue keeps at most this much of a header value
inline constexpr size_t kPropValueLength = 99999;   // the loader keeps at most this much of a value

}  // namespace quorvale::format
