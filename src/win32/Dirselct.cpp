/*
 * Runs the shell's folder browser and copies the confirmed folder's path back to the caller.
 * BrowseForDirectory hands the starting path over as callback data, and the shell calls
 * BrowseCallback while SHBrowseForFolderA is still running. The string behind that pointer
 * therefore has to live until the call returns.
 */
#include "win32/Dirselct.h"

#include "win32/Quorvale.h"

#include <shlobj.h>

namespace quorvale::win32 {

namespace {

// The system's path limit, 260, and the NUL.
constexpr size_t kPathBuffer = MAX_PATH + 1;

}  // namespace

std::string RemoveTrailingBackslash(const std::string& text)
{
    if (!text.empty() && text.back() == '\\')
        return text.substr(0, text.size() - 1);
    return text;
}

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM value, LPARAM data)
{
    switch (message) {
    case BFFM_INITIALIZED:
        // TRUE tells the browser that the data is a path string and not an item list.
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
        CallModalHook(browser);
        break;
    case BFFM_SELCHANGED: {
        char path[kPathBuffer] = {};
        SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(value), path);
        SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
        SendMessageA(browser, BFFM_ENABLEOK, 0, 1);
        break;
    }
    default: break;
    }
    return 0;
}

bool BrowseForDirectory(HWND owner, const std::string& title, std::string& directory)
{
    const std::string initial = RemoveTrailingBackslash(directory);
    char path[kPathBuffer] = {};
    BROWSEINFOA request{};
    request.hwndOwner = owner;
    request.pidlRoot = nullptr;
    // Takes the folder's display name; the full path comes from the returned item list.
    request.pszDisplayName = path;
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;  // 5
    request.lpfn = BrowseCallback;
    request.lParam = reinterpret_cast<LPARAM>(initial.c_str());

    const LPITEMIDLIST chosen = SHBrowseForFolderA(&request);
    if (chosen == nullptr)
        return false;
    SHGetPathFromIDListA(chosen, path);
    directory.assign(path, strnlen(path, kPathBuffer));
    IMalloc* allocator = nullptr;
    // The returned item list belongs to the caller and is freed with the shell's allocator, whose
    // own reference is then released.
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
        allocator->Free(chosen);
        allocator->Release();
    }
    return true;
}

}  // namespace quorvale::win32
