#include "win32/ApplicationShell.h"

#include <windows.h>

namespace quorvale::win32 {

std::vector<uint8_t> ProgramIconData()
{
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, "PROGRAMICON", MAKEINTRESOURCEA(10));  // 10: RT_RCDATA
    if (resource == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    const auto* begin = static_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(begin, begin + SizeofResource(module, resource));
}

}  // namespace quorvale::win32
