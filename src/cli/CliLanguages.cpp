#include "cli/CliLanguages.h"

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/platform/Platform.h"

#include <algorithm>

namespace quorvale::cli {

std::string EntryFileName(const TAvailableLocalization& entry) { return ExtractFileName(entry.FileName); }

int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language)
{
    if (language.LangID)
        return IndexOfLocalization(list, FindLocalizationByLangID(list, *language.LangID));
    for (size_t k = 0; k < list.size(); ++k)
        if (EntryFileName(list[k]) == language.Text)
            return static_cast<int>(k);
    return -1;
}

int FindOrReport(const TConsole& console, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list)
{
    const int index = FindLanguage(list, language);
    if (index >= 0)
        return index;
    std::string message = "no language file matches " + std::string(option) + " " + language.Text;
    if (language.LangID && *language.LangID == 0)
        message += " (your language, " + LangIDText(GetUserDefaultLangID()) + ")";
    message += " in " + PathForDisplay(directory);
    if (list.empty()) {
        Report(console, "error", message + ", which holds no usable .lng file");
        return -1;
    }
    Report(console, "error", message + "; it has:");
    for (const TAvailableLocalization& entry : list)
        console.Err << "  " << ForStream(CatalogueDisplayText(entry), console.ErrIsTerminal) << '\n';
    return -1;
}

std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory)
{
    if (!DirectoryExists(directory)) {
        Report(console, "error", "no such directory: " + PathForDisplay(directory));
        return nullptr;
    }
    return GetAvailableLocalizations(directory);
}

std::optional<TChosenLanguages> ChooseLanguages(const TConsole& console, const TCliOptions& options,
                                                TLanguageChoice choice)
{
    TChosenLanguages chosen;
    chosen.List = Catalogue(console, options.Directory);
    if (!chosen.List)
        return std::nullopt;
    const TAvailableLocalizationList& list = *chosen.List;
    chosen.Reference = FindOrReport(console, options.Directory, "--ref", options.Reference, list);
    if (chosen.Reference < 0)
        return std::nullopt;
    switch (choice) {
    case TLanguageChoice::ReferenceOnly: break;
    case TLanguageChoice::Comparison:
        chosen.Comparison = FindOrReport(console, options.Directory, "--cmp", options.Comparison, list);
        if (chosen.Comparison < 0)
            return std::nullopt;
        break;
    case TLanguageChoice::Others:
        if (options.Languages.empty()) {
            for (size_t k = 0; k < list.size(); ++k)
                if (static_cast<int>(k) != chosen.Reference)
                    chosen.Others.push_back(k);
            break;
        }
        for (const TLanguageArgument& language : options.Languages) {
            const int index = FindOrReport(console, options.Directory, "--lang", language, list);
            if (index < 0)
                return std::nullopt;
            const auto position = static_cast<size_t>(index);
            if (std::find(chosen.Others.begin(), chosen.Others.end(), position) == chosen.Others.end())
                chosen.Others.push_back(position);
        }
        break;
    }
    return chosen;
}

}  // namespace quorvale::cli
