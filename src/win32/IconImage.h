// The icon image that suits a size and the screen, as a Windows icon handle: the image chosen by width and
// colour depth (IconChoice.h) is handed to the system unread and created at the size asked for.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace quorvale::win32 {

// The icon of the image of `ico` (the bytes of an .ico file) that best fits `size` pixels at `depth` bits
// per pixel, created at size x size. The caller owns it (DestroyIcon). Null when no image can be chosen or
// the system cannot make an icon of it.
HICON CreateIconForDepth(std::span<const uint8_t> ico, int size, int depth);

// The screen's colour depth: BITSPIXEL of a device context for "DISPLAY".
int ScreenColorDepth();

// The same for the screen's colour depth, capped as CapColorDepth says for the running Windows version.
HICON CreateIconForDisplay(std::span<const uint8_t> ico, int size);

}  // namespace quorvale::win32
