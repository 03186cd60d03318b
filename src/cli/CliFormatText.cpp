/*
 * Lays out the results of compare, check and lint as text for people, each function building and
 * returning one string. Texts that come from files or messages pass through ForStream, which is
 * told whether the output is a terminal. FormatCheckText goes over its rows twice, because the
 * width of the first column must be known before the header is written.
 */
#include "cli/CliFormatText.h"

#include "cli/CliOutdated.h"
#include "cli/CliText.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <string_view>

namespace quorvale::cli {

namespace {

// Only 1 takes the singular, so zero gives "0 errors".
std::string Plural(size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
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
        // Adds nothing for an empty page, so the placeholder then stands alone.
        addLines(lines);
    };
    // A single page comes without heading or placeholder, so an empty one gives an empty string.
    switch (only) {
    case TOnly::Missing: addLines(result.Missing); break;
    case TOnly::Unnecessary: addLines(result.Unnecessary); break;
    case TOnly::Both:
        out += "Missing Items\n";
        addPage(result.Missing, kNoMissingItems);
        out += "\nUnnecessary Items\n";
        addPage(result.Unnecessary, kNoUnnecessaryItems);
        if (result.Outdated)
            out += "\n" + FormatOutdatedText(*result.Outdated, terminal);
        break;
    }
    return out;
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
    std::vector<std::string> names;
    // Starting from the heading's width keeps the column at least as wide as "File", even with no
    // rows.
    size_t nameWidth = kFile.size();
    for (const TCheckRow& row : result.Rows) {
        // The name is escaped before it is measured, since escaping can change its width, and is
        // kept for the second pass so that the measured text is the printed one.
        names.push_back(ForStream(CatalogueDisplayText(*row.Entry), terminal));
        nameWidth = std::max(nameWidth, TextWidth(names.back()));
    }
    const size_t shareWidth = std::string_view("100.0%").size();
    out += PadRight(kFile, nameWidth) + "  " + std::string(kMissing) + "  " + std::string(kUnnecessary) + "  " +
           PadLeft(kShare, shareWidth) + (result.HasOutdated ? "  " + std::string(kOutdated) : "") + "\n";
    for (size_t k = 0; k < result.Rows.size(); ++k) {
        const TCheckRow& row = result.Rows[k];
        out += PadRight(names[k], nameWidth) + "  ";
        // An error takes precedence over a warning, and either one replaces all the count columns
        // of its row, including the outdated one.
        if (!row.Error.empty()) {
            out += "error: " + ForStream(row.Error, terminal);
        } else if (!row.Warning.empty()) {
            out += "warning: " + ForStream(row.Warning, terminal);
        } else {
            // Numbers are right-aligned under their headings: "Missing" has 7 characters, so 12
            // gets five spaces before it. A longer number would need a wider column.
            out += PadLeft(std::to_string(row.Missing), kMissing.size()) + "  " +
                   PadLeft(std::to_string(row.Unnecessary), kUnnecessary.size()) + "  " +
                   PadLeft(FormatShare(CheckRowShare(result, row)), shareWidth);
            // The same flag decides the heading above, so cells and heading appear together; a row
            // without a count shows "-".
            if (result.HasOutdated)
                out += "  " + PadLeft(row.Outdated ? std::to_string(*row.Outdated) : "-", kOutdated.size());
        }
        out += '\n';
    }
    return out;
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
        // The line break is added after ForStream, which keeps it out of the escaping.
        out += ForStream(line, terminal) + '\n';
    }
    return out;
}

std::string FormatLintSummary(const TLintSummary& summary)
{
    return Plural(summary.Errors, "error", "errors") + ", " + Plural(summary.Warnings, "warning", "warnings") + ", " +
           std::to_string(summary.Infos) + " info";
}

}  // namespace quorvale::cli
