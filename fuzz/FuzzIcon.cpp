// The icon image choice on arbitrary ICO data. The input is the requested size and the colour depth, each a
// signed 16-bit little-endian number, then the ICO data. The choice is held to the rule stated the other
// way round: of the entries closest in width, the last one at exactly the depth; else the deepest below it,
// the earliest of equally deep ones; else the earliest. It gives none exactly when the icon has no
// images, its directory runs past the data, or the chosen image's bytes do not lie inside the data.
#include "FuzzCommon.h"
#include "model/IconChoice.h"

#include <climits>
#include <cstdlib>
#include <vector>

using namespace quorvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int request = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int depth = static_cast<int16_t>(data[2] | (data[3] << 8));
    const std::span<const uint8_t> ico(data + 4, size - 4);

    const std::optional<size_t> chosen = ChooseIconImage(ico, request, depth);

    const auto count = IconImageCount(ico);
    std::vector<TIconDirEntry> entries;
    for (size_t i = 0; count && i < *count; ++i) {
        const auto entry = IconDirEntry(ico, i);
        if (!entry)
            break;
        entries.push_back(*entry);
    }
    if (!count || *count == 0 || entries.size() < *count) {
        FUZZ_CHECK(!chosen.has_value());
        return 0;
    }

    int closest = INT_MAX;
    for (const TIconDirEntry& e : entries)
        closest = std::min(closest, std::abs(request - e.Width));
    std::optional<size_t> atDepth, below, first;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TIconDirEntry& e = entries[i];
        if (std::abs(request - e.Width) != closest)
            continue;
        if (!first)
            first = i;
        if (e.BitsPerPixel == depth)
            atDepth = i;
        else if (e.BitsPerPixel < depth && (!below || e.BitsPerPixel > entries[*below].BitsPerPixel))
            below = i;
    }
    const size_t expected = atDepth ? *atDepth : below ? *below : *first;

    const TIconDirEntry& e = entries[expected];
    const bool inside = e.DataSize > 0 && uint64_t{e.DataOffset} + e.DataSize <= ico.size();
    FUZZ_CHECK(chosen.has_value() == inside);
    if (!chosen)
        return 0;
    FUZZ_CHECK(*chosen == expected);
    const auto image = IconImageData(ico, e);
    FUZZ_CHECK(image && image->data() == ico.data() + e.DataOffset && image->size() == e.DataSize);
    return 0;
}
