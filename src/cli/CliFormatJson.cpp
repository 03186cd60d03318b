/*
 * Builds the JSON output of each command with a TJsonWriter, strictly in the order in which the
 * members appear. A formatter opens the root object with Head, writes what its command found, and
 * ends with Tail, which adds the run's messages and closes that object. Head and Tail therefore
 * belong together, and no member can follow Tail. EntryMembers needs an object that its caller has
 * opened, while Items and LineOrNull supply the value for a key that the caller has just written.
 */
#include "cli/CliFormatJson.h"

#include "cli/CliJson.h"
#include "cli/CliOutdated.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

namespace quorvale::cli {

namespace {

// Leaves the object open for the caller's members; Tail closes it.
void Head(TJsonWriter& json, std::string_view command)
{
    json.BeginObject().Member("formatVersion", kJsonFormatVersion).Member("command", command);
}

// A line, or null where there is none.
void LineOrNull(TJsonWriter& json, uint32_t line)
{
    if (line > 0)
        json.Number(line);
    else
        json.Null();
}

// The members "errors" and "warnings", then the end of the object.
void Tail(TJsonWriter& json, const TRunMessages& messages)
{
    // Both arrays are written even when they are empty, so a reader finds the two keys in each
    // output.
    for (const auto& [name, list] : {std::pair{"errors", &messages.Errors}, {"warnings", &messages.Warnings}}) {
        json.Key(name).BeginArray();
        for (const TRunMessage& message : *list) {
            // An empty File stands for a message about no file and becomes null, not an empty
            // string.
            json.BeginObject().Member("code", message.Code).Member("message", message.Message).Key("file");
            if (message.File.empty())
                json.Null();
            else
                json.String(message.File);
            json.Key("line");
            LineOrNull(json, message.Line);
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
}

// The members that describe a catalogue entry, written into the object that is open.
void EntryMembers(TJsonWriter& json, const TAvailableLocalization& entry)
{
    // The language name goes through the active code page to become UTF-8, as the item texts do in
    // Items; the file name goes through PathForDisplay instead.
    json.Member("file", PathForDisplay(entry.FileName))
        .Member("language", LangIDText(entry.LangID))
        .Member("languageName", ActiveCodePage().ToUtf8(entry.LangName));
}

// The items of a page: each its key, its entry's line and its text.
void Items(TJsonWriter& json, const TStringList& itemLines, const std::vector<uint32_t>& lines)
{
    json.BeginArray();
    // The two lists run in parallel: lines[k] belongs to itemLines[k]. If lines is the shorter
    // one, at() throws std::out_of_range instead of reading past its end.
    for (size_t k = 0; k < itemLines.size(); ++k) {
        const TItemParts item = SplitItemLine(itemLines[k]);
        json.BeginObject()
            .Member("key", item.Key)
            .Member("line", int64_t{lines.at(k)})
            .Member("text", ActiveCodePage().ToUtf8(item.Text))
            .EndObject();
    }
    json.EndArray();
}

}  // namespace

std::string FormatTroubleJson(std::string_view command, const TRunMessages& messages)
{
    TJsonWriter json;
    Head(json, command);
    Tail(json, messages);
    return json.Text() + '\n';
}

std::string FormatListJson(const TAvailableLocalizationList& list, const TRunMessages& messages)
{
    TJsonWriter json;
    Head(json, "list");
    json.Key("languages").BeginArray();
    for (const TAvailableLocalization& entry : list) {
        json.BeginObject();
        EntryMembers(json, entry);
        json.EndObject();
    }
    json.EndArray();
    Tail(json, messages);
    return json.Text() + '\n';
}

std::string FormatCompareJson(const TCompareResult& result, TOnly only, const TRunMessages& messages)
{
    TJsonWriter json;
    Head(json, "compare");
    // A side without an entry is left out altogether, not written as null.
    for (const auto& [name, entry] : {std::pair{"reference", result.Reference}, {"comparison", result.Comparison}}) {
        if (entry) {
            json.Key(name).BeginObject();
            EntryMembers(json, *entry);
            json.EndObject();
        }
    }
    // TOnly::Both passes this test and the next, so both pages are written; either other value
    // drops the opposite page. A page that was asked for but has no items is an empty array, which
    // a reader can tell from an absent one.
    if (only != TOnly::Unnecessary) {
        json.Key("missing");
        Items(json, result.Missing, result.MissingLines);
    }
    if (only != TOnly::Missing) {
        json.Key("unnecessary");
        Items(json, result.Unnecessary, result.UnnecessaryLines);
    }
    // Outdated items appear only when both pages are asked for, as in FormatCompareText.
    if (only == TOnly::Both && result.Outdated)
        WriteOutdatedJson(json, *result.Outdated);
    Tail(json, messages);
    return json.Text() + '\n';
}

std::string FormatCheckJson(const TCheckResult& result, const TRunMessages& messages)
{
    TJsonWriter json;
    Head(json, "check");
    if (result.Reference) {
        json.Key("reference").BeginObject();
        EntryMembers(json, *result.Reference);
        json.Member("textEntries", static_cast<int64_t>(result.ReferenceTextEntries)).EndObject();
    }
    json.Key("files").BeginArray();
    for (const TCheckRow& row : result.Rows) {
        json.BeginObject();
        // The entry is dereferenced without a test, so each row must have one.
        EntryMembers(json, *row.Entry);
        // A file that failed to load or is empty has no counts; the run's messages say why.
        if (row.Error.empty() && row.Warning.empty()) {
            json.Member("missing", static_cast<int64_t>(row.Missing))
                .Member("unnecessary", static_cast<int64_t>(row.Unnecessary))
                .Key("sharePercent");
            // The share comes in tenths of a percent: 985 is written as 98.5 and 7 as 0.7. Integer
            // division and remainder keep floating-point rounding out of it. A negative share
            // means there is none and becomes null.
            const long share = CheckRowShare(result, row);
            if (share < 0)
                json.Null();
            else
                json.NumberText(std::to_string(share / 10) + "." + std::to_string(share % 10));
        } else {
            // The keys stay, with null values, so that a row has the same members whether or not
            // its file could be counted.
            json.Key("missing").Null().Key("unnecessary").Null().Key("sharePercent").Null();
        }
        // Written for a row with an error or warning too, unlike in the text table, where such a
        // row ends after its message.
        json.Key("outdated");
        if (row.Outdated)
            json.Number(static_cast<int64_t>(*row.Outdated));
        else
            json.Null();
        json.EndObject();
    }
    json.EndArray();
    Tail(json, messages);
    return json.Text() + '\n';
}

std::string FormatLintJson(const std::vector<TLintRecord>& records, const TRunMessages& messages)
{
    TJsonWriter json;
    Head(json, "lint");
    json.Key("findings").BeginArray();
    for (const TLintRecord& record : records) {
        json.BeginObject().Member("file", record.File).Key("line");
        LineOrNull(json, record.Line);
        json.Key("key");
        // Null marks a finding without a key; a key that is present but empty would be written as
        // an empty string.
        if (record.Key)
            json.String(*record.Key);
        else
            json.Null();
        // The plain message is enough here because the key has its own member; the text and GitHub
        // outputs use KeyedMessage instead.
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
    // Counted from the same records as the findings above, so the two agree. The run's own errors
    // and warnings are not included.
    const TLintSummary summary = SummarizeLint(records);
    json.EndArray()
        .Key("summary")
        .BeginObject()
        .Member("error", static_cast<int64_t>(summary.Errors))
        .Member("warning", static_cast<int64_t>(summary.Warnings))
        .Member("info", static_cast<int64_t>(summary.Infos))
        .EndObject();
    Tail(json, messages);
    return json.Text() + '\n';
}

}  // namespace quorvale::cli
