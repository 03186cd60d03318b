// The dialogs are in UTF-16, so that a path of any script survives whatever the ANSI code page is.
#include "win32/FileDialogs.h"

#include "win32/WinText.h"

#include <commdlg.h>

namespace quorvale::win32 {

namespace {

TFileDialogAnswer& FileDialogAnswer()
{
    static TFileDialogAnswer answer;
    return answer;
}

}  // namespace

void SetFileDialogAnswer(TFileDialogAnswer answer) { FileDialogAnswer() = std::move(answer); }

bool AskExchangeFileName(HWND owner, bool save, const std::string& title, const std::string& directory,
                         const std::string& suggested, std::string& path)
{
    if (const TFileDialogAnswer& answer = FileDialogAnswer()) {
        const std::optional<std::string> given = answer(save, suggested);
        if (given)
            path = *given;
        return given.has_value();
    }
    // Long paths fit: the buffer holds 32K characters, the most a path of the wide functions takes.
    std::wstring buffer = Utf8ToWide(suggested);
    buffer.resize(32768, L'\0');
    const std::wstring caption = Utf8ToWide(title);
    // The dialog opens in the language directory, not in the process's working directory (or wherever it
    // was last used).
    const std::wstring folder = Utf8ToWide(directory);
    static const wchar_t kFilter[] = L"XLIFF (*.xlf; *.xliff)\0*.xlf;*.xliff\0PO (*.po)\0*.po\0"
                                     L"XLIFF or PO\0*.xlf;*.xliff;*.po\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = save ? 1 : 3;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"xlf";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen)
        return false;
    path = WideToUtf8(buffer.c_str());
    return !path.empty();
}

}  // namespace quorvale::win32
