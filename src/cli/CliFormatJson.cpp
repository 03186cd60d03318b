#include "cli/CliFormatJson.h"

#include "cli/CliJson.h"
#include "cli/CliOutdated.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

namespace quorvale::cli {

namespace {

// The members that describe a catalogue entry, written into the object that is open.
void EntryMembers(TJsonWriter& json, const TAvailableLocalization& entry)
{
    json.Member("file", PathForDisplay(entry.FileName))
        .Member("language", LangIDText(entry.LangID))
        .Member("languageName", ActiveCodePage().ToUtf8(entry.LangName));
}

std::vector<std::string> ToUtf8(const TStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(ActiveCodePage().ToUtf8(line));
    return out;
}

}  // namespace

std::string FormatCompareJson(const TCompareResult& result, TOnly only)
{
    TJsonWriter json;
    json.BeginObject().Member("formatVersion", kJsonFormatVersion);
    for (const auto& [name, entry] : {std::pair{"reference", result.Reference}, {"comparison", result.Comparison}}) {
        json.Key(name);
        if (entry) {
            json.BeginObject();
            EntryMembers(json, *entry);
            json.EndObject();
        } else {
            json.Null();
        }
    }
    if (only != TOnly::Unnecessary)
        json.Key("missing").Strings(ToUtf8(result.Missing));
    if (only != TOnly::Missing)
        json.Key("unnecessary").Strings(ToUtf8(result.Unnecessary));
    if (only == TOnly::Both && result.Outdated)
        WriteOutdatedJson(json, *result.Outdated);
    json.Key("warnings").Strings(result.Warnings);
    json.EndObject();
    return json.Text() + '\n';
}

std::string FormatCheckJson(const TCheckResult& result)
{
    auto stringOrNull = [](TJsonWriter& json, const std::string& text) {
        if (text.empty())
            json.Null();
        else
            json.String(text);
    };
    TJsonWriter json;
    json.BeginObject().Member("formatVersion", kJsonFormatVersion).Key("reference");
    if (result.Reference) {
        json.BeginObject();
        EntryMembers(json, *result.Reference);
        json.Member("textEntries", static_cast<int64_t>(result.ReferenceTextEntries)).EndObject();
    } else {
        json.Null();
    }
    json.Key("files").BeginArray();
    for (const TCheckRow& row : result.Rows) {
        json.BeginObject();
        EntryMembers(json, *row.Entry);
        if (row.Error.empty() && row.Warning.empty()) {
            json.Member("missing", static_cast<int64_t>(row.Missing))
                .Member("unnecessary", static_cast<int64_t>(row.Unnecessary))
                .Key("sharePercent");
            const long share = CheckRowShare(result, row);
            if (share < 0)
                json.Null();
            else
                json.NumberText(std::to_string(share / 10) + "." + std::to_string(share % 10));
        } else {
            json.Key("missing").Null().Key("unnecessary").Null().Key("sharePercent").Null();
        }
        if (result.HasOutdated) {
            json.Key("outdated");
            if (row.Outdated)
                json.Number(static_cast<int64_t>(*row.Outdated));
            else
                json.Null();
        }
        json.Key("error");
        stringOrNull(json, row.Error);
        json.Key("warning");
        stringOrNull(json, row.Warning);
        json.EndObject();
    }
    json.EndArray().Key("warnings").Strings(result.Warnings).EndObject();
    return json.Text() + '\n';
}

std::string FormatLintJson(const std::vector<TLintRecord>& records)
{
    TJsonWriter json;
    json.BeginObject().Member("formatVersion", kJsonFormatVersion).Key("findings").BeginArray();
    for (const TLintRecord& record : records) {
        json.BeginObject().Member("file", record.File).Key("line");
        if (record.Line > 0)
            json.Number(record.Line);
        else
            json.Null();
        json.Key("key");
        if (record.Key)
            json.String(*record.Key);
        else
            json.Null();
        json.Member("check", record.Check)
            .Member("severity", SeverityName(record.Severity))
            .Member("message", record.Message)
            .Key("language");
        if (record.Language)
            json.String(LangIDText(*record.Language));
        else
            json.Null();
        json.EndObject();
    }
    const TLintSummary summary = SummarizeLint(records);
    json.EndArray()
        .Key("summary")
        .BeginObject()
        .Member("error", static_cast<int64_t>(summary.Errors))
        .Member("warning", static_cast<int64_t>(summary.Warnings))
        .Member("info", static_cast<int64_t>(summary.Infos))
        .EndObject()
        .EndObject();
    return json.Text() + '\n';
}

}  // namespace quorvale::cli
