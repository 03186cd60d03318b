// The icon image choice on Windows: the icon that the system makes of the chosen image, told apart by its
// colour, for given depths and for the screen's own depth.
#include "model/IconChoice.h"
#include "win32/ApplicationShell.h"
#include "win32/IconImage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <iterator>
#include <vector>

using namespace quorvale;
using namespace quorvale::win32;

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One 32 x 32 icon image of a single colour at `bits` per pixel (4, 8 or 32), opaque, as the image data of
// an .ico file holds it: the bitmap header, the palette, the colour pixels and the transparency mask.
std::vector<uint8_t> SolidImage(int bits, COLORREF colour)
{
    constexpr int kSize = 32;
    std::vector<uint8_t> data;
    Put32(data, 40);
    Put32(data, kSize);
    Put32(data, 2 * kSize);  // colour pixels and mask
    Put16(data, 1);
    Put16(data, static_cast<uint32_t>(bits));
    for (int i = 0; i < 6; ++i)
        Put32(data, 0);
    const uint8_t blue = GetBValue(colour), green = GetGValue(colour), red = GetRValue(colour);
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i) {
            const bool used = i == 1;
            data.insert(data.end(), {used ? blue : uint8_t{0}, used ? green : uint8_t{0}, used ? red : uint8_t{0}, 0});
        }
        const uint8_t pixels = bits == 4 ? 0x11 : 0x01;  // palette entry 1 everywhere
        data.insert(data.end(), static_cast<size_t>(kSize * kSize * bits / 8), pixels);
    } else {
        for (int i = 0; i < kSize * kSize; ++i)
            data.insert(data.end(), {blue, green, red, 0xFF});
    }
    data.insert(data.end(), static_cast<size_t>(kSize * 4), 0);  // the mask: every pixel opaque
    return data;
}

struct TImage {
    int Bits;
    COLORREF Colour;
};

std::vector<uint8_t> MakeIco(const std::vector<TImage>& images)
{
    std::vector<std::vector<uint8_t>> data;
    for (const TImage& image : images)
        data.push_back(SolidImage(image.Bits, image.Colour));
    std::vector<uint8_t> ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        ico.insert(ico.end(), {32, 32, static_cast<uint8_t>(images[i].Bits == 4 ? 16 : 0), 0});
        Put16(ico, 1);
        Put16(ico, static_cast<uint32_t>(images[i].Bits));
        Put32(ico, static_cast<uint32_t>(data[i].size()));
        Put32(ico, offset);
        offset += static_cast<uint32_t>(data[i].size());
    }
    for (const auto& image : data)
        ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const std::vector<TImage> kThreeDepths = {{4, kRed}, {8, kGreen}, {32, kBlue}};

// The colour in the middle of the icon drawn at `size` pixels, and the icon's own width.
std::pair<COLORREF, int> Drawn(HICON icon, int size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    std::memset(bits, 0xFF, static_cast<size_t>(size * size * 4));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* pixel = static_cast<const uint8_t*>(bits) + ((size / 2) * size + size / 2) * 4;
    const COLORREF colour = RGB(pixel[2], pixel[1], pixel[0]);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    ICONINFO iconInfo{};
    GetIconInfo(icon, &iconInfo);
    BITMAP mask{};
    GetObjectA(iconInfo.hbmMask, sizeof mask, &mask);
    DeleteObject(iconInfo.hbmMask);
    DeleteObject(iconInfo.hbmColor);
    return {colour, mask.bmWidth};
}

TEST(Win32Icon, TheImageForTheDepthIsTheOneTheSystemShows)
{
    const std::vector<uint8_t> ico = MakeIco(kThreeDepths);
    struct TCase {
        int Depth;
        COLORREF Colour;
    };
    for (const TCase c : {TCase{32, kBlue}, TCase{24, kGreen}, TCase{16, kGreen}, TCase{8, kGreen}, TCase{4, kRed}}) {
        const HICON icon = CreateIconForDepth(ico, 32, c.Depth);
        ASSERT_NE(icon, nullptr) << c.Depth;
        EXPECT_EQ(Drawn(icon, 32), std::make_pair(c.Colour, 32)) << c.Depth;
        DestroyIcon(icon);
    }
}

TEST(Win32Icon, TheIconIsMadeAtTheRequestedSize)
{
    const HICON icon = CreateIconForDepth(MakeIco({{8, kGreen}}), 48, 32);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Drawn(icon, 48), std::make_pair(kGreen, 48));
    DestroyIcon(icon);
}

TEST(Win32Icon, TheScreensDepthCappedForTheSystemChoosesTheImage)
{
    const int depth = ScreenColorDepth();
    ASSERT_GT(depth, 0);
    const auto version = CurrentOsVersion();
    ASSERT_TRUE(version.has_value());
    const int capped = CapColorDepth(version, depth);
    const std::vector<uint8_t> ico = MakeIco(kThreeDepths);
    const auto chosen = ChooseIconImage(ico, 32, capped);
    ASSERT_TRUE(chosen.has_value());
    const HICON icon = CreateIconForDisplay(ico, 32);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Drawn(icon, 32).first, kThreeDepths[*chosen].Colour) << "screen depth " << depth << ", capped " << capped;
    DestroyIcon(icon);
}

// The program's icon holds an image of each of kProgramIconSizes at 32 bits per pixel; each size below 256
// (the directory's width 0) chooses its own image, which the system makes an icon of at that size.
TEST(Win32Icon, TheProgramIconGivesEverySizeInFullColour)
{
    const std::vector<uint8_t> ico = ProgramIconData();
    ASSERT_EQ(IconImageCount(ico), std::size(kProgramIconSizes));
    for (size_t index = 0; index < std::size(kProgramIconSizes); ++index) {
        const int size = kProgramIconSizes[index];
        const auto entry = IconDirEntry(ico, index);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->Width, size % 256);
        EXPECT_EQ(entry->BitsPerPixel, 32) << size << " pixels";
        if (size == 256)
            continue;
        EXPECT_EQ(ChooseIconImage(ico, size, 32), index);
        const HICON icon = CreateIconForDisplay(ico, size);
        ASSERT_NE(icon, nullptr) << size << " pixels";
        EXPECT_EQ(Drawn(icon, size).second, size);
        DestroyIcon(icon);
    }
}

TEST(Win32Icon, NoImageGivesNoIcon)
{
    EXPECT_EQ(CreateIconForDepth(std::vector<uint8_t>{0, 0, 1, 0, 0, 0}, 32, 32), nullptr);
    std::vector<uint8_t> cut = MakeIco({{8, kGreen}});
    cut.resize(cut.size() - 10);  // the image's data runs past the end
    EXPECT_EQ(CreateIconForDepth(cut, 32, 32), nullptr);
}

}  // namespace
