/*
 * Reads the directory of an .ico file held in memory and picks the image that best fits a wanted
 * width and colour depth; it also limits that depth on old Windows versions. ChooseIconImage
 * checks that the directory is complete, lets each entry challenge the best so far through
 * Replaces, and then checks that the winner's data is there. Data that is too short gives an empty
 * optional rather than an exception.
 */
#include "model/IconChoice.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvale {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;

// Puts the low byte first whatever the machine's own order. There is no bounds check, so the
// caller must know that both bytes are in the data; the same goes for the four of ReadU32.
uint16_t ReadU16(std::span<const uint8_t> data, size_t at)
{
    return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> data, size_t at)
{
    return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
           (static_cast<uint32_t>(data[at + 2]) << 16) | (static_cast<uint32_t>(data[at + 3]) << 24);
}

// Whether `candidate` replaces `choice` for `size` and `depth` (see ChooseIconImage).
bool Replaces(const TIconDirEntry& candidate, const TIconDirEntry& choice, int size, int depth)
{
    // Width decides first, and depth only breaks ties: for size 32, widths 16 and 48 are equally
    // far.
    const int candidateDistance = std::abs(size - static_cast<int>(candidate.Width));
    const int choiceDistance = std::abs(size - static_cast<int>(choice.Width));
    if (candidateDistance != choiceDistance)
        return candidateDistance < choiceDistance;
    const int bits = candidate.BitsPerPixel;
    const int choiceBits = choice.BitsPerPixel;
    // An exact depth wins at once, even over an equal earlier entry, so the last exact match
    // stays.
    if (bits == depth)
        return true;
    // Too deep a choice gives way to a shallower one; below the wanted depth, the deeper wins. For
    // depth 24 and entries of 32, 8, 4 and 16 bits, 8 replaces 32, 4 is passed over and 16
    // replaces 8.
    if (choiceBits > depth && bits < depth)
        return true;
    return bits > choiceBits && bits < depth;
}

}  // namespace

std::optional<uint16_t> IconImageCount(std::span<const uint8_t> ico)
{
    if (ico.size() < kHeaderSize)
        return std::nullopt;
    return ReadU16(ico, 4);
}

std::optional<TIconDirEntry> IconDirEntry(std::span<const uint8_t> ico, size_t index)
{
    const auto count = IconImageCount(ico);
    if (!count || index >= *count)
        return std::nullopt;
    const size_t at = kHeaderSize + kEntrySize * index;
    // An index below the count is not enough, as the data may end before the directory does.
    if (at + kEntrySize > ico.size())
        return std::nullopt;
    TIconDirEntry entry;
    entry.Width = ico[at];
    entry.BitsPerPixel = ReadU16(ico, at + 6);
    entry.DataSize = ReadU32(ico, at + 8);
    entry.DataOffset = ReadU32(ico, at + 12);
    return entry;
}

std::optional<std::span<const uint8_t>> IconImageData(std::span<const uint8_t> ico, const TIconDirEntry& entry)
{
    // Added in 64 bits, since a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would become 0x10 and
    // pass the test.
    const uint64_t end = static_cast<uint64_t>(entry.DataOffset) + entry.DataSize;
    if (entry.DataSize == 0 || end > ico.size())
        return std::nullopt;
    return ico.subspan(entry.DataOffset, entry.DataSize);
}

std::optional<size_t> ChooseIconImage(std::span<const uint8_t> ico, int size, int depth)
{
    const auto count = IconImageCount(ico);
    if (!count || *count == 0)
        return std::nullopt;
    // The whole directory must lie in the data before any entry is trusted.
    if (kHeaderSize + kEntrySize * static_cast<size_t>(*count) > ico.size())
        return std::nullopt;

    size_t chosen = 0;
    // The dereferences here and in the loop rely on the two checks above, which ensure that each
    // entry can be read.
    TIconDirEntry choice = *IconDirEntry(ico, 0);
    for (size_t i = 0; i < *count; ++i) {
        const TIconDirEntry entry = *IconDirEntry(ico, i);
        if (Replaces(entry, choice, size, depth)) {
            chosen = i;
            choice = entry;
        }
    }
    // Only the winner's data is checked; when it doesn't lie in the file, the result is none, not
    // the next best image.
    if (!IconImageData(ico, choice))
        return std::nullopt;
    return chosen;
}

int CapColorDepth(const std::optional<TOsVersion>& version, int depth)
{
    if (!version || depth <= 24)
        return depth;
    // Platform 1 is Windows 95 to Me, platform 2 the NT line. A depth of 32 becomes 24 on version
    // 5.0 but stays 32 on 5.1.
    const bool windows9x = version->PlatformId == 1;
    const bool nt4OrWindows2000 =
        version->PlatformId == 2 && (version->Major < 5 || (version->Major == 5 && version->Minor == 0));
    return windows9x || nt4OrWindows2000 ? 24 : depth;
}

std::optional<TOsVersion> CurrentOsVersion()
{
#ifdef _WIN32
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // Must be set before the call, which uses it to tell the structure's version and fails without
    // it.
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    const BOOL ok = GetVersionExA(&info);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (!ok)
        return std::nullopt;
    return TOsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
#else
    // Without a version CapColorDepth returns the depth unchanged.
    return std::nullopt;
#endif
}

}  // namespace quorvale
