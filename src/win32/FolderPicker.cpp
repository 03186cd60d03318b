#include "win32/FolderPicker.h"

#include "win32/MessageLoop.h"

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

std::vector<std::string> InitialFolders(const std::string& directory)
{
    std::vector<std::string> folders{RemoveTrailingBackslash(directory)};
    for (;;) {
        const std::string& folder = folders.back();
        const size_t last = folder.find_last_of('\\');
        // Up to a drive ("Z:") or a share's server (\\server); a text without a folder above it stops.
        if (last == std::string::npos || last == 0 || folder[last - 1] == '\\')
            break;
        folders.push_back(folder.substr(0, last));
    }
    return folders;
}

namespace {

// The same folder, the case of its letters and a trailing backslash aside (Z:\ is Z:).
bool SameFolder(const std::string& a, const std::string& b)
{
    const std::string left = RemoveTrailingBackslash(a);
    const std::string right = RemoveTrailingBackslash(b);
    return !left.empty() && lstrcmpiA(left.c_str(), right.c_str()) == 0;
}

}  // namespace

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM value, LPARAM data)
{
    auto* state = reinterpret_cast<TBrowseState*>(data);
    switch (message) {
    case BFFM_INITIALIZED:
        // The browser answers nothing to a selection; its report of the selected folder tells whether it
        // got there.
        for (const std::string& folder : state->Initial) {
            SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
            if (SameFolder(state->Selected, folder))
                break;
        }
        CallModalHook(browser);
        break;
    case BFFM_SELCHANGED: {
        char path[kPathBuffer] = {};
        SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(value), path);
        state->Selected = path;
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
    TBrowseState state{InitialFolders(directory), {}};
    char path[kPathBuffer] = {};
    BROWSEINFOA request{};
    request.hwndOwner = owner;
    request.pidlRoot = nullptr;
    request.pszDisplayName = path;
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;  // 5
    request.lpfn = BrowseCallback;
    request.lParam = reinterpret_cast<LPARAM>(&state);

    const LPITEMIDLIST chosen = SHBrowseForFolderA(&request);
    if (chosen == nullptr)
        return false;
    SHGetPathFromIDListA(chosen, path);
    directory.assign(path, strnlen(path, kPathBuffer));
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
        allocator->Free(chosen);
        allocator->Release();
    }
    return true;
}

}  // namespace quorvale::win32
