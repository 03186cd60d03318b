// Export for translation and import of translations in the window: the dialogs that the model asks the
// window for. The work itself is TMainFormModel's ExportForTranslationClick and ImportTranslationsClick
// (ExchangeActions.cpp), over the export and import jobs of the exchange library.
#pragma once

#include <string>

namespace quorvale::model {

inline constexpr char kExportMenuText[] = "Export for Translation...";
inline constexpr char kImportMenuText[] = "Import Translations...";
inline constexpr char kExportTitle[] = "Export for Translation";
inline constexpr char kImportTitle[] = "Import Translations";

class IExchangeView {
public:
    virtual ~IExchangeView() = default;

    // A save dialog for an XLIFF (.xlf, .xliff) or PO (.po) file, `suggested` filled in. True with `path`
    // set when the user confirmed a name.
    virtual bool AskExportFileName(const std::string& suggested, std::string& path) = 0;

    // An open dialog for an XLIFF or PO file. True with `path` set when the user chose one.
    virtual bool AskImportFileName(std::string& path) = 0;

    // Shows what an import would do (`summary`, UTF-8) before anything is written: true for "Import",
    // false for "Cancel".
    virtual bool ConfirmImport(const std::string& summary) = 0;

    // An information box titled kApplicationTitle with an OK button.
    virtual void ShowInformation(const std::string& text) = 0;
};

}  // namespace quorvale::model
