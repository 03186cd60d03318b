// ICO data for the icon tests, written from test code: a header, a directory of 16-byte entries and each
// entry's image data after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::test {

struct TIcoEntry {
    uint8_t Width;  // also the height; 0 stands for 256 in the ICO layout
    uint16_t Bits;  // bits per pixel
    std::string Data = std::string(8, 'x');
};

// An ICO with the given entries, each with its data after the directory.
inline std::vector<uint8_t> MakeIco(const std::vector<TIcoEntry>& entries)
{
    std::vector<uint8_t> out;
    const auto put16 = [&out](uint32_t value) {
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    };
    const auto put32 = [&put16](uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    put16(0);
    put16(1);
    put16(static_cast<uint32_t>(entries.size()));
    auto offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const TIcoEntry& entry : entries) {
        out.push_back(entry.Width);
        out.push_back(entry.Width);
        out.push_back(0);
        out.push_back(0);
        put16(1);
        put16(entry.Bits);
        put32(static_cast<uint32_t>(entry.Data.size()));
        put32(offset);
        offset += static_cast<uint32_t>(entry.Data.size());
    }
    for (const TIcoEntry& entry : entries)
        out.insert(out.end(), entry.Data.begin(), entry.Data.end());
    return out;
}

// An icon of two sizes at three depths: 16 x 16 at 4, 8 and 32 bits, then 32 x 32 at 4, 8 and 32 bits.
inline std::vector<uint8_t> SixImages() { return MakeIco({{16, 4}, {16, 8}, {16, 32}, {32, 4}, {32, 8}, {32, 32}}); }

}  // namespace quorvale::test
