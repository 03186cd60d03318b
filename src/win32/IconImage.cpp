#include "win32/IconImage.h"

#include "model/IconChoice.h"

namespace quorvale::win32 {

HICON CreateIconForDepth(std::span<const uint8_t> ico, int size, int depth)
{
    const auto chosen = ChooseIconImage(ico, size, depth);
    if (!chosen)
        return nullptr;
    const auto entry = IconDirEntry(ico, *chosen);
    const auto data = entry ? IconImageData(ico, *entry) : std::nullopt;
    if (!data)
        return nullptr;
    // CreateIconFromResourceEx does not write to the data, whatever its prototype says.
    auto* bytes = const_cast<PBYTE>(data->data());
    return CreateIconFromResourceEx(bytes, static_cast<DWORD>(data->size()), TRUE, 0x30000, size, size,
                                    LR_DEFAULTCOLOR);
}

int ScreenColorDepth()
{
    const HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (display == nullptr)
        return 0;
    const int depth = GetDeviceCaps(display, BITSPIXEL);
    DeleteDC(display);
    return depth;
}

HICON CreateIconForDisplay(std::span<const uint8_t> ico, int size)
{
    return CreateIconForDepth(ico, size, CapColorDepth(CurrentOsVersion(), ScreenColorDepth()));
}

}  // namespace quorvale::win32
