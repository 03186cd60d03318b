#include "CliOutput.h"

#include "CliJson.h"
#include "CliText.h"
#include "CodePage.h"
#include "Platform.h"

#include <algorithm>

namespace quorvale::cli {

namespace {

// The members that describe a catalogue entry, written into the object that is open.
void EntryMembers(TJsonWriter& json, const TAvailableLocalization& entry)
{
    json.Member("langName", ActiveCodePage().ToUtf8(entry.LangName))
        .Member("langId", int64_t{entry.LangID})
        .Member("fileName", PathForDisplay(entry.FileName));
}

std::vector<std::string> ToUtf8(const TStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(ActiveCodePage().ToUtf8(line));
    return out;
}

long RowShare(const TCheckResult& result, const TCheckRow& row)
{
    const size_t present = row.Missing < result.ReferenceTextEntries ? result.ReferenceTextEntries - row.Missing : 0;
    return SharePerMille(present, result.ReferenceTextEntries);
}

} // namespace

TStringList ItemLines(const TStringList& page, std::string_view placeholder)
{
    // An item line begins with its key, so a placeholder line can never be mistaken for one.
    if (page.size() == 1 && page.front() == placeholder)
        return {};
    return page;
}

std::string FormatCompareText(const TCompareResult& result, TOnly only, bool terminal)
{
    std::string out;
    auto addLines = [&](const TStringList& lines) {
        for (const std::string& line : lines)
            out += ForStream(ActiveCodePage().ToUtf8(line), terminal) + '\n';
    };
    switch (only) {
    case TOnly::Missing:
        addLines(ItemLines(result.Missing, kNoMissingItems));
        break;
    case TOnly::Unnecessary:
        addLines(ItemLines(result.Unnecessary, kNoUnnecessaryItems));
        break;
    case TOnly::Both:
        out += "Missing Items\n";
        addLines(result.Missing);
        out += "\nUnnecessary Items\n";
        addLines(result.Unnecessary);
        break;
    }
    return out;
}

std::string FormatCompareJson(const TCompareResult& result, TOnly only)
{
    TJsonWriter json;
    json.BeginObject();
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
        json.Key("missing").Strings(ToUtf8(ItemLines(result.Missing, kNoMissingItems)));
    if (only != TOnly::Missing)
        json.Key("unnecessary").Strings(ToUtf8(ItemLines(result.Unnecessary, kNoUnnecessaryItems)));
    json.Key("warnings").Strings(result.Warnings);
    json.EndObject();
    return json.Text() + '\n';
}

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
    auto stringOrNull = [](TJsonWriter& json, const std::string& text) {
        if (text.empty())
            json.Null();
        else
            json.String(text);
    };
    TJsonWriter json;
    json.BeginObject().Key("reference");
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
            const long share = RowShare(result, row);
            if (share < 0)
                json.Null();
            else
                json.NumberText(std::to_string(share / 10) + "." + std::to_string(share % 10));
        } else {
            json.Key("missing").Null().Key("unnecessary").Null().Key("sharePercent").Null();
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

} // namespace quorvale::cli
