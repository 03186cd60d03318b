// The choice of an icon's image, without a toolkit: the rule on an icon of two sizes at three depths, its
// edge cases, the ICO bounds and the depth cap. The windows' tests see the chosen image made and drawn.
#include "model/IconChoice.h"
#include "IcoFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvale {
namespace {

using TBytes = std::vector<uint8_t>;
using test::MakeIco;
using test::SixImages;

TEST(IconChoice, ChoosesTheClosestSizeThenTheBestDepth)
{
    struct TCase {
        const char* Name;
        int Size;
        int Depth;
        size_t Entry;  // 1-based
    };
    // Size 24 is 8 away from both 16 and 32, so depth alone decides there. At 32 bits entries 3
    // and 6 both match exactly and the later one wins; at 24 bits entries 2 and 5 tie below the
    // wanted depth and the earlier one stays.
    const TCase cases[] = {
        {"32 at 32", 32, 32, 6},
        {"32 at 24", 32, 24, 5},
        {"32 at 16", 32, 16, 5},
        {"32 at 8", 32, 8, 5},
        {"32 at 4", 32, 4, 4},
        {"16 at 32", 16, 32, 3},
        {"16 at 24", 16, 24, 2},
        {"16 at 16", 16, 16, 2},
        {"16 at 8", 16, 8, 2},
        {"16 at 4", 16, 4, 1},
        {"24 at 32: the later exact depth wins", 24, 32, 6},
        {"24 at 24: the earlier of the deepest below", 24, 24, 2},
        {"48 at 24", 48, 24, 5},
    };
    const TBytes ico = SixImages();
    // The table counts entries from 1 and ChooseIconImage from 0, hence the subtraction.
    for (const TCase& c : cases)
        EXPECT_EQ(ChooseIconImage(ico, c.Size, c.Depth), std::optional<size_t>(c.Entry - 1)) << c.Name;
}

TEST(IconChoice, RuleEdges)
{
    struct TCase {
        const char* Name;
        TBytes Ico;
        int Size;
        int Depth;
        size_t Entry;  // 0-based
    };
    // Each image is given as width, then bits per pixel. For size 16, a width of 0 is 16 away and
    // beats 48, which is 32 away; read as 256 it would be 240 away and lose. When all depths lie
    // above the wanted one, nearness doesn't count: 32 stays although 24 is closer to 16.
    const TCase cases[] = {
        {"one image, far off", MakeIco({{48, 32}}), 16, 4, 0},
        {"width byte 0 counts as 0, not 256", MakeIco({{48, 32}, {0, 32}}), 16, 32, 1},
        {"above the depth never replaces one below", MakeIco({{32, 4}, {32, 32}}), 32, 24, 0},
        {"below replaces above", MakeIco({{32, 32}, {32, 4}}), 32, 24, 1},
        {"all above: the earliest stays", MakeIco({{32, 32}, {32, 24}}), 32, 16, 0},
        {"0 bits per pixel is below every depth", MakeIco({{32, 0}, {32, 32}}), 32, 16, 0},
        {"closeness goes before depth", MakeIco({{16, 32}, {30, 1}}), 32, 32, 1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChooseIconImage(c.Ico, c.Size, c.Depth), std::optional<size_t>(c.Entry)) << c.Name;
}

TEST(IconChoice, OutOfBoundsGivesNoChoice)
{
    TBytes truncatedDirectory = SixImages();
    // An ICO file has a 6-byte header and 16 bytes per directory entry, so three whole entries
    // remain while the header still counts more; those three aren't used on their own.
    truncatedDirectory.resize(6 + 16 * 3);
    TBytes dataPastTheEnd = MakeIco({{32, 4}});
    dataPastTheEnd.pop_back();
    TBytes offsetOverflow = MakeIco({{32, 4}});
    // The only entry starts at byte 6 and its offset field lies 12 bytes in. With 0xFFFFFFFF
    // there, offset plus size would wrap to a small number in 32-bit arithmetic and seem to fit.
    for (const size_t at : {18, 19, 20, 21})  // the offset
        offsetOverflow[at] = 0xFF;
    TBytes hugeSize = MakeIco({{32, 4}});
    // The size field lies 8 bytes into the entry. It can wrap in the same way: 22 + 0xFFFFFFFF
    // gives 21 in 32 bits.
    for (const size_t at : {14, 15, 16, 17})  // the size
        hugeSize[at] = 0xFF;
    const std::pair<const char*, TBytes> cases[] = {
        {"nothing", {}},
        {"shorter than the header", {0, 0, 1, 0, 1}},
        {"no images", MakeIco({})},
        {"directory past the end", truncatedDirectory},
        {"image data one byte past the end", dataPastTheEnd},
        {"offset near 4 GiB", offsetOverflow},
        {"size near 4 GiB", hugeSize},
        {"empty image data", MakeIco({{32, 4, ""}})},
    };
    for (const auto& [name, ico] : cases)
        EXPECT_EQ(ChooseIconImage(ico, 32, 32), std::nullopt) << name;
}

// Only the chosen image's data needs to lie inside; the choice is made before it is checked.
TEST(IconChoice, ChosenImageOutsideTheDataGivesNoChoice)
{
    TBytes ico = MakeIco({{16, 4}, {32, 4}});
    ico[6 + 16 + 12] = 0x70;  // the second entry's offset, now past the end
    // The second image is the exact size and is chosen, and its bad offset then ends the search
    // without falling back to the first. Asking for 16 chooses the first, and the bad entry does
    // no harm.
    EXPECT_EQ(ChooseIconImage(ico, 32, 32), std::nullopt);
    EXPECT_EQ(ChooseIconImage(ico, 16, 32), std::optional<size_t>(0));
}

TEST(IconChoice, DepthCap)
{
    struct TCase {
        const char* Name;
        std::optional<TOsVersion> Version;
        int Depth;
        int Expected;
    };
    // A version is platform id, major, minor. Only 32 bits is lowered, to 24, and only on platform
    // 1 or on platform 2 before 5.1; platform 3 keeps 32 despite its low version number. Depths of
    // 24 or less pass unchanged, as the cap never raises a depth.
    const TCase cases[] = {
        {"Windows 98", TOsVersion{1, 4, 10}, 32, 24},
        {"Windows NT 4", TOsVersion{2, 4, 0}, 32, 24},
        {"Windows 2000", TOsVersion{2, 5, 0}, 32, 24},
        {"Windows XP", TOsVersion{2, 5, 1}, 32, 32},
        {"Windows 10", TOsVersion{2, 10, 0}, 32, 32},
        {"unknown platform id", TOsVersion{3, 4, 0}, 32, 32},
        {"Windows 2000 at 16 bits", TOsVersion{2, 5, 0}, 16, 16},
        {"Windows 2000 at 24 bits", TOsVersion{2, 5, 0}, 24, 24},
        {"no version (off Windows)", std::nullopt, 32, 32},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CapColorDepth(c.Version, c.Depth), c.Expected) << c.Name;
}

}  // namespace
}  // namespace quorvale
