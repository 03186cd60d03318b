// The single owners of GDI objects (fonts, bitmaps, ...), which delete them when they go.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace quorvale::win32 {

struct TGdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept
    {
        if (object != nullptr)
            DeleteObject(object);
    }
};
using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;

}  // namespace quorvale::win32
