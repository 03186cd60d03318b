// quorvale-cli lint: the checks over DIR, less what the ignore file drops, in the chosen format.
#include "cli/CliFormatGithub.h"
#include "cli/CliFormatJson.h"
#include "cli/CliFormatSarif.h"
#include "cli/CliFormatText.h"
#include "cli/CliIgnore.h"
#include "cli/CliIgnoreWriter.h"
#include "cli/CliOutdated.h"
#include "cli/CliOverwriteGuard.h"
#include "cli/CliRun.h"
#include "cli/CliSarifSupport.h"
#include "core/checks/Lint.h"
#include "core/platform/Platform.h"

#include "QuorvaleVersion.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace quorvale::cli {

namespace {

void ApplyLanguage(const std::string& value, TCliOptions& options)
{
    options.Languages.push_back(ParseLanguageArgument("--lang", value));
}

void ApplyChecks(const std::string& value, TCliOptions& options) { options.Checks = ParseCheckList(value); }

void ApplyLintFormat(const std::string& value, TCliOptions& options)
{
    if (value == "text")
        options.Format = TFormat::Text;
    else if (value == "json")
        options.Format = TFormat::Json;
    else if (value == "sarif")
        options.Format = TFormat::Sarif;
    else if (value == "github")
        options.Format = TFormat::Github;
    else
        throw EUsage("--format takes text, json, sarif or github, not '" + value + "'");
}

void ApplyFailOn(const std::string& value, TCliOptions& options)
{
    for (const TSeverity severity : {TSeverity::Error, TSeverity::Warning, TSeverity::Info}) {
        if (value == SeverityName(severity)) {
            options.FailOn = severity;
            return;
        }
    }
    if (value != "never")
        throw EUsage("--fail-on takes error, warning, info or never, not '" + value + "'");
    options.FailOn = std::nullopt;
}

// A file name that may not be empty.
std::string FileName(std::string_view option, const std::string& value)
{
    if (value.empty())
        throw EUsage(std::string(option) + " needs a file name");
    return value;
}

void ApplyIgnore(const std::string& value, TCliOptions& options) { options.IgnoreFile = FileName("--ignore", value); }

void ApplyWriteIgnore(const std::string& value, TCliOptions& options)
{
    options.WriteIgnoreFile = FileName("--write-ignore", value);
}

constexpr TOptionSpec kLintOptions[] = {
    kReferenceOption,
    {"--lang", TOptionSpec::TKind::Repeatable, &ApplyLanguage},
    {"--checks", TOptionSpec::TKind::Value, &ApplyChecks},
    {"--format", TOptionSpec::TKind::Value, &ApplyLintFormat},
    {"--fail-on", TOptionSpec::TKind::Value, &ApplyFailOn},
    {"--ignore", TOptionSpec::TKind::Value, &ApplyIgnore},
    {"--write-ignore", TOptionSpec::TKind::Value, &ApplyWriteIgnore},
    kSinceOption,
};

// Drops `record` where a rule matches it (marking the rule used), else keeps it; `ignoreLines` receives its
// ignore line either way. `subject` may view the record's texts: the record moves only at the end.
void Keep(TLintRecord&& record, const TIgnoreSubject& subject, std::vector<TIgnoreRule>& rules,
          std::vector<TLintRecord>& records, std::vector<std::string>& ignoreLines)
{
    ignoreLines.push_back(IgnoreLine(subject));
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

// The findings as printed, without those that a rule matches, and with a finding for each rule that
// matched none; `ignoreLines` receives the ignore line of every finding. Each file of `uncatalogued` is a
// format finding of no language.
std::vector<TLintRecord> LintRecords(const TAvailableLocalizationList& list, const std::vector<TLintFinding>& findings,
                                     const std::vector<std::string>& uncatalogued, std::vector<TIgnoreRule>& rules,
                                     const std::string& ignoreFile, std::vector<std::string>& ignoreLines)
{
    std::vector<TLintRecord> records;
    for (const std::string& path : uncatalogued) {
        TLintRecord record;
        record.File = PathForDisplay(path);
        record.Check = CheckInfo(TCheck::Format).Name;
        record.Severity = CheckInfo(TCheck::Format).Severity;
        record.Message = kNotCataloguedText;
        const std::string fileName = ExtractFileName(path);
        const TIgnoreSubject subject{record.Check, std::nullopt, fileName, std::nullopt};
        Keep(std::move(record), subject, rules, records, ignoreLines);
    }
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
        Keep(std::move(record), subject, rules, records, ignoreLines);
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

// The program as a SARIF log names it, and the working directory that relative paths start from.
TSarifTool SarifTool()
{
    TSarifTool tool;
    tool.Version = QUORVALE_VERSION;
    // A web address where the build names one; else the README installed beside the program, which a
    // person reading the log on this machine can open (in the Windows zip, the one beside the .exe).
    tool.InformationUri = std::string_view(QUORVALE_INFORMATION_URI).empty()
                              ? InstalledReadmeUri(ProgramFile(), QUORVALE_DOCS_FROM_PROGRAMS)
                              : std::string(QUORVALE_INFORMATION_URI);
    // Without a working directory that can be named, the log does not resolve %SRCROOT%.
    try {
        std::error_code error;
        const std::filesystem::path working = std::filesystem::current_path(error);
        if (!error)
            tool.WorkingDirectory = PathForDisplay(working.string());
    } catch (const std::exception&) {
        tool.WorkingDirectory.clear();
    }
    return tool;
}

std::string FormatLint(const std::vector<TLintRecord>& records, const TRunMessages& messages, TFormat format,
                       bool terminal)
{
    switch (format) {
    case TFormat::Text: return FormatLintText(records, terminal);
    case TFormat::Json: return FormatLintJson(records, messages);
    case TFormat::Sarif: return FormatLintSarif(records, SarifTool(), messages);
    case TFormat::Github: return FormatLintGithub(records, messages, terminal);
    }
    return {};
}

}  // namespace

constexpr TCommandSpec kLintCommand{"lint", TCommand::Lint, kLintOptions};

int RunLint(const TCliOptions& options, const TConsole& console)
{
    TReporter reporter(console);
    auto trouble = [&] { return FinishTrouble(reporter, options.Format, "lint"); };
    const auto chosen = ChooseLanguages(reporter, options, TLanguageChoice::Others);
    if (!chosen)
        return trouble();
    const auto& list = chosen->List;
    const int referenceIndex = chosen->Reference;
    const std::vector<size_t>& comparisons = chosen->Others;
    std::vector<TIgnoreRule> rules;
    if (!options.IgnoreFile.empty()) {
        try {
            rules = ReadIgnoreFile(options.IgnoreFile);
        } catch (const EIgnoreFile& error) {
            // A line is named with the file; the file that cannot be read, in the message.
            reporter.Fail({kIgnoreFile, error.Message, error.Line != 0 ? error.FileName : std::string(), error.Line});
            return trouble();
        }
    }
    if (!options.WriteIgnoreFile.empty() && IsLocalizationFile(options.WriteIgnoreFile, *list)) {
        reporter.Fail({kWriteFailed, "--write-ignore does not write a localization file",
                       PathForDisplay(options.WriteIgnoreFile)});
        return trouble();
    }

    TLintOptions lintOptions;
    lintOptions.Checks = options.Checks;
    std::vector<TLintFinding> findings;
    try {
        findings = LintCatalogue(*list, static_cast<size_t>(referenceIndex), comparisons, lintOptions);
    } catch (const std::exception& error) {
        reporter.Fail(LoadFailure(error));
        return trouble();
    }
    // Checking the whole directory, the files that its catalogue leaves out are format findings.
    std::vector<std::string> uncatalogued;
    if (options.Languages.empty() && lintOptions.Checks.Has(TCheck::Format))
        uncatalogued = FindUncataloguedFiles(options.Directory, *list);

    // The outdated check, where history is there or --since names a source: the reference's history read
    // once for every language. A language that failed to load is a format finding already; a source that
    // cannot be read is a finding too.
    if (const TOutdatedSource since = SinceSource(options, true);
        options.Checks.Has(TCheck::Outdated) && since.Kind != TOutdatedSource::TKind::None) {
        std::vector<const TAvailableLocalization*> languages;
        for (const size_t comparison : comparisons)
            languages.push_back(&(*list)[comparison]);
        const size_t reference = static_cast<size_t>(referenceIndex);
        const std::vector<TOutdatedLookup> lookups = LookUpOutdated((*list)[reference], languages, since);
        for (size_t i = 0; i < lookups.size(); ++i)
            if (lookups[i].Report) {
                auto more = OutdatedFindings(*lookups[i].Report, comparisons[i]);
                findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                                std::make_move_iterator(more.end()));
            }
        auto unreadable = UnreadableSourceFindings(lookups, comparisons, reference);
        findings.insert(findings.end(), std::make_move_iterator(unreadable.begin()),
                        std::make_move_iterator(unreadable.end()));
        ReportSourceErrors(reporter, lookups);
        ReportOutdatedNotes(reporter, options, lookups);
    }

    std::vector<std::string> ignoreLines;
    const std::vector<TLintRecord> records =
        LintRecords(*list, findings, uncatalogued, rules, options.IgnoreFile, ignoreLines);
    if (!options.WriteIgnoreFile.empty() && !WriteIgnoreFile(options.WriteIgnoreFile, std::move(ignoreLines)))
        reporter.Fail({kWriteFailed, "cannot write the ignore file", PathForDisplay(options.WriteIgnoreFile)});

    bool failed = false;
    if (options.FailOn)
        for (const TLintRecord& record : records)
            failed |= record.Severity >= *options.FailOn;
    const std::string output = FormatLint(records, reporter.Messages(), options.Format, console.OutIsTerminal);
    const int status = Finish(console, output,
                              reporter.Failed() ? kExitTrouble
                              : failed          ? kExitFound
                                                : kExitNothingFound);
    if (options.Format == TFormat::Text && status != kExitTrouble)
        console.Err << FormatLintSummary(SummarizeLint(records)) << '\n';
    return status;
}

}  // namespace quorvale::cli
