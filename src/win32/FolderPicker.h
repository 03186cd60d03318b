// The folder picker: the shell's folder browser (SHBrowseForFolderA), modal, with the prompt above the
// folder tree and a status line that shows the path of the selected folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorvale::win32 {

// `text` without its last character when that is a backslash; any other text, and the empty text,
// unchanged. At most one character goes.
std::string RemoveTrailingBackslash(const std::string& text);

// The folders the browser tries to open at, in order: `directory` without its trailing backslash, then each
// folder above it up to the drive (Z:\tmp\a\ gives Z:\tmp\a, Z:\tmp, Z:). A folder that the browser
// cannot reach (a typed name that does not exist, a folder whose parent the shell cannot list) is passed
// over for the nearest one above it that it can.
std::vector<std::string> InitialFolders(const std::string& directory);

// What the browser's callback works with, from BrowseForDirectory: the folders to open at, and the path of
// the folder selected last.
struct TBrowseState {
    std::vector<std::string> Initial;
    std::string Selected;
};

// Shows the browser owned by `owner` with `title` as its prompt and `directory` (without its trailing
// backslash) selected. True with `directory` set to the chosen folder's path when the user confirmed one;
// false, `directory` untouched, when cancelled. Texts in the ANSI code page.
bool BrowseForDirectory(HWND owner, const std::string& title, std::string& directory);

// The browser's callback (`data` is the TBrowseState): selects the first of the initial folders that the
// browser can select when it is up, its parents expanded, and after every change of the selection shows
// the selected folder's path as the status text and enables OK.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM value, LPARAM data);

}  // namespace quorvale::win32
