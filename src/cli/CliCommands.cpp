#include "CliCommands.h"

#include "CliText.h"
#include "CodePage.h"
#include "Platform.h"

#include <filesystem>
#include <system_error>

namespace quorvale::cli {

namespace {

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message)
{
    console.Err << kind << ": " << ForStream(message, console.ErrIsTerminal) << '\n';
}

// The directory as the catalogue scan will search it: with the path delimiter appended when it lacks one.
bool DirectoryExists(const std::string& directory)
{
    std::string normalised = directory;
    if (normalised.empty() || normalised.back() != kPathDelimiter)
        normalised += kPathDelimiter;
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(normalised), error);
}

// The position of the language that an option names; when none matches, -1 after saying so and listing
// what the directory has.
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

// Writes the output and tells whether it reached its stream.
bool Write(const TConsole& console, const std::string& text)
{
    console.Out << text;
    console.Out.flush();
    return static_cast<bool>(console.Out);
}

int Finish(const TConsole& console, const std::string& output, int status)
{
    if (!Write(console, output)) {
        Report(console, "error", "cannot write the output");
        return kExitTrouble;
    }
    return status;
}

std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory)
{
    if (!DirectoryExists(directory)) {
        Report(console, "error", "no such directory: " + PathForDisplay(directory));
        return nullptr;
    }
    return GetAvailableLocalizations(directory);
}

int RunList(const TCliOptions& options, const TConsole& console)
{
    const auto list = Catalogue(console, options.Directory);
    if (!list)
        return kExitTrouble;
    std::string output;
    for (const TAvailableLocalization& entry : *list)
        output += ForStream(CatalogueDisplayText(entry), console.OutIsTerminal) + '\n';
    return Finish(console, output, kExitNothingFound);
}

int RunCompare(const TCliOptions& options, const TConsole& console)
{
    const auto list = Catalogue(console, options.Directory);
    if (!list)
        return kExitTrouble;
    const int referenceIndex = FindOrReport(console, options.Directory, "--ref", options.Reference, *list);
    if (referenceIndex < 0)
        return kExitTrouble;
    const int comparisonIndex = FindOrReport(console, options.Directory, "--cmp", options.Comparison, *list);
    if (comparisonIndex < 0)
        return kExitTrouble;

    TCompareResult result;
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    result.Comparison = &(*list)[static_cast<size_t>(comparisonIndex)];
    TComparisonHooks hooks;
    hooks.Warning = [&](const std::string& message) {
        result.Warnings.push_back(message);
        Report(console, "warning", message);
    };
    try {
        CompareLanguages(*list, referenceIndex, comparisonIndex, result.Missing, result.Unnecessary, hooks);
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }

    const bool found = !result.Warnings.empty() || !ItemLines(result.Missing, kNoMissingItems).empty() ||
                       !ItemLines(result.Unnecessary, kNoUnnecessaryItems).empty();
    const std::string output = options.Format == TFormat::Json
                                   ? FormatCompareJson(result, options.Only)
                                   : FormatCompareText(result, options.Only, console.OutIsTerminal);
    return Finish(console, output, found ? kExitFound : kExitNothingFound);
}

int RunCheck(const TCliOptions& options, const TConsole& console)
{
    const auto list = Catalogue(console, options.Directory);
    if (!list)
        return kExitTrouble;
    const int referenceIndex = FindOrReport(console, options.Directory, "--ref", options.Reference, *list);
    if (referenceIndex < 0)
        return kExitTrouble;

    TCheckResult result;
    result.Reference = &(*list)[static_cast<size_t>(referenceIndex)];
    std::unique_ptr<TLocalization> reference;
    try {
        reference = LoadLocalization(result.Reference);
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }
    result.ReferenceTextEntries = CountTextEntries(*reference);
    const bool referenceEmpty = reference->Modules.empty();
    if (referenceEmpty) {
        result.Warnings.emplace_back(kReferenceEmptyWarning);
        Report(console, "warning", kReferenceEmptyWarning);
    }

    bool failed = false;
    bool found = referenceEmpty;
    for (size_t k = 0; k < list->size(); ++k) {
        if (static_cast<int>(k) == referenceIndex)
            continue;
        TCheckRow row;
        row.Entry = &(*list)[k];
        try {
            auto comparison = LoadLocalization(row.Entry);
            if (!referenceEmpty) {
                if (comparison->Modules.empty()) {
                    row.Warning = kComparisonEmptyWarning;
                } else {
                    TStringList missing, unnecessary;
                    CompareTrees(*reference, *comparison, missing, unnecessary);
                    row.Missing = missing.size();
                    row.Unnecessary = unnecessary.size();
                }
            }
        } catch (const std::exception& error) {
            row.Error = ErrorReportText(error.what());
        }
        if (!row.Error.empty()) {
            failed = true;
            Report(console, "error", CatalogueDisplayText(*row.Entry) + ": " + row.Error);
        } else if (!row.Warning.empty()) {
            found = true;
            Report(console, "warning", CatalogueDisplayText(*row.Entry) + ": " + row.Warning);
        } else if (row.Missing > 0 || row.Unnecessary > 0) {
            found = true;
        }
        result.Rows.push_back(std::move(row));
    }

    const std::string output = options.Format == TFormat::Json ? FormatCheckJson(result)
                                                               : FormatCheckText(result, console.OutIsTerminal);
    return Finish(console, output, failed ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

} // namespace

std::string EntryFileName(const TAvailableLocalization& entry)
{
#ifdef _WIN32
    const size_t cut = entry.FileName.find_last_of("\\/:");
#else
    const size_t cut = entry.FileName.find_last_of(kPathDelimiter);
#endif
    return cut == std::string::npos ? entry.FileName : entry.FileName.substr(cut + 1);
}

int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language)
{
    if (language.LangID)
        return IndexOfLocalization(list, FindLocalizationByLangID(list, *language.LangID));
    for (size_t k = 0; k < list.size(); ++k)
        if (EntryFileName(list[k]) == language.Text)
            return static_cast<int>(k);
    return -1;
}

size_t CountTextEntries(const TLocalization& tree)
{
    size_t count = 0;
    for (const TModule& module : tree.Modules)
        for (const TSubmodule& submodule : module.Submodules)
            for (const TProp& prop : submodule.Props)
                if (prop.PropType == 0)
                    ++count;
    return count;
}

int RunCli(std::span<const std::string> args, const TConsole& console)
{
    try {
        ActiveCodePage();
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }
    TCliOptions options;
    try {
        options = ParseArguments(args);
    } catch (const EUsage& error) {
        Report(console, "error", std::string(error.what()) + " (see quorvale-cli --help)");
        return kExitTrouble;
    }
    switch (options.Command) {
    case TCommand::Help:
        return Finish(console, HelpText(), kExitNothingFound);
    case TCommand::Version:
        return Finish(console, VersionText(), kExitNothingFound);
    case TCommand::List:
        return RunList(options, console);
    case TCommand::Compare:
        return RunCompare(options, console);
    case TCommand::Check:
        return RunCheck(options, console);
    }
    return kExitTrouble;
}

} // namespace quorvale::cli
