// The modal windows that the model opens over the main window: its message boxes, the file dialogs of
// export and import, the folder picker and the About box.
#include "win32/MainWindow.h"

#include "win32/AboutBox.h"
#include "win32/FileDialogs.h"
#include "win32/FolderPicker.h"
#include "win32/MessageBoxes.h"
#include "win32/WinText.h"

namespace quorvale::win32 {

void TMainForm::ShowWarning(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONWARNING); }

void TMainForm::ShowError(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONERROR); }

// Both open in the directory of the language files.
bool TMainForm::AskExportFileName(const std::string& suggested, std::string& path)
{
    return AskExchangeFileName(FHandle, true, model::kExportTitle, AnsiToUtf8(DirectoryText()), suggested, path);
}

bool TMainForm::AskImportFileName(std::string& path)
{
    return AskExchangeFileName(FHandle, false, model::kImportTitle, AnsiToUtf8(DirectoryText()), {}, path);
}

bool TMainForm::ConfirmImport(const model::TImportQuestion& question)
{
    return AskToProceed(FHandle, model::kImportTitle, question.Text, question.Action, question.ActionIsDefault);
}

void TMainForm::ShowInformation(const std::string& text) { ShowMessageBox(FHandle, text, MB_ICONINFORMATION); }

bool TMainForm::BrowseForDirectory(const std::string& prompt, std::string& directory)
{
    return win32::BrowseForDirectory(FHandle, Utf8ToAnsi(prompt), directory);
}

void TMainForm::ShowAbout(const model::TAboutTexts& texts)
{
    ShowInfoForm(FHandle, Utf8ToAnsi(texts.Caption), Utf8ToAnsi(texts.Program), Utf8ToAnsi(texts.Version),
                 Utf8ToAnsi(texts.Copyright), FIconData);
}

}  // namespace quorvale::win32
