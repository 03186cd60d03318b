// The values of one file as the loader sees them, for the rules of outdated items: a text entry's value with
// the LFs of its line dropped and its trailing blanks trimmed (in UTF-16, never converted to the program's
// code page), an integer entry's value as the number it reads as, each with its type. Two values are the
// same where the loader reads the same: "Open " is "Open", and "0x10" is 16.
//
// History reads one version of a file after another; a version read after an earlier one of the same file
// parses only the lines that differ from it and takes the rest as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

class TStoredEntries {
public:
    struct TEntry {
        int64_t Key = 0;         // ItemKey(module, submodule, property)
        uint32_t Offset = 0;     // of the value in the text
        uint32_t Length = 0;     // of the value as the loader reads it
        uint32_t Line = 0;       // 1-based, as the loader counts lines; 0 in a version read after another
        uint32_t LineBegin = 0;  // the code unit at which its line begins in the file
        int32_t Integer = 0;     // an integer entry's number
        uint8_t Type = 0;        // 0 text, 1 integer
        bool Cleaned = false;    // its line held an LF: the value lies apart from the file's units, without it
    };

    // Reads a whole file from its bytes (the byte-order mark first), by the loader's rules: a file that the
    // loader refuses throws ELocalization or EConvertError, with `fileName` as given and the line.
    static TStoredEntries Parse(std::string_view bytes, const std::string& fileName);

    // The same of `bytes`, a version of the file of which `before` was read: only the lines that differ
    // from it are parsed. The entries are those that Parse finds, without their lines (0); the errors are
    // those that Parse throws.
    static TStoredEntries ParseAfter(const TStoredEntries& before, std::string_view bytes, const std::string& fileName);

    // Reads a file from disk. Throws EFOpenError besides.
    static TStoredEntries Read(const std::string& fileName);

    // Built from values directly (tests and small tables): entries by key, each with its type and its value
    // as a file would store it.
    struct TValue {
        int64_t Key;
        uint8_t Type;
        std::u16string Value;
    };
    static TStoredEntries FromValues(std::span<const TValue> values);

    std::span<const TEntry> Entries() const { return FEntries; }  // in ascending key order
    const TEntry* Find(int64_t key) const;
    // The value as the loader reads it (an integer's as stored, trimmed).
    std::u16string_view Value(const TEntry& entry) const
    {
        return {(entry.Cleaned ? FCleaned : FText).data() + entry.Offset, entry.Length};
    }

    // The same type and the same value, as the loader reads them.
    bool SameValue(const TEntry& a, const TStoredEntries& other, const TEntry& b) const
    {
        return a.Type == b.Type && (a.Type == 1 ? a.Integer == b.Integer : Value(a) == other.Value(b));
    }

    // How many lines the read of this version parsed: every line for Parse, those that differ for ParseAfter.
    size_t ParsedLines() const { return FParsedLines; }

    // Where this version was read after `before` (ParseAfter, not falling back to a whole read): the keys
    // whose value differs between the two or that only one of them holds, in ascending order. None where it
    // was read otherwise.
    std::optional<std::span<const int64_t>> ChangedSince(const TStoredEntries& before) const
    {
        if (FReadAfter == 0 || FReadAfter != before.FSerial)
            return std::nullopt;
        return std::span<const int64_t>(FChanged);
    }

    size_t StorageBytes() const
    {
        return (FText.capacity() + FCleaned.capacity()) * sizeof(char16_t) + FEntries.capacity() * sizeof(TEntry);
    }

private:
    class TReader;

    std::u16string FText;     // the file's code units, the byte-order mark first (FromValues: the values)
    std::u16string FCleaned;  // the values of lines that held an LF, without it
    size_t FUnits = 0;        // how many units the file has (0: built from values)
    size_t FHeaderEnd = 0;    // the unit where line 4 begins: the header line and header entries 0000 and 0001
                              // are passed over, as the loader passes them over
    std::vector<TEntry> FEntries;
    size_t FParsedLines = 0;
    uint64_t FSerial = 0;     // which read this is
    uint64_t FReadAfter = 0;  // the read that ParseAfter took up, or 0
    std::vector<int64_t> FChanged;
};

// Calls `both` for each key that both files hold, in key order.
template <typename F>
void ForEachShared(const TStoredEntries& a, const TStoredEntries& b, F both)
{
    const auto ea = a.Entries();
    const auto eb = b.Entries();
    size_t i = 0, j = 0;
    while (i < ea.size() && j < eb.size()) {
        if (ea[i].Key < eb[j].Key)
            ++i;
        else if (eb[j].Key < ea[i].Key)
            ++j;
        else
            both(ea[i++], eb[j++]);
    }
}

}  // namespace quorvale
