// The values of one file as stored, for the rules of outdated items: values are compared exactly as
// stored, the whole UTF-16 text with the entry's type, never after conversion to the program's code page or
// the loader's trim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// The entries of one file at one state: for each key its type and its value as the file stores it (the
// code units after "MMMM-SSSS-PPPP-T:" up to the line's end, LF dropped as everywhere). The file is read by
// the loader's rules, so a state that the loader refuses is refused here too.
class TStoredEntries {
public:
    struct TEntry {
        int64_t Key = 0;      // ItemKey(module, submodule, property)
        uint32_t Offset = 0;  // of the value in the file's text
        uint32_t Length = 0;
        uint32_t Line = 0;  // 1-based, as the loader counts lines
        uint8_t Type = 0;   // 0 text, 1 integer
    };

    // Reads a whole file from its bytes (the byte-order mark first). Throws ELocalization or EConvertError
    // with `fileName` as the loader would.
    static TStoredEntries Parse(std::string_view bytes, const std::string& fileName);

    // Reads a file from disk. Throws EFOpenError besides.
    static TStoredEntries Read(const std::string& fileName);

    // Built from values directly (tests and small tables): entries by key, each with its type and value.
    struct TValue {
        int64_t Key;
        uint8_t Type;
        std::u16string Value;
    };
    static TStoredEntries FromValues(std::span<const TValue> values);

    std::span<const TEntry> Entries() const { return FEntries; }  // in ascending key order
    const TEntry* Find(int64_t key) const;
    std::u16string_view Value(const TEntry& entry) const { return {FText.data() + entry.Offset, entry.Length}; }

    // The same type and value as stored.
    bool SameValue(const TEntry& a, const TStoredEntries& other, const TEntry& b) const
    {
        return a.Type == b.Type && Value(a) == other.Value(b);
    }

    size_t StorageBytes() const { return FText.capacity() * sizeof(char16_t) + FEntries.capacity() * sizeof(TEntry); }

private:
    std::u16string FText;
    std::vector<TEntry> FEntries;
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
