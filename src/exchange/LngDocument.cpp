#include "exchange/LngDocument.h"

#include "core/lng/Scanner.h"

#include <algorithm>
#include <stdexcept>

namespace quorvale {

namespace {

constexpr char16_t kCR = 0x000D;
constexpr char16_t kLF = 0x000A;

void AppendUnits(std::string& out, std::u16string_view units)
{
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
}

}  // namespace

TLngDocument::TLngDocument(std::string bytes, const TLocalization& tree, const std::string& fileName)
    : FBytes(std::move(bytes))
{
    CheckByteOrderMark(FBytes, fileName);
    ForEachLine(FBytes, [&](const TLineBytes& line) { FLines.push_back(TLine{line.Begin, line.End, line.Next}); });

    for (const TModule& module : tree.Modules) {
        for (const TSubmodule& submodule : module.Submodules) {
            for (const TProp& prop : submodule.Props) {
                TEntry entry;
                entry.Key = TEntryKey{module.Number, submodule.Number, static_cast<int32_t>(prop.Number)};
                entry.Type = static_cast<uint8_t>(prop.PropType);
                entry.Line = prop.Line;
                if (prop.Line >= 1 && prop.Line <= FLines.size()) {
                    // The value begins behind the 17th unit that is no LF, when those 17 are ASCII.
                    const TLine& where = FLines[prop.Line - 1];
                    size_t count = 0;
                    bool ascii = true;
                    size_t offset = where.Begin;
                    for (; offset < where.End && count < kEntryKeyLength; offset += 2) {
                        const char16_t unit = UnitAt(FBytes, offset);
                        if (unit == kLF)
                            continue;
                        ascii &= unit < 0x80;
                        ++count;
                    }
                    entry.Regular = ascii && count == kEntryKeyLength;
                    if (entry.Regular) {
                        entry.ValueBegin = offset;
                        entry.ValueEnd = where.End;
                        entry.Value.resize((where.End - offset) / 2);
                        entry.Value.resize(CopyUnitsWithoutLF(entry.Value.data(), FBytes, offset, where.End));
                        entry.Value.resize(TrimBlankEnd(std::u16string_view(entry.Value)).size());
                    }
                }
                FEntries.push_back(std::move(entry));
            }
        }
    }
}

const TLngDocument::TEntry* TLngDocument::Find(const TEntryKey& key) const
{
    const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), key,
                                        [](const TEntry& e, const TEntryKey& k) { return e.Key < k; });
    return found != FEntries.end() && found->Key == key ? &*found : nullptr;
}

std::optional<std::string> TLngDocument::ValueUtf8(const TEntry& entry) const
{
    if (!entry.Regular)
        return std::nullopt;
    return Utf16ToUtf8(entry.Value);
}

std::string TLngDocument::Apply(const std::vector<TEdit>& edits) const
{
    struct TChange {
        size_t Begin;
        size_t End;
        bool Insert;
        std::string Bytes;
    };
    std::vector<TEdit> sorted = edits;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TEdit& a, const TEdit& b) { return a.Key < b.Key; });

    // The line end that a new line takes: that of the line it follows, else the file's first one, else CR LF.
    const auto lineEnd = [&](const TLine& line) {
        const TLine* model = line.Next > line.End ? &line : nullptr;
        if (model == nullptr && FLines.size() > 1)
            model = &FLines[0];
        std::u16string units = u"\r\n";
        if (model != nullptr && model->Next - model->End == 2)
            units = u"\r";
        std::string out;
        AppendUnits(out, units);
        return out;
    };

    std::vector<TChange> changes;
    for (const TEdit& edit : sorted) {
        for (const char16_t unit : edit.Value)
            if (unit == kCR || unit == kLF)
                throw std::invalid_argument("a line break in the text of " + EntryKeyText(edit.Key));
        if (const TEntry* entry = Find(edit.Key)) {
            if (!entry->Regular)
                throw std::invalid_argument("the entry " + EntryKeyText(edit.Key) +
                                            " is not written in the usual form");
            std::string value;
            AppendUnits(value, edit.Value);
            changes.push_back({entry->ValueBegin, entry->ValueEnd, false, std::move(value)});
            continue;
        }
        std::u16string units = Utf8ToUtf16(EntryKeyText(edit.Key)).value_or(u"");
        units += u'-';
        units += static_cast<char16_t>(u'0' + edit.Type);
        units += u':';
        units += edit.Value;
        std::string entryBytes;
        AppendUnits(entryBytes, units);
        const auto after = std::lower_bound(FEntries.begin(), FEntries.end(), edit.Key,
                                            [](const TEntry& e, const TEntryKey& k) { return e.Key < k; });
        if (after == FEntries.begin()) {
            // Before the first entry: the new line, then the line end of the line it goes before.
            const TLine& line = FLines[std::min<size_t>(after != FEntries.end() ? after->Line : 1, FLines.size()) - 1];
            changes.push_back({line.Begin, line.Begin, true, entryBytes + lineEnd(line)});
            continue;
        }
        const TEntry& previous = *std::prev(after);
        const TLine& line = FLines[std::min<size_t>(std::max<uint32_t>(previous.Line, 1), FLines.size()) - 1];
        if (line.Next > line.End)
            changes.push_back({line.Next, line.Next, true, entryBytes + lineEnd(line)});
        else
            changes.push_back({line.End, line.End, true, lineEnd(line) + entryBytes});
    }
    std::stable_sort(changes.begin(), changes.end(), [](const TChange& a, const TChange& b) {
        return a.Begin != b.Begin ? a.Begin < b.Begin : (!a.Insert && b.Insert);
    });

    std::string out;
    out.reserve(FBytes.size() + 64 * changes.size());
    size_t position = 0;
    for (const TChange& change : changes) {
        out.append(FBytes, position, change.Begin - position);
        out += change.Bytes;
        position = std::max(position, change.End);
    }
    out.append(FBytes, position, std::string::npos);
    return out;
}

}  // namespace quorvale
