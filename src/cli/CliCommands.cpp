#include "cli/CliCommands.h"

#include "cli/CliIgnore.h"
#include "cli/CliText.h"
#include "core/CodePage.h"
#include "core/Lint.h"
#include "core/Parallel.h"
#include "core/Platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef QUORVALE_VERSION
#define QUORVALE_VERSION "unknown"
#endif

namespace quorvale::cli {

// A message on standard error: "error: ..." or "warning: ...".
void Report(const TConsole& console, std::string_view kind, std::string_view message)
{
    console.Err << kind << ": " << ForStream(message, console.ErrIsTerminal) << '\n';
}

namespace {

// The directory as the catalogue scan will search it: with the path delimiter appended when it lacks one.
bool DirectoryExists(const std::string& directory)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(NormalizeDirectory(directory)), error);
}

}  // namespace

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

namespace {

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
        Report(console, "error", LocatedErrorText(error));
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
        Report(console, "error", LocatedErrorText(error));
        return kExitTrouble;
    }
    result.ReferenceTextEntries = CountTextEntries(*reference);
    const bool referenceEmpty = reference->Modules.empty();
    if (referenceEmpty) {
        result.Warnings.emplace_back(kReferenceEmptyWarning);
        Report(console, "warning", kReferenceEmptyWarning);
    }

    // Every other language is loaded and compared on its own, all processors at it; the rows and their
    // messages then follow in catalogue order.
    std::vector<size_t> others;
    for (size_t k = 0; k < list->size(); ++k)
        if (static_cast<int>(k) != referenceIndex)
            others.push_back(k);
    result.Rows.resize(others.size());
    const auto failures = RunInParallel(others.size(), [&](size_t i) {
        TCheckRow& row = result.Rows[i];
        row.Entry = &(*list)[others[i]];
        auto comparison = LoadLocalization(row.Entry);
        if (referenceEmpty)
            return;
        if (comparison->Modules.empty()) {
            row.Warning = kComparisonEmptyWarning;
        } else {
            TStringList missing, unnecessary;
            CompareTrees(*reference, *comparison, missing, unnecessary);
            row.Missing = missing.size();
            row.Unnecessary = unnecessary.size();
        }
    });

    bool failed = false;
    bool found = referenceEmpty;
    for (size_t i = 0; i < result.Rows.size(); ++i) {
        TCheckRow& row = result.Rows[i];
        std::string located;  // the error as standard error says it
        if (failures[i]) {
            try {
                std::rethrow_exception(failures[i]);
            } catch (const std::exception& error) {
                row.Error = ErrorReportText(error.what());
                located = LocatedErrorText(error, row.Entry->FileName);
            }
        }
        if (!row.Error.empty()) {
            failed = true;
            Report(console, "error", located);
        } else if (!row.Warning.empty()) {
            found = true;
            Report(console, "warning", CatalogueDisplayText(*row.Entry) + ": " + row.Warning);
        } else if (row.Missing > 0 || row.Unnecessary > 0) {
            found = true;
        }
    }

    const std::string output =
        options.Format == TFormat::Json ? FormatCheckJson(result) : FormatCheckText(result, console.OutIsTerminal);
    return Finish(console, output, failed ? kExitTrouble : found ? kExitFound : kExitNothingFound);
}

// Reads a whole file into `text`; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Whether writing the baseline to `path` could touch a localization file: a name ending in .lng, or any
// file of the catalogue. The baseline is written nowhere but to a file of its own.
bool IsLocalizationFile(const std::string& path, const TAvailableLocalizationList& list)
{
    std::string lower = path;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower.ends_with(".lng"))
        return true;
    std::error_code error;
    for (const TAvailableLocalization& entry : list)
        if (std::filesystem::equivalent(std::filesystem::path(path), std::filesystem::path(entry.FileName), error))
            return true;
    return false;
}

// The rules of the ignore file that `path` names; none on trouble, after saying why.
std::optional<std::vector<TIgnoreRule>> ReadIgnoreRules(const TConsole& console, const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        Report(console, "error", "cannot read the ignore file " + PathForDisplay(path));
        return std::nullopt;
    }
    try {
        return ParseIgnoreRules(text, PathForDisplay(path));
    } catch (const EIgnoreFile& error) {
        Report(console, "error", error.what());
        return std::nullopt;
    }
}

// The findings as printed, without those that a rule matches, and with a finding for each rule that
// matched none; `baseline` receives the ignore line of every finding.
std::vector<TLintRecord> LintRecords(const TAvailableLocalizationList& list, const std::vector<TLintFinding>& findings,
                                     std::vector<TIgnoreRule>& rules, const std::string& ignoreFile,
                                     std::vector<std::string>& baseline)
{
    std::vector<TLintRecord> records;
    for (const TLintFinding& found : findings) {
        const TFinding& finding = found.Finding;
        const TAvailableLocalization& language = list[found.Language];
        TLintRecord record;
        record.File = PathForDisplay(list[found.File].FileName);
        record.Line = finding.Line;
        if (finding.HasKey)
            record.Key = FindingKeyText(finding);
        record.Check = CheckInfo(finding.Check).Name;
        record.Severity = finding.Severity;
        record.Message = finding.Message;
        record.Language = language.LangID;
        const std::string languageFile = EntryFileName(language);
        const TIgnoreSubject subject{record.Check, record.Language, languageFile, record.Key};
        baseline.push_back(IgnoreLine(subject));
        bool ignored = false;
        for (TIgnoreRule& rule : rules) {
            if (RuleMatches(rule, subject)) {
                rule.Used = true;
                ignored = true;
            }
        }
        if (!ignored)
            records.push_back(std::move(record));
    }
    for (const TIgnoreRule& rule : rules) {
        if (rule.Used)
            continue;
        TLintRecord record;
        record.File = PathForDisplay(ignoreFile);
        record.Line = rule.Line;
        record.Check = kUnusedIgnore;
        record.Severity = TSeverity::Info;
        record.Message = "no finding matches " + rule.Check + " " + rule.Lang + " " + rule.Key;
        records.push_back(std::move(record));
    }
    SortLintRecords(records);
    return records;
}

// Writes the ignore lines, each once and sorted, to `path` and nowhere else; false when that fails.
bool WriteBaseline(const std::string& path, std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string text = "# quorvale-cli lint: findings to ignore, one per line: CHECK LANG KEY\n";
    for (const std::string& line : lines)
        text += line + '\n';
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string FormatLint(const std::vector<TLintRecord>& records, TFormat format, bool terminal)
{
    switch (format) {
    case TFormat::Text: return FormatLintText(records, terminal);
    case TFormat::Json: return FormatLintJson(records);
    case TFormat::Sarif: return FormatLintSarif(records, QUORVALE_VERSION);
    case TFormat::Github: return FormatLintGithub(records, terminal);
    }
    return {};
}

int RunLint(const TCliOptions& options, const TConsole& console)
{
    const auto list = Catalogue(console, options.Directory);
    if (!list)
        return kExitTrouble;
    const int referenceIndex = FindOrReport(console, options.Directory, "--ref", options.Reference, *list);
    if (referenceIndex < 0)
        return kExitTrouble;
    std::vector<size_t> comparisons;
    if (options.Languages.empty()) {
        for (size_t k = 0; k < list->size(); ++k)
            if (static_cast<int>(k) != referenceIndex)
                comparisons.push_back(k);
    } else {
        for (const TLanguageArgument& language : options.Languages) {
            const int index = FindOrReport(console, options.Directory, "--lang", language, *list);
            if (index < 0)
                return kExitTrouble;
            if (std::find(comparisons.begin(), comparisons.end(), static_cast<size_t>(index)) == comparisons.end())
                comparisons.push_back(static_cast<size_t>(index));
        }
    }
    std::vector<TIgnoreRule> rules;
    if (!options.IgnoreFile.empty()) {
        auto read = ReadIgnoreRules(console, options.IgnoreFile);
        if (!read)
            return kExitTrouble;
        rules = std::move(*read);
    }
    if (!options.WriteIgnoreFile.empty() && IsLocalizationFile(options.WriteIgnoreFile, *list)) {
        Report(console, "error",
               "--write-ignore does not write a localization file: " + PathForDisplay(options.WriteIgnoreFile));
        return kExitTrouble;
    }

    TLintOptions lintOptions;
    lintOptions.Checks = options.Checks;
    std::vector<TLintFinding> findings;
    try {
        findings = LintCatalogue(*list, static_cast<size_t>(referenceIndex), comparisons, lintOptions);
    } catch (const std::exception& error) {
        Report(console, "error", ErrorReportText(error.what()));
        return kExitTrouble;
    }
    std::vector<std::string> baseline;
    const std::vector<TLintRecord> records = LintRecords(*list, findings, rules, options.IgnoreFile, baseline);
    if (!options.WriteIgnoreFile.empty() && !WriteBaseline(options.WriteIgnoreFile, std::move(baseline))) {
        Report(console, "error", "cannot write the ignore file " + PathForDisplay(options.WriteIgnoreFile));
        return kExitTrouble;
    }

    bool failed = false;
    if (options.FailOn)
        for (const TLintRecord& record : records)
            failed |= record.Severity >= *options.FailOn;
    const std::string output = FormatLint(records, options.Format, console.OutIsTerminal);
    const int status = Finish(console, output, failed ? kExitFound : kExitNothingFound);
    if (options.Format == TFormat::Text && status != kExitTrouble)
        console.Err << FormatLintSummary(SummarizeLint(records)) << '\n';
    return status;
}

}  // namespace

std::string LocatedErrorText(const std::exception& error, const std::string& fileName)
{
    const std::string message = ErrorReportText(error.what());
    const auto* located = dynamic_cast<const EFileError*>(&error);
    const std::string& file = located != nullptr && !located->FileName.empty() ? located->FileName : fileName;
    if (file.empty())
        return message;
    std::string place = PathForDisplay(file);
    if (located != nullptr && located->Line != 0)
        place += ':' + std::to_string(located->Line);
    return place + ": " + message;
}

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
    case TCommand::Help: return Finish(console, HelpText(), kExitNothingFound);
    case TCommand::Version: return Finish(console, VersionText(), kExitNothingFound);
    case TCommand::List: return RunList(options, console);
    case TCommand::Compare: return RunCompare(options, console);
    case TCommand::Check: return RunCheck(options, console);
    case TCommand::Lint: return RunLint(options, console);
    case TCommand::Export: return RunExport(options, console);
    case TCommand::Import: return RunImport(options, console);
    }
    return kExitTrouble;
}

}  // namespace quorvale::cli
