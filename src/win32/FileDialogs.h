// The common file dialogs of export and import, with a seam for tests that answers them instead of the user.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace quorvale::win32 {

// A file dialog owned by `owner` for an XLIFF or PO file, opened in `directory` (UTF-8; the language
// directory): a save dialog with `suggested` filled in, or an open dialog. True with `path` (UTF-8) set when
// the user confirmed one.
bool AskExchangeFileName(HWND owner, bool save, const std::string& title, const std::string& directory,
                         const std::string& suggested, std::string& path);

// For tests: while an answer is set, AskExchangeFileName shows nothing and returns what the answer gives
// (none: cancelled) for a save dialog or an open one.
using TFileDialogAnswer = std::function<std::optional<std::string>(bool save, const std::string& suggested)>;
void SetFileDialogAnswer(TFileDialogAnswer answer);

}  // namespace quorvale::win32
