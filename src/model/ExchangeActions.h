// Export for translation and import of translations in the window: the dialogs that the model asks the
// window for. The work itself is TMainFormModel's ExportForTranslationClick and ImportTranslationsClick
// (ExchangeActions.cpp), over the export and import jobs of the exchange library.
#pragma once

#include <string>

namespace quorvale::model {

// The titles of their dialogs; the menu items that start them are in the window's table (FormTable.h).
inline constexpr char kExportTitle[] = "Export for Translation";
inline constexpr char kImportTitle[] = "Import Translations";

// The question before an import writes: what would change and that the file will be rewritten, its
// action's button, and the button that Enter presses. Cancel is that button in both windows: the import
// rewrites the user's file, which the window cannot undo, and a key pressed by habit must not do it.
struct TImportQuestion {
    std::string Text;  // UTF-8
    std::string Action;
    bool ActionIsDefault = false;
};
// The question for an import into the file `fileName` (its name as the lists show it) whose summary, with
// its refusals and conflicts, is `summary`.
TImportQuestion ImportQuestion(const std::string& fileName, const std::string& summary);

class IExchangeView {
public:
    virtual ~IExchangeView() = default;

    // A save dialog for an XLIFF (.xlf, .xliff) or PO (.po) file, `suggested` filled in. True with `path`
    // set when the user confirmed a name.
    virtual bool AskExportFileName(const std::string& suggested, std::string& path) = 0;

    // An open dialog for an XLIFF or PO file. True with `path` set when the user chose one.
    virtual bool AskImportFileName(std::string& path) = 0;

    // Asks the question before an import writes anything: true for its action ("Import"), false for
    // "Cancel".
    virtual bool ConfirmImport(const TImportQuestion& question) = 0;

    // An information box titled kApplicationTitle with an OK button.
    virtual void ShowInformation(const std::string& text) = 0;
};

}  // namespace quorvale::model
