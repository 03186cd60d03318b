// Access keys: the "&" markers of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvale {

// The accelerator markers of a text, counted left to right: "&&" is a literal "&"; "&" before a space or at
// the end is literal; any other "&" is a marker and takes the character after it.
size_t CountAccelerators(std::string_view text, size_t* steps = nullptr);

// The text without its markers' "&" (the marked character stays; literal ampersands stay as they are).
std::string RemoveAcceleratorMarkers(std::string_view text);
}  // namespace quorvale
