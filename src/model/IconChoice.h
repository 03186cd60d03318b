// The choice of one image out of an icon with several: the image whose width is closest to the requested
// size and, among equally close ones, the one whose colour depth best suits the screen. Reads the ICO
// layout (header, directory of 16-byte entries, image data) with every position checked against the data.
// No GUI library here: both windows use it, and it is tested and fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvale {

// The image sizes of the program's own icon, in pixels, each in full colour (32 bits per pixel with an
// alpha channel): the build renders the icon at these sizes for the .ico and the desktop's icon theme.
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// One directory entry as the choice reads it.
struct TIconDirEntry {
    uint8_t Width = 0;  // 0 stands for 256 in the ICO layout; taken as 0 here
    uint16_t BitsPerPixel = 0;
    uint32_t DataSize = 0;
    uint32_t DataOffset = 0;  // from the start of the ICO data
};

// The number of directory entries that the header announces, or none when the data is shorter than the
// header.
std::optional<uint16_t> IconImageCount(std::span<const uint8_t> ico);

// Entry `index` of the directory, or none when it lies (even in part) outside the data.
std::optional<TIconDirEntry> IconDirEntry(std::span<const uint8_t> ico, size_t index);

// The bytes of the image that `entry` describes, or none when they lie (even in part) outside the data or
// there are none.
std::optional<std::span<const uint8_t>> IconImageData(std::span<const uint8_t> ico, const TIconDirEntry& entry);

// The position of the chosen entry for `size` pixels on a screen of `depth` bits per pixel. The directory
// is walked first to last with the first entry as the starting choice; an entry replaces the choice when it
// is closer in width, or equally close and
//   - exactly at the depth, or
//   - below the depth while the choice is above it, or
//   - deeper than the choice and still below the depth.
// None when the icon has no images, its directory runs past the data, or the chosen image's data lies
// outside the data.
std::optional<size_t> ChooseIconImage(std::span<const uint8_t> ico, int size, int depth);

// The Windows version as the depth cap needs it (GetVersionEx's platform id, major and minor version).
struct TOsVersion {
    uint32_t PlatformId = 0;  // 1 = Windows 95/98/Me, 2 = Windows NT
    uint32_t Major = 0;
    uint32_t Minor = 0;
};

// The screen depth that the choice uses: a depth above 24 counts as 24 on Windows 95, 98 and Me, on
// Windows NT 4 and earlier and on Windows 2000; everything else (later Windows, an unknown platform id,
// no version at all as off Windows) leaves the depth unchanged.
int CapColorDepth(const std::optional<TOsVersion>& version, int depth);

// The running Windows version as GetVersionExA reports it; none off Windows or when the call fails.
std::optional<TOsVersion> CurrentOsVersion();

}  // namespace quorvale
