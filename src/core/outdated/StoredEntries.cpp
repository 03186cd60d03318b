// The values of one file as stored.
#include "core/outdated/StoredEntries.h"

#include "core/compare/PairWalk.h"
#include "core/lng/Scanner.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace quorvale {

TStoredEntries TStoredEntries::Parse(std::string_view bytes, const std::string& fileName)
{
    // The name as given: a path in a repository is shown as it stands.
    CheckByteOrderMark(bytes, fileName, fileName);

    TStoredEntries result;
    // The lines one after the other without their LFs; a value lies in them as its line holds it.
    result.FText.resize((bytes.size() - 2) / 2);
    size_t used = 0;
    TEntryOrder order(fileName);
    uint64_t lineNumber = 0;
    ForEachLine(bytes, [&](const TLineBytes& where) {
        const size_t lineStart = used;
        used += CopyUnitsWithoutLF(result.FText.data() + used, bytes, where.Begin, where.End);
        const std::u16string_view line(result.FText.data() + lineStart, used - lineStart);
        // The header line and header entries 0000 and 0001 are passed over, as the loader does.
        if (++lineNumber <= 3 || IsBlankLine(line) || IsCommentLine(line))
            return;

        const TEntryFields fields = ReadEntryFields(line);
        order.Next(fields, lineNumber);
        const std::u16string_view value = EntryValue(line);
        if (fields.Type == 1)
            (void)EntryInteger(value, fileName, lineNumber);  // an integer must read as one, as the loader reads it
        TEntry entry;
        entry.Key = ItemKey(fields.Module, fields.Submodule, fields.Prop);
        entry.Offset = static_cast<uint32_t>(lineStart + (line.size() - value.size()));
        entry.Length = static_cast<uint32_t>(value.size());
        entry.Line = static_cast<uint32_t>(std::min<uint64_t>(lineNumber, UINT32_MAX));
        entry.Type = static_cast<uint8_t>(fields.Type);
        result.FEntries.push_back(entry);
    });
    result.FText.resize(used);
    return result;
}

TStoredEntries TStoredEntries::Read(const std::string& fileName)
{
    TFileStream file(fileName);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return Parse(bytes, fileName);
}

TStoredEntries TStoredEntries::FromValues(std::span<const TValue> values)
{
    TStoredEntries result;
    uint32_t line = 4;
    for (const TValue& value : values) {
        TEntry entry;
        entry.Key = value.Key;
        entry.Offset = static_cast<uint32_t>(result.FText.size());
        entry.Length = static_cast<uint32_t>(value.Value.size());
        entry.Line = line++;
        entry.Type = value.Type;
        result.FText += value.Value;
        result.FEntries.push_back(entry);
    }
    std::sort(result.FEntries.begin(), result.FEntries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    return result;
}

const TStoredEntries::TEntry* TStoredEntries::Find(int64_t key) const
{
    const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), key,
                                        [](const TEntry& entry, int64_t k) { return entry.Key < k; });
    return found != FEntries.end() && found->Key == key ? &*found : nullptr;
}

}  // namespace quorvale
