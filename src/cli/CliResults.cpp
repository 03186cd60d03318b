/*
 * Shared steps between the results of a run and the formats that print them: one-line messages,
 * item lines cut into key and text, per-mille shares, and the order and counts of lint findings.
 * Sorting rearranges the caller's vector in place; the others only read their arguments.
 */
#include "cli/CliResults.h"

#include "cli/CliText.h"

#include <algorithm>
#include <tuple>

namespace quorvale::cli {

std::string LocatedText(const TRunMessage& message)
{
    if (message.File.empty())
        return message.Message;
    std::string place = message.File;
    if (message.Line != 0)
        place += ':' + std::to_string(message.Line);
    return place + ": " + message.Message;
}

TItemParts SplitItemLine(std::string_view itemLine)
{
    // The key's three numbers have four digits each (ItemLine), then "-T:" and the text.
    constexpr size_t kKeyLength = 14, kTextStart = 17;
    // A line under 17 characters gives an empty text, and substr shortens the key rather than
    // throwing. Both views point into the caller's line, which must outlive them.
    if (itemLine.size() < kTextStart)
        return {itemLine.substr(0, kKeyLength), {}};
    return {itemLine.substr(0, kKeyLength), itemLine.substr(kTextStart)};
}

long CheckRowShare(const TCheckResult& result, const TCheckRow& row)
{
    // The subtraction is unsigned, so 12 missing of 10 entries must give 0 here instead of
    // wrapping around.
    const size_t present = row.Missing < result.ReferenceTextEntries ? result.ReferenceTextEntries - row.Missing : 0;
    return SharePerMille(present, result.ReferenceTextEntries);
}

std::string KeyedMessage(const TLintRecord& record)
{
    return record.Key ? *record.Key + ": " + record.Message : record.Message;
}

void SortLintRecords(std::vector<TLintRecord>& records)
{
    // An empty optional sorts before any value, so a finding without a key precedes keyed ones
    // that tie on the earlier fields.
    auto order = [](const TLintRecord& r) { return std::tie(r.File, r.Line, r.Check, r.Language, r.Key, r.Message); };
    std::stable_sort(records.begin(), records.end(),
                     [&](const TLintRecord& a, const TLintRecord& b) { return order(a) < order(b); });
}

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

}  // namespace quorvale::cli
