// The values of one file as the loader sees them, read whole or after an earlier version.
#include "core/outdated/StoredEntries.h"

#include "core/compare/PairWalk.h"
#include "core/lng/Numbers.h"
#include "core/lng/Scanner.h"
#include "core/platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

namespace quorvale {

namespace {

// The bytes of code units, as the scanner reads them.
std::string_view AsBytes(const char16_t* units, size_t count)
{
    return {reinterpret_cast<const char*>(units), 2 * count};
}

// Whether the units hold an LF (found a machine word at a time; a byte 0A that is half of another unit is
// passed over).
bool HasLF(const char16_t* units, size_t count)
{
    const char* bytes = reinterpret_cast<const char*>(units);
    const size_t size = 2 * count;
    for (size_t from = 0; from < size;) {
        const void* hit = std::memchr(bytes + from, '\n', size - from);
        if (hit == nullptr)
            return false;
        const auto offset = static_cast<size_t>(static_cast<const char*>(hit) - bytes);
        if ((offset & 1) == 0 && bytes[offset + 1] == 0)
            return true;
        from = offset + 1;
    }
    return false;
}

// How many units two texts share from their start, compared a block at a time.
size_t CommonPrefix(const char16_t* a, const char16_t* b, size_t count)
{
    constexpr size_t kBlock = 256;
    constexpr size_t kSmall = 16;
    size_t k = 0;
    while (k + kBlock <= count && std::memcmp(a + k, b + k, kBlock * sizeof(char16_t)) == 0)
        k += kBlock;
    while (k + kSmall <= count && std::memcmp(a + k, b + k, kSmall * sizeof(char16_t)) == 0)
        k += kSmall;
    while (k < count && a[k] == b[k])
        ++k;
    return k;
}

// Each read its own number, so that a version read after another knows which one it took up.
std::atomic<uint64_t> gReads{0};

TEntryFields FieldsOf(int64_t key)
{
    return {static_cast<int32_t>(key / 100000000), static_cast<int32_t>(key / 10000 % 10000),
            static_cast<int32_t>(key % 10000), 0};
}

}  // namespace

// Parses the lines of one version into its entries, the loader's rules applied to each.
class TStoredEntries::TReader {
public:
    TReader(TStoredEntries& result, const std::string& fileName)
        : FResult(result), FFileName(fileName), FOrder(fileName)
    {}

    // The line at unit `begin` of the version's text; its end and the next line's start, as the scanner
    // finds them.
    TLineBytes LineAt(size_t begin) const
    {
        const std::string_view bytes = AsBytes(FResult.FText.data(), FResult.FUnits);
        const TLineBytes line = quorvale::LineAt(bytes, 2 * begin, bytes.size());
        return {line.Begin / 2, line.End / 2, line.Next / 2};
    }

    // One entry line or none (a blank line, a comment), parsed from the units [begin, end) of the text.
    struct TParsed {
        TEntryFields Fields;
        TEntry Entry;
    };
    std::optional<TParsed> ParseLine(size_t begin, size_t end, uint64_t lineNumber)
    {
        ++FResult.FParsedLines;
        const char16_t* units = FResult.FText.data() + begin;
        std::u16string_view line(units, end - begin);
        std::u16string cleaned;
        const bool hasLF = HasLF(units, line.size());
        if (hasLF) {
            cleaned.resize(line.size());
            cleaned.resize(CopyUnitsWithoutLF(cleaned.data(), AsBytes(units, line.size()), 0, 2 * line.size()));
            line = cleaned;
        }
        if (IsBlankLine(line) || IsCommentLine(line))
            return std::nullopt;
        TParsed parsed;
        parsed.Fields = ReadEntryFields(line);
        FOrder.Next(parsed.Fields, lineNumber);
        const std::u16string_view value = TrimBlankEnd(EntryValue(line));
        TEntry& entry = parsed.Entry;
        if (parsed.Fields.Type == 1)
            entry.Integer = EntryInteger(value, FFileName, lineNumber);
        entry.Key = ItemKey(parsed.Fields.Module, parsed.Fields.Submodule, parsed.Fields.Prop);
        entry.Length = static_cast<uint32_t>(value.size());
        entry.Line = static_cast<uint32_t>(std::min<uint64_t>(lineNumber, UINT32_MAX));
        entry.LineBegin = static_cast<uint32_t>(begin);
        entry.Type = static_cast<uint8_t>(parsed.Fields.Type);
        if (hasLF) {
            entry.Cleaned = true;
            entry.Offset = static_cast<uint32_t>(FResult.FCleaned.size());
            FResult.FCleaned.append(value);
        } else {
            entry.Offset = static_cast<uint32_t>(begin + (line.size() - EntryValue(line).size()));
        }
        return parsed;
    }

    void Add(const TEntry& entry) { FResult.FEntries.push_back(entry); }

    // An entry of the version before, whose line lies `shift` units further on in this one.
    void Keep(const TStoredEntries& before, TEntry entry, int64_t shift)
    {
        entry.Line = 0;
        entry.LineBegin = static_cast<uint32_t>(static_cast<int64_t>(entry.LineBegin) + shift);
        if (entry.Cleaned) {
            const size_t offset = FResult.FCleaned.size();
            FResult.FCleaned.append(before.Value(entry));
            entry.Offset = static_cast<uint32_t>(offset);
        } else {
            entry.Offset = static_cast<uint32_t>(static_cast<int64_t>(entry.Offset) + shift);
        }
        FResult.FEntries.push_back(entry);
    }

    // The order taken up behind the last entry so far.
    void ResumeOrder()
    {
        if (!FResult.FEntries.empty())
            FOrder.After(FieldsOf(FResult.FEntries.back().Key));
    }

private:
    TStoredEntries& FResult;
    const std::string& FFileName;
    TEntryOrder FOrder;
};

TStoredEntries TStoredEntries::Parse(std::string_view bytes, const std::string& fileName)
{
    // The name as given: a path in a repository is shown as it stands.
    CheckByteOrderMark(bytes, fileName, fileName);

    TStoredEntries result;
    result.FSerial = ++gReads;
    const size_t end = TextEnd(bytes);
    result.FUnits = end / 2;
    result.FText.resize(result.FUnits);
    std::memcpy(result.FText.data(), bytes.data(), end);
    result.FEntries.reserve(result.FUnits / 32);
    TReader reader(result, fileName);
    uint64_t lineNumber = 0;
    size_t begin = 1;
    for (;;) {
        const TLineBytes line = reader.LineAt(begin);
        // The header line and header entries 0000 and 0001 are passed over, as the loader does.
        if (++lineNumber <= 3) {
            result.FHeaderEnd = line.Next;
        } else if (const auto parsed = reader.ParseLine(line.Begin, line.End, lineNumber)) {
            reader.Add(parsed->Entry);
        }
        if (line.End == result.FUnits)
            break;
        begin = line.Next;
    }
    if (lineNumber < 3)
        result.FHeaderEnd = result.FUnits;
    return result;
}

TStoredEntries TStoredEntries::ParseAfter(const TStoredEntries& before, std::string_view bytes,
                                          const std::string& fileName)
{
    CheckByteOrderMark(bytes, fileName, fileName);
    if (before.FUnits == 0)
        return Parse(bytes, fileName);

    TStoredEntries result;
    result.FSerial = ++gReads;
    result.FReadAfter = before.FSerial;
    const size_t end = TextEnd(bytes);
    result.FUnits = end / 2;
    result.FText.resize(result.FUnits);
    std::memcpy(result.FText.data(), bytes.data(), end);
    result.FHeaderEnd = before.FHeaderEnd;
    result.FEntries.reserve(before.FEntries.size() + 16);

    const char16_t* a = before.FText.data();
    const char16_t* b = result.FText.data();
    const size_t sizeA = before.FUnits;
    const size_t sizeB = result.FUnits;
    const auto& entriesA = before.FEntries;
    TReader reader(result, fileName);
    // The start of the line behind the one at `at` of the version before.
    auto nextLineA = [&](size_t at) { return LineAt(AsBytes(a, sizeA), 2 * at, 2 * sizeA).Next / 2; };
    // A line starts behind a CR and the one LF that may follow it.
    auto lineStart = [](const char16_t* text, size_t size, size_t at) {
        return at > 0 && at < size && text[at - 1] == u'\r' && text[at] == u'\n' ? at + 1 : at;
    };
    try {
        size_t posA = 0;  // where both texts are the same from, each at the start of a line
        size_t posB = 0;
        size_t nextA = 0;  // the first entry of the version before not yet taken or passed
        for (;;) {
            const size_t common = CommonPrefix(a + posA, b + posB, std::min(sizeA - posA, sizeB - posB));
            const int64_t shift = static_cast<int64_t>(posB) - static_cast<int64_t>(posA);
            if (posA + common == sizeA && posB + common == sizeB) {
                for (; nextA < entriesA.size(); ++nextA)
                    reader.Keep(before, entriesA[nextA], shift);
                break;
            }
            const size_t differ = posA + common;
            // A change to the header's lines can move which lines are the header: read it all.
            if (differ < before.FHeaderEnd)
                return Parse(bytes, fileName);
            // From the start of the line in which they differ: the lines before are the same in both.
            size_t start = differ;
            while (start > posA && a[start - 1] != u'\r')
                --start;
            size_t lineA = lineStart(a, sizeA, start);
            size_t lineB = lineStart(b, sizeB, start - posA + posB);
            for (; nextA < entriesA.size() && entriesA[nextA].LineBegin < lineA; ++nextA)
                reader.Keep(before, entriesA[nextA], shift);
            reader.ResumeOrder();

            // Entry by entry on both sides, in key order, until an entry whose line neither changed.
            std::optional<TReader::TParsed> entryB;  // the entry line at lineB, once parsed
            size_t afterB = 0;                       // the line behind it
            bool resynced = false;
            for (;;) {
                while (!entryB && lineB < sizeB) {
                    const TLineBytes line = reader.LineAt(lineB);
                    entryB = reader.ParseLine(line.Begin, line.End, 0);
                    if (entryB)
                        afterB = line.Next;
                    else
                        lineB = line.Next;
                }
                while (lineA < sizeA && !(nextA < entriesA.size() && entriesA[nextA].LineBegin == lineA))
                    lineA = nextLineA(lineA);  // a blank line or a comment of the version before
                const bool hasA = lineA < sizeA;
                if (!hasA && !entryB)
                    break;
                if (hasA && (!entryB || entriesA[nextA].Key < entryB->Entry.Key)) {
                    result.FChanged.push_back(entriesA[nextA].Key);  // removed
                    lineA = nextLineA(lineA);
                    ++nextA;
                    continue;
                }
                reader.Add(entryB->Entry);
                if (!hasA || entryB->Entry.Key < entriesA[nextA].Key) {
                    result.FChanged.push_back(entryB->Entry.Key);  // added
                    lineB = afterB;
                    entryB.reset();
                    continue;
                }
                if (!result.SameValue(result.FEntries.back(), before, entriesA[nextA]))
                    result.FChanged.push_back(entryB->Entry.Key);
                // The same key: its line unchanged (to its end) brings both texts in step again.
                const size_t afterA = nextLineA(lineA);
                resynced = afterA - lineA == afterB - lineB &&
                           std::memcmp(a + lineA, b + lineB, (afterA - lineA) * sizeof(char16_t)) == 0;
                lineA = afterA;
                lineB = afterB;
                entryB.reset();
                ++nextA;
                if (resynced)
                    break;
            }
            if (!resynced)
                break;
            posA = lineA;
            posB = lineB;
        }
    } catch (const EFileError&) {
        // The whole read says where and why, as the loader would.
        return Parse(bytes, fileName);
    }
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
    result.FSerial = ++gReads;
    uint32_t line = 4;
    for (const TValue& value : values) {
        const std::u16string_view trimmed = TrimBlankEnd(std::u16string_view(value.Value));
        TEntry entry;
        entry.Key = value.Key;
        entry.Offset = static_cast<uint32_t>(result.FText.size());
        entry.Length = static_cast<uint32_t>(trimmed.size());
        entry.Line = line++;
        entry.Type = value.Type;
        if (value.Type == 1)
            entry.Integer = EntryInteger(trimmed, "values", entry.Line);
        result.FText += trimmed;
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
