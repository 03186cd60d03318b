// The folder picker: the shell's folder browser (SHBrowseForFolderA), modal, with the prompt above the
// folder tree and a status line that shows the path of the selected folder.
#pragma once

#include <windows.h>

#include <string>

namespace quorvale::win32 {

// `text` without its last character when that is a backslash; any other text, and the empty text,
// unchanged. At most one character goes.
std::string RemoveTrailingBackslash(const std::string& text);

// Shows the browser owned by `owner` with `title` as its prompt and `directory` (without its trailing
// backslash) selected. True with `directory` set to the chosen folder's path when the user confirmed one;
// false, `directory` untouched, when cancelled. Texts in the ANSI code page.
bool BrowseForDirectory(HWND owner, const std::string& title, std::string& directory);

// The browser's callback: selects the initial directory (lParam) when the browser is up, and after every
// change of the selection shows the selected folder's path as the status text and enables OK.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM value, LPARAM data);

}  // namespace quorvale::win32
