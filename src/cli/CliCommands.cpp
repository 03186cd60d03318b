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

std::string EntryJson(const TAvailableLocalization& entry)
{
    return "{\"langName\":" + JsonString(ActiveCodePage().ToUtf8(entry.LangName)) +
           ",\"langId\":" + std::to_string(entry.LangID) + ",\"fileName\":" + JsonString(PathForDisplay(entry.FileName));
}

std::string JsonArray(const std::vector<std::string>& utf8Texts)
{
    std::string out = "[";
    for (size_t k = 0; k < utf8Texts.size(); ++k) {
        if (k > 0)
            out += ',';
        out += JsonString(utf8Texts[k]);
    }
    return out + "]";
}

std::vector<std::string> ToUtf8(const TStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(ActiveCodePage().ToUtf8(line));
    return out;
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
    hooks.Warning = [&](const std::string& message) { Report(console, "warning", message); };
    try {
        TComparisonResult compared = *CompareLanguages(*list, referenceIndex, comparisonIndex, hooks);
        result.Missing = std::move(compared.Missing);
        result.Unnecessary = std::move(compared.Unnecessary);
        result.Warnings = std::move(compared.Warnings);
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }

    const bool found = !result.Warnings.empty() || !result.Missing.empty() || !result.Unnecessary.empty();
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

std::string FormatCompareText(const TCompareResult& result, TOnly only, bool terminal)
{
    std::string out;
    auto addLines = [&](const TStringList& lines) {
        for (const std::string& line : lines)
            out += ForStream(ActiveCodePage().ToUtf8(line), terminal) + '\n';
    };
    // Both pages are shown as the window shows them, with the placeholder line of a page left empty.
    auto addPage = [&](const TStringList& lines, const char* placeholder) {
        if (lines.empty())
            out += std::string(placeholder) + '\n';
        addLines(lines);
    };
    switch (only) {
    case TOnly::Missing:
        addLines(result.Missing);
        break;
    case TOnly::Unnecessary:
        addLines(result.Unnecessary);
        break;
    case TOnly::Both:
        out += "Missing Items\n";
        addPage(result.Missing, kNoMissingItems);
        out += "\nUnnecessary Items\n";
        addPage(result.Unnecessary, kNoUnnecessaryItems);
        break;
    }
    return out;
}

std::string FormatCompareJson(const TCompareResult& result, TOnly only)
{
    std::string out = "{\"reference\":";
    out += result.Reference ? EntryJson(*result.Reference) + "}" : "null";
    out += ",\"comparison\":";
    out += result.Comparison ? EntryJson(*result.Comparison) + "}" : "null";
    if (only != TOnly::Unnecessary)
        out += ",\"missing\":" + JsonArray(ToUtf8(result.Missing));
    if (only != TOnly::Missing)
        out += ",\"unnecessary\":" + JsonArray(ToUtf8(result.Unnecessary));
    out += ",\"warnings\":" + JsonArray(result.Warnings) + "}\n";
    return out;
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

namespace {

long RowShare(const TCheckResult& result, const TCheckRow& row)
{
    const size_t present = row.Missing < result.ReferenceTextEntries ? result.ReferenceTextEntries - row.Missing : 0;
    return SharePerMille(present, result.ReferenceTextEntries);
}

} // namespace

std::string FormatCheckText(const TCheckResult& result, bool terminal)
{
    static constexpr std::string_view kFile = "File", kMissing = "Missing", kUnnecessary = "Unnecessary",
                                      kShare = "Share";
    std::string out;
    if (result.Reference) {
        out += "Reference: " + ForStream(CatalogueDisplayText(*result.Reference), terminal) + ", " +
               std::to_string(result.ReferenceTextEntries) + " text entries\n\n";
    }
    std::vector<std::string> names;
    size_t nameWidth = kFile.size();
    for (const TCheckRow& row : result.Rows) {
        names.push_back(ForStream(CatalogueDisplayText(*row.Entry), terminal));
        nameWidth = std::max(nameWidth, TextWidth(names.back()));
    }
    const size_t shareWidth = std::string_view("100.0%").size();
    out += PadRight(kFile, nameWidth) + "  " + std::string(kMissing) + "  " + std::string(kUnnecessary) + "  " +
           PadLeft(kShare, shareWidth) + "\n";
    for (size_t k = 0; k < result.Rows.size(); ++k) {
        const TCheckRow& row = result.Rows[k];
        out += PadRight(names[k], nameWidth) + "  ";
        if (!row.Error.empty()) {
            out += "error: " + ForStream(row.Error, terminal);
        } else if (!row.Warning.empty()) {
            out += "warning: " + ForStream(row.Warning, terminal);
        } else {
            out += PadLeft(std::to_string(row.Missing), kMissing.size()) + "  " +
                   PadLeft(std::to_string(row.Unnecessary), kUnnecessary.size()) + "  " +
                   PadLeft(FormatShare(RowShare(result, row)), shareWidth);
        }
        out += '\n';
    }
    return out;
}

std::string FormatCheckJson(const TCheckResult& result)
{
    auto orNull = [](const std::string& text) { return text.empty() ? std::string("null") : JsonString(text); };
    std::string out = "{\"reference\":";
    out += result.Reference ? EntryJson(*result.Reference) +
                                  ",\"textEntries\":" + std::to_string(result.ReferenceTextEntries) + "}"
                            : "null";
    out += ",\"files\":[";
    for (size_t k = 0; k < result.Rows.size(); ++k) {
        const TCheckRow& row = result.Rows[k];
        if (k > 0)
            out += ',';
        out += EntryJson(*row.Entry);
        if (row.Error.empty() && row.Warning.empty()) {
            out += ",\"missing\":" + std::to_string(row.Missing) + ",\"unnecessary\":" + std::to_string(row.Unnecessary);
            const long share = RowShare(result, row);
            out += ",\"sharePercent\":" + (share < 0 ? std::string("null")
                                                     : std::to_string(share / 10) + "." + std::to_string(share % 10));
        } else {
            out += ",\"missing\":null,\"unnecessary\":null,\"sharePercent\":null";
        }
        out += ",\"error\":" + orNull(row.Error) + ",\"warning\":" + orNull(row.Warning) + "}";
    }
    out += "],\"warnings\":" + JsonArray(result.Warnings) + "}\n";
    return out;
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
