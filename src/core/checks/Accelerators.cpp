// The access-key markers ("&") of a text.
#include "core/checks/Accelerators.h"

namespace quorvale {

size_t CountAccelerators(std::string_view text, size_t* steps)
{
    size_t count = 0, examined = 0;
    // Most texts have no "&" at all; the search for one is much faster than the walk below.
    const size_t first = text.find('&');
    if (first == std::string_view::npos)
        return 0;
    for (size_t i = first; i < text.size();) {
        ++examined;
        if (text[i] != '&') {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            i += 2;
        } else if (i + 1 >= text.size() || text[i + 1] == ' ') {
            ++i;
        } else {
            ++count;
            i += 2;
        }
    }
    if (steps)
        *steps += examined;
    return count;
}

std::string RemoveAcceleratorMarkers(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += "&&";
            i += 2;
        } else if (i + 1 >= text.size() || text[i + 1] == ' ') {
            out += text[i++];
        } else {
            out += text[i + 1];
            i += 2;
        }
    }
    return out;
}

}  // namespace quorvale
