/*
 * Builds the output of compare, check and lint as strings and prints nothing itself. Text output
 * passes through ForStream, which is told whether it goes to a terminal, while JSON and SARIF are
 * written in document order through TJsonWriter, so objects must be closed in the order they were
 * opened. The two check formats share RowShare, and the lint formats share KeyedMessage and
 * SummarizeLint so that they agree with each other. Lint records are written in the order given,
 * so a caller that wants them sorted calls SortLintRecords first.
 */
#include "cli/CliOutput.h"

#include "cli/CliJson.h"
#include "cli/CliOutdated.h"
#include "cli/CliText.h"
#include "core/text/CodePage.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace quorvale::cli {

namespace {

// The members that describe a catalogue entry, written into the object that is open.
void EntryMembers(TJsonWriter& json, const TAvailableLocalization& entry)
{
    // The language name is held in the active code page and has to be converted, as JSON text is
    // UTF-8.
    json.Member("file", PathForDisplay(entry.FileName))
        .Member("language", LangIDText(entry.LangID))
        .Member("languageName", ActiveCodePage().ToUtf8(entry.LangName));
}

// Keeps the order and number of the lines; only their encoding changes.
std::vector<std::string> ToUtf8(const TStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(ActiveCodePage().ToUtf8(line));
    return out;
}

// The part of the reference's text entries that the row's file has, in thousandths. With 250
// entries and 10 missing, 240 are present, which is 960, or 96.0%.
long RowShare(const TCheckResult& result, const TCheckRow& row)
{
    // The counts are unsigned, so a plain subtraction would wrap to a huge number if more were
    // missing than the reference has; such a row counts as having none present.
    const size_t present = row.Missing < result.ReferenceTextEntries ? result.ReferenceTextEntries - row.Missing : 0;
    return SharePerMille(present, result.ReferenceTextEntries);
}

}  // namespace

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
    // A single page is given bare, without heading or placeholder, so an empty list gives empty
    // output that a script can test for.
    case TOnly::Missing: addLines(result.Missing); break;
    case TOnly::Unnecessary: addLines(result.Unnecessary); break;
    case TOnly::Both:
        out += "Missing Items\n";
        addPage(result.Missing, kNoMissingItems);
        out += "\nUnnecessary Items\n";
        addPage(result.Unnecessary, kNoUnnecessaryItems);
        // The outdated items come only with both pages; with one page asked for they are left out
        // even if they were looked up.
        if (result.Outdated)
            out += "\n" + FormatOutdatedText(*result.Outdated, terminal);
        break;
    }
    return out;
}

std::string FormatCompareJson(const TCompareResult& result, TOnly only)
{
    TJsonWriter json;
    json.BeginObject().Member("formatVersion", kJsonFormatVersion);
    // Both names are written in every case, with null for an entry that is not set, so a reader
    // can rely on finding them.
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
    // A page that was not asked for is absent, not an empty array, which would say that nothing
    // was found.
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

std::string FormatCheckText(const TCheckResult& result, bool terminal)
{
    static constexpr std::string_view kFile = "File", kMissing = "Missing", kUnnecessary = "Unnecessary",
                                      kShare = "Share", kOutdated = "Outdated";
    std::string out;
    if (result.Reference) {
        out += "Reference: " + ForStream(CatalogueDisplayText(*result.Reference), terminal) + ", " +
               std::to_string(result.ReferenceTextEntries) + " text entries\n\n";
    }
    // The names are made ready first, because the width of their column must be known before the
    // heading is written.
    std::vector<std::string> names;
    // Starts at the width of the heading, so that short names cannot make the column narrower than
    // "File". Widths are compared through TextWidth, not by bytes.
    size_t nameWidth = kFile.size();
    for (const TCheckRow& row : result.Rows) {
        names.push_back(ForStream(CatalogueDisplayText(*row.Entry), terminal));
        nameWidth = std::max(nameWidth, TextWidth(names.back()));
    }
    // The widest share there is, six columns, so that 7.5% and 100.0% end at the same place.
    const size_t shareWidth = std::string_view("100.0%").size();
    out += PadRight(kFile, nameWidth) + "  " + std::string(kMissing) + "  " + std::string(kUnnecessary) + "  " +
           PadLeft(kShare, shareWidth) + (result.HasOutdated ? "  " + std::string(kOutdated) : "") + "\n";
    for (size_t k = 0; k < result.Rows.size(); ++k) {
        const TCheckRow& row = result.Rows[k];
        out += PadRight(names[k], nameWidth) + "  ";
        // An error goes before a warning, and either takes the place of all the counts, since a
        // row in that state has none worth showing.
        if (!row.Error.empty()) {
            out += "error: " + ForStream(row.Error, terminal);
        } else if (!row.Warning.empty()) {
            out += "warning: " + ForStream(row.Warning, terminal);
        } else {
            out += PadLeft(std::to_string(row.Missing), kMissing.size()) + "  " +
                   PadLeft(std::to_string(row.Unnecessary), kUnnecessary.size()) + "  " +
                   PadLeft(FormatShare(RowShare(result, row)), shareWidth);
            // A row can lack its outdated count while others have one; "-" keeps that apart from a
            // count of 0.
            if (result.HasOutdated)
                out += "  " + PadLeft(row.Outdated ? std::to_string(*row.Outdated) : "-", kOutdated.size());
        }
        out += '\n';
    }
    return out;
}

std::string FormatCheckJson(const TCheckResult& result)
{
    // An empty message means that there is none, so it is written as null rather than as an empty
    // string.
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
            const long share = RowShare(result, row);
            // Tested before the digits are made, because a negative share would print a minus sign
            // after the point: -1 would become "0.-1", which is not a JSON number.
            if (share < 0)
                json.Null();
            else
                json.NumberText(std::to_string(share / 10) + "." + std::to_string(share % 10));
        } else {
            // The members stay, with null values, so that every row has the same shape.
            json.Key("missing").Null().Key("unnecessary").Null().Key("sharePercent").Null();
        }
        // Stands outside the test for errors, so the member is there for rows with an error or a
        // warning too.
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

}  // namespace quorvale::cli

// ---------------------------------------------------------------------------------------------------------
// lint

namespace quorvale::cli {

namespace {

// The levels that SARIF knows; its word for the mildest finding here is "note", where GitHub says
// "notice".
std::string_view SarifLevel(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Info: return "note";
    }
    // A value outside the enumeration is shown as the gravest level, so that it is not overlooked.
    return "error";
}

// The name of the workflow command, which decides how GitHub shows the annotation.
std::string_view GithubCommand(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Info: return "notice";
    }
    return "error";
}

// The message with the key in front, as the one-line formats show it.
std::string KeyedMessage(const TLintRecord& record)
{
    return record.Key ? *record.Key + ": " + record.Message : record.Message;
}

// GitHub's escaping of a workflow command: in the message "%", CR and LF; in a property also ":" and ",".
std::string GithubEscape(std::string_view text, bool property)
{
    std::string out;
    for (const char c : text) {
        // The percent sign is escaped too, so a literal "%0A" in a message becomes "%250A" and is
        // not read back as a line break. Each input character is looked at once, so the escapes
        // added here are not escaped again.
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (property && c == ':')
            out += "%3A";
        else if (property && c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

// A file name as a URI reference: "/" between the parts, and every byte outside the unreserved characters
// percent-encoded. An absolute path becomes a file: URI.
std::string FileUri(std::string_view path)
{
    std::string slashed(path);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    std::string out;
    const bool drive = slashed.size() >= 2 && slashed[1] == ':' &&
                       ((slashed[0] >= 'A' && slashed[0] <= 'Z') || (slashed[0] >= 'a' && slashed[0] <= 'z'));
    if (drive)
        out = "file:///";
    else if (slashed.starts_with('/'))
        out = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < slashed.size(); ++i) {
        // Made unsigned first: a byte above 127 could be negative as a char, and the shift below
        // would then index outside kHex.
        const auto c = static_cast<unsigned char>(slashed[i]);
        // The colon after the drive letter stays as it is; any other colon is encoded, so that a
        // relative name such as "a:b" is not taken for a URI with a scheme.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/' || (drive && i == 1);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The base of relative paths in a SARIF log: the working directory, as code-scanning services name it.
constexpr char kSourceRoot[] = "%SRCROOT%";

// Counts a path with a drive letter or a leading slash of either kind as absolute.
bool IsAbsolutePath(std::string_view path)
{
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || path.starts_with('/') || path.starts_with('\\');
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A file's path relative to the working directory, with "/" between its parts and no "./" in front; none
// when the path is absolute and outside that directory (or there is no working directory to compare with).
std::optional<std::string> RelativePath(std::string_view path, std::string_view workingDirectory)
{
    // A path that is already relative skips the comparison and is only tidied below.
    if (IsAbsolutePath(path)) {
        // Trailing separators go first, so "/work/" and "/work" behave alike. A directory of
        // separators alone ends up empty and gives no relative path.
        while (!workingDirectory.empty() && IsSeparator(workingDirectory.back()))
            workingDirectory.remove_suffix(1);
        // The size test comes first, so that the index below stays inside the path and at least
        // one character is left. The separator test keeps "/work2/a.lng" from passing as a file in
        // "/work", while "/work/src/a.lng" gives "src/a.lng".
        if (workingDirectory.empty() || path.size() <= workingDirectory.size() + 1 ||
            !path.starts_with(workingDirectory) || !IsSeparator(path[workingDirectory.size()]))
            return std::nullopt;
        path.remove_prefix(workingDirectory.size() + 1);
    }
    std::string relative(path);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    // Runs after the backslashes are turned, so ".\a.lng" is covered too, and repeats, so
    // "././a.lng" becomes "a.lng".
    while (relative.starts_with("./"))
        relative.erase(0, 2);
    return relative;
}

// FNV-1a of a text, as 16 hexadecimal digits.
std::string TextHash(std::string_view text)
{
    // The standard 64-bit start value and, below, the prime of FNV-1a. Another hash would change
    // the fingerprints of records that share a key, and their findings would look new.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Goes through unsigned char so that bytes above 127 give the same hash whether char is
        // signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit backwards, four bits at a time, so the highest digit stands first
    // and leading zeros are kept.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[static_cast<size_t>(i)] = kHex[hash & 0xF];
    return out;
}

// The fingerprint of each record: its language, key and check, so that a finding keeps its identity when
// lines move. Records that share those (two findings on one key, unused ignore lines) add a hash of their
// message, and an exact repeat its place among its twins, so that no two results share one.
std::vector<std::string> Fingerprints(const std::vector<TLintRecord>& records)
{
    std::vector<std::string> prints;
    std::map<std::string, size_t> uses;
    for (const TLintRecord& record : records) {
        // A record without a language or key has "-" in its place, so the parts keep their
        // positions.
        prints.push_back((record.Language ? LangIDText(*record.Language) : std::string("-")) + "/" +
                         record.Key.value_or("-") + "/" + record.Check);
        // All the short prints must be counted before the loop below lengthens any, or the first
        // record of a group would not know that it has company.
        ++uses[prints.back()];
    }
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        // Three records with the print L/K/C, two of them with the same message, become L/K/C/h1,
        // L/K/C/h1/2 and L/K/C/h2, where h1 and h2 are the hashes. A print that is used once stays
        // short, so a change of wording does not alter it.
        if (uses[prints[i]] > 1)
            prints[i] += "/" + TextHash(records[i].Message);
        // The first of several twins gets no number. Which one is first depends on the order of
        // the records.
        if (const size_t n = ++seen[prints[i]]; n > 1)
            prints[i] += "/" + std::to_string(n);
    }
    return prints;
}

// Only 1 takes the singular, so zero reads "0 errors".
std::string Plural(size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void SortLintRecords(std::vector<TLintRecord>& records)
{
    auto order = [](const TLintRecord& r) { return std::tie(r.File, r.Line, r.Check, r.Language, r.Key, r.Message); };
    std::stable_sort(records.begin(), records.end(),
                     [&](const TLintRecord& a, const TLintRecord& b) { return order(a) < order(b); });
}

// The one place where findings are counted, so the JSON summary and GitHub's closing line cannot
// disagree about the same records.
TLintSummary SummarizeLint(const std::vector<TLintRecord>& records)
{
    TLintSummary summary;
    for (const TLintRecord& record : records) {
        switch (record.Severity) {
        case TSeverity::Error: ++summary.Errors; break;
        case TSeverity::Warning: ++summary.Warnings; break;
        case TSeverity::Info: ++summary.Infos; break;
        }
    }
    return summary;
}

std::string FormatLintText(const std::vector<TLintRecord>& records, bool terminal)
{
    std::string out;
    for (const TLintRecord& record : records) {
        std::string line = record.File + ":";
        if (record.Line > 0)
            line += std::to_string(record.Line) + ":";
        line += " " + std::string(SeverityName(record.Severity)) + ": " + KeyedMessage(record);
        line += " [" + record.Check + "]";
        // The line break is added after ForStream, so it is not part of the text that is prepared
        // for the stream.
        out += ForStream(line, terminal) + '\n';
    }
    return out;
}

// Counts of 1, 2 and 0 give "1 error, 2 warnings, 0 info". No line break is added; the caller puts
// its own.
std::string FormatLintSummary(const TLintSummary& summary)
{
    return Plural(summary.Errors, "error", "errors") + ", " + Plural(summary.Warnings, "warning", "warnings") + ", " +
           std::to_string(summary.Infos) + " info";
}

std::string FormatLintJson(const std::vector<TLintRecord>& records)
{
    TJsonWriter json;
    json.BeginObject().Member("formatVersion", kJsonFormatVersion).Key("findings").BeginArray();
    for (const TLintRecord& record : records) {
        json.BeginObject().Member("file", record.File).Key("line");
        // A finding without a line has null here, as 0 would look like a real position.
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
    // Counted from the records just written, so the totals match the array above.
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

// Writes one run: the tool with its rules, the base directory, then the results. The rules have to
// come first, because the results look up their positions in ruleIds, which is filled while the
// rules are written.
std::string FormatLintSarif(const std::vector<TLintRecord>& records, const TSarifTool& tool)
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
        .Member("version", tool.Version)
        .Member("informationUri", tool.InformationUri)
        .Key("rules")
        .BeginArray();
    auto rule = [&](std::string_view id, std::string_view name, std::string_view summary, std::string_view description,
                    TSeverity severity) {
        // Added together with the JSON object, so that a rule's place in ruleIds is its place in
        // the "rules" array. A rule written by another way would shift every ruleIndex after it.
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
            .EndObject()
            .Member("helpUri", tool.InformationUri)
            .Key("defaultConfiguration")
            .BeginObject()
            .Member("level", SarifLevel(severity))
            .EndObject()
            .EndObject();
    };
    for (const TCheckInfo& info : CheckTable())
        rule(info.Name, info.RuleName, info.Summary, CheckDescription(info), info.Severity);
    rule(kUnusedIgnore, kUnusedIgnoreRuleName, kUnusedIgnoreSummary, kUnusedIgnoreDescription, TSeverity::Info);
    // Closes the rules, the driver and the tool; the run stays open for the members that follow.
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
    json.Key("results").BeginArray();
    // Made for all the records at once, since a fingerprint depends on how many others share its
    // language, key and check.
    const std::vector<std::string> fingerprints = Fingerprints(records);
    for (size_t i = 0; i < records.size(); ++i) {
        const TLintRecord& record = records[i];
        const auto known = std::find(ruleIds.begin(), ruleIds.end(), record.Check);
        json.BeginObject().Member("ruleId", record.Check);
        // ruleIndex counts from 0, so the third rule has 2. A check that is not among the rules is
        // named by ruleId alone, as a wrong position would point to another rule.
        if (known != ruleIds.end())
            json.Member("ruleIndex", static_cast<int64_t>(known - ruleIds.begin()));
        json.Member("level", SarifLevel(record.Severity))
            .Key("message")
            .BeginObject()
            .Member("text", KeyedMessage(record))
            .EndObject()
            .Key("locations")
            .BeginArray()
            .BeginObject()
            .Key("physicalLocation")
            .BeginObject()
            .Key("artifactLocation")
            .BeginObject();
        // A file in the working directory is given relative to the base, so the log does not
        // depend on where the files were checked out. Any other file gets its full URI, without a
        // base.
        if (const auto relative = RelativePath(record.File, tool.WorkingDirectory))
            json.Member("uri", FileUri(*relative)).Member("uriBaseId", kSourceRoot);
        else
            json.Member("uri", FileUri(record.File));
        json.EndObject();
        // SARIF counts lines from 1, so a finding without a line has no region and refers to the
        // file as a whole.
        if (record.Line > 0)
            json.Key("region").BeginObject().Member("startLine", int64_t{record.Line}).EndObject();
        // Closes the physical location, the location and the array of locations; the result is
        // still open for its fingerprint.
        json.EndObject().EndObject().EndArray();
        json.Key("partialFingerprints").BeginObject().Member("quorvaleFinding/v1", fingerprints[i]).EndObject();
        json.EndObject();
    }
    // Closes the results, the run, the array of runs and the log itself.
    json.EndArray().EndObject().EndArray().EndObject();
    return json.Text() + '\n';
}

std::string FormatLintGithub(const std::vector<TLintRecord>& records, bool terminal)
{
    std::string out;
    for (const TLintRecord& record : records) {
        std::string line = "::" + std::string(GithubCommand(record.Severity));
        // The file is a property, so its commas and colons are escaped as well: "a,b.lng" becomes
        // "a%2Cb.lng". A bare comma would end the name and start another property.
        line += " file=" + GithubEscape(record.File, true);
        if (record.Line > 0)
            line += ",line=" + std::to_string(record.Line);
        // The title is a property like the file, but the message after the second "::" is not, so
        // the colon that KeyedMessage puts after the key stays readable.
        line += ",title=" + GithubEscape(record.Check, true) + "::" + GithubEscape(KeyedMessage(record), false);
        out += ForStream(line, terminal) + '\n';
    }
    // Written even when there are no records, so that a run without findings still shows "0
    // errors, 0 warnings, 0 info".
    out += "::notice title=quorvale-cli lint::" + FormatLintSummary(SummarizeLint(records)) + '\n';
    return out;
}

}  // namespace quorvale::cli
