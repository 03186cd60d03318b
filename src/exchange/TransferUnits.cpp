/*
 * Turns item kinds and base records into text and back, and computes the hash by which a record
 * knows a value. BaseRecordOf builds a record, BaseRecordText writes it as a line of a note,
 * FindBaseRecord gets it back out of a note, and BaseRecordHolds hashes a value again and
 * compares. The writer and the finder share kRecordStart and a fixed column layout, so they must
 * change together.
 */
#include "exchange/TransferUnits.h"

#include <cstdio>
#include <cstdlib>

namespace quorvale {

const char* ItemKindName(TItemKind kind)
{
    switch (kind) {
    case TItemKind::Missing: return "missing";
    case TItemKind::Outdated: return "outdated";
    case TItemKind::Suspicious: return "suspicious";
    }
    return "";
}

std::optional<TItemKind> FindItemKind(std::string_view name)
{
    // The match is exact, so "Missing" finds nothing. A new kind needs a place in this list and in
    // the switch above.
    for (const TItemKind kind : {TItemKind::Missing, TItemKind::Outdated, TItemKind::Suspicious})
        if (name == ItemKindName(kind))
            return kind;
    return std::nullopt;
}

namespace {

constexpr std::string_view kRecordStart = "[quorvale-base ";

}  // namespace

TBaseRecord BaseRecordOf(const TEntryKey& key, const std::optional<TLngValue>& value)
{
    TBaseRecord record{key, std::nullopt};
    if (!value)
        return record;
    // The start value and the factor are those of 64-bit FNV-1a. Changing them, the byte order or
    // the trimming would make records in files already exported stop matching.
    uint64_t hash = 0xCBF29CE484222325ull;
    const auto add = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    };
    add(value->Type);
    std::u16string_view text = value->Text;
    while (!text.empty() && text.back() <= 0x20)
        text.remove_suffix(1);
    for (const char16_t unit : text) {
        add(static_cast<unsigned char>(unit & 0xFF));
        add(static_cast<unsigned char>(unit >> 8));
    }
    record.Hash = hash;
    return record;
}

bool BaseRecordHolds(const TBaseRecord& record, const std::optional<TLngValue>& value)
{
    return BaseRecordOf(record.Key, value) == record;
}

std::string BaseRecordText(const TBaseRecord& record)
{
    std::string text(kRecordStart);
    text += EntryKeyText(record.Key);
    if (record.Hash) {
        char hash[20];
        std::snprintf(hash, sizeof hash, " %016llx]", static_cast<unsigned long long>(*record.Hash));
        text += hash;
    } else {
        text += " none]";
    }
    return text;
}

std::optional<TBaseRecord> FindBaseRecord(std::string_view text)
{
    std::optional<TBaseRecord> found;
    for (size_t at = text.find(kRecordStart); at != std::string_view::npos; at = text.find(kRecordStart, at + 1)) {
        const std::string_view rest = text.substr(at + kRecordStart.size());
        const size_t close = rest.find(']');
        // A key takes 14 characters, so in "0001-0000-0004 none]" the blank is at 14, the value
        // starts at 15 and the bracket is at 19.
        if (close == std::string_view::npos || close < 15 || rest[14] != ' ')
            continue;
        const auto key = ParseEntryKey(rest.substr(0, 14));
        const std::string_view value = rest.substr(15, close - 15);
        if (!key)
            continue;
        TBaseRecord record{*key, std::nullopt};
        if (value != "none") {
            if (value.size() != 16 || value.find_first_not_of("0123456789abcdef") != std::string_view::npos)
                continue;
            record.Hash = std::strtoull(std::string(value).c_str(), nullptr, 16);
        }
        // The same record twice is accepted, as when a tool repeats a note.
        if (found && !(*found == record))
            return std::nullopt;
        found = record;
    }
    return found;
}

std::string SuggestionComment(const TUnitSuggestion& suggestion)
{
    return "suggestion, " + std::to_string(suggestion.Percent) + "% (" + suggestion.SourceName + ", from " +
           EntryKeyText(suggestion.Key) + "): review it before it is imported";
}

}  // namespace quorvale
