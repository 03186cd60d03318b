#include "cli/CliFormatSarif.h"

#include "cli/CliJson.h"
#include "cli/CliSarifSupport.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <map>

namespace quorvale::cli {

namespace {

std::string_view SarifLevel(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Info: return "note";
    }
    return "error";
}

// The base of relative paths in a SARIF log: the working directory, as code-scanning services name it.
constexpr char kSourceRoot[] = "%SRCROOT%";

// The fingerprint of each record: its language, key and check, so that a finding keeps its identity when
// lines move. Records that share those (two findings on one key, unused ignore lines) add a hash of their
// message, and an exact repeat its place among its twins, so that no two results share one.
std::vector<std::string> Fingerprints(const std::vector<TLintRecord>& records)
{
    std::vector<std::string> prints;
    std::map<std::string, size_t> uses;
    for (const TLintRecord& record : records) {
        prints.push_back((record.Language ? LangIDText(*record.Language) : std::string("-")) + "/" +
                         record.Key.value_or("-") + "/" + record.Check);
        ++uses[prints.back()];
    }
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        if (uses[prints[i]] > 1)
            prints[i] += "/" + TextHash(records[i].Message);
        if (const size_t n = ++seen[prints[i]]; n > 1)
            prints[i] += "/" + std::to_string(n);
    }
    return prints;
}

}  // namespace

std::string FormatLintSarif(const std::vector<TLintRecord>& records, const TSarifTool& tool,
                            const TRunMessages& messages)
{
    // The rules: every check, then the ignore file's own; a result names its rule by id and position.
    std::vector<std::string> ruleIds;
    TJsonWriter json;
    json.BeginObject()
        .Member("$schema", "https://json.schemastore.org/sarif-2.1.0.json")
        .Member("version", "2.1.0")
        .Key("runs")
        .BeginArray()
        .BeginObject()
        .Key("tool")
        .BeginObject()
        .Key("driver")
        .BeginObject()
        .Member("name", "quorvale-cli")
        .Member("version", tool.Version);
    if (!tool.InformationUri.empty())
        json.Member("informationUri", tool.InformationUri);
    json.Key("rules").BeginArray();
    auto rule = [&](std::string_view id, std::string_view name, std::string_view summary, std::string_view description,
                    TSeverity severity) {
        ruleIds.emplace_back(id);
        json.BeginObject()
            .Member("id", id)
            .Member("name", name)
            .Key("shortDescription")
            .BeginObject()
            .Member("text", summary)
            .EndObject()
            .Key("fullDescription")
            .BeginObject()
            .Member("text", description)
            .EndObject()
            .Key("help")
            .BeginObject()
            .Member("text", description)
            .EndObject();
        if (!tool.InformationUri.empty())
            json.Member("helpUri", tool.InformationUri);
        json.Key("defaultConfiguration").BeginObject().Member("level", SarifLevel(severity)).EndObject().EndObject();
    };
    for (const TCheckInfo& info : CheckTable())
        rule(info.Name, info.RuleName, info.Summary, CheckDescription(info), info.Severity);
    rule(kUnusedIgnore, kUnusedIgnoreRuleName, kUnusedIgnoreSummary, kUnusedIgnoreDescription, TSeverity::Info);
    json.EndArray().EndObject().EndObject();
    if (!tool.WorkingDirectory.empty()) {
        std::string base = FileUri(tool.WorkingDirectory);
        if (!base.ends_with('/'))
            base += '/';
        json.Key("originalUriBaseIds")
            .BeginObject()
            .Key(kSourceRoot)
            .BeginObject()
            .Member("uri", base)
            .EndObject()
            .EndObject();
    }
    // The file of a result or a notification, under %SRCROOT% where it lies in the working directory.
    auto location = [&](const std::string& file, uint32_t line) {
        json.Key("locations")
            .BeginArray()
            .BeginObject()
            .Key("physicalLocation")
            .BeginObject()
            .Key("artifactLocation")
            .BeginObject();
        if (const auto relative = RelativePath(file, tool.WorkingDirectory))
            json.Member("uri", FileUri(*relative)).Member("uriBaseId", kSourceRoot);
        else
            json.Member("uri", FileUri(file));
        json.EndObject();
        // A finding about a whole file (one that cannot be read or has no usable header) points at its first
        // line, where a viewer opens the file and code scanning shows it; the message says what is wrong.
        json.Key("region").BeginObject().Member("startLine", int64_t{line > 0 ? line : 1}).EndObject();
        json.EndObject().EndObject().EndArray();
    };
    json.Key("results").BeginArray();
    const std::vector<std::string> fingerprints = Fingerprints(records);
    for (size_t i = 0; i < records.size(); ++i) {
        const TLintRecord& record = records[i];
        const auto known = std::find(ruleIds.begin(), ruleIds.end(), record.Check);
        json.BeginObject().Member("ruleId", record.Check);
        if (known != ruleIds.end())
            json.Member("ruleIndex", static_cast<int64_t>(known - ruleIds.begin()));
        json.Member("level", SarifLevel(record.Severity))
            .Key("message")
            .BeginObject()
            .Member("text", KeyedMessage(record))
            .EndObject();
        location(record.File, record.Line);
        json.Key("partialFingerprints").BeginObject().Member("quorvaleFinding/v1", fingerprints[i]).EndObject();
        json.EndObject();
    }
    json.EndArray();
    // The run's own errors and warnings (a language taken by a fallback, a source of outdated items that
    // cannot be read), each by its code.
    json.Key("invocations").BeginArray().BeginObject().Key("executionSuccessful").Bool(messages.Errors.empty());
    if (!messages.Errors.empty() || !messages.Warnings.empty()) {
        json.Key("toolExecutionNotifications").BeginArray();
        for (const auto& [level, list] : {std::pair{"error", &messages.Errors}, {"warning", &messages.Warnings}}) {
            for (const TRunMessage& message : *list) {
                json.BeginObject()
                    .Member("level", level)
                    .Key("message")
                    .BeginObject()
                    .Member("text", message.Message)
                    .EndObject()
                    .Key("descriptor")
                    .BeginObject()
                    .Member("id", message.Code)
                    .EndObject();
                if (!message.File.empty())
                    location(message.File, message.Line);
                json.EndObject();
            }
        }
        json.EndArray();
    }
    json.EndObject().EndArray();
    json.EndObject().EndArray().EndObject();
    return json.Text() + '\n';
}

}  // namespace quorvale::cli
