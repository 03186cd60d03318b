/*
 * Reads an icon out of the executable's resources and delivers a text when there is no window to
 * show it. PrintOptionText tries its outlets in a fixed order, and the first one available settles
 * the result: a failed write there returns 2 and does not fall through to the next.
 */
#include "win32/ApplicationShell.h"

#include "win32/MessageBoxes.h"
#include "win32/WinText.h"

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
    // The resource's memory belongs to the module, so the caller gets a copy. The length comes
    // from the resource handle, since the locked pointer carries none.
    return std::vector<uint8_t>(begin, begin + SizeofResource(module, resource));
}

int PrintOptionText(const std::string& text)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(text.size());
        // A short write fails too: 10 of 12 bytes written gives 2.
        return WriteFile(out, text.data(), size, &written, nullptr) && written == size ? 0 : 2;
    }
    // A window program has no console of its own: it writes to the one it was started from.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // The console just attached is opened by name, because the standard output handle was
        // found unusable above.
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        const std::wstring wide = Utf8ToWide(text);
        DWORD written = 0;
        const bool done = console != INVALID_HANDLE_VALUE &&
                          WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        return done ? 0 : 2;
    }
    ShowMessageBox(nullptr, text, MB_ICONINFORMATION);
    return 0;
}

}  // namespace quorvale::win32
