#include "exchange/LngDocument.h"

#include "core/text/CodePageConverters.h"

#include <algorithm>
#include <stdexcept>

namespace quorvale {

namespace {

constexpr char16_t kCR = 0x000D;
constexpr char16_t kLF = 0x000A;
constexpr size_t kKeyUnits = 17;  // "MMMM-SSSS-PPPP-T:"

char16_t UnitAt(const std::string& bytes, size_t offset)
{
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

void AppendUnits(std::string& out, std::u16string_view units)
{
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
}

std::string FourDigits(int32_t n)
{
    std::string text = std::to_string(n % 10000);
    return std::string(4 - text.size(), '0') + text;
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (size_t k = 0; k < units.size(); ++k) {
        char32_t c = units[k];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (k + 1 >= units.size() || units[k + 1] < 0xDC00 || units[k + 1] > 0xDFFF)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++k] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        codepage::AppendUtf8CodePoint(out, c);
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        size_t length;
        char32_t minimum;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            length = 2;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            length = 3;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            length = 4;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > utf8.size())
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string EntryKeyText(const TEntryKey& key)
{
    return FourDigits(key.Module) + "-" + FourDigits(key.Submodule) + "-" + FourDigits(key.Prop);
}

std::optional<TEntryKey> ParseEntryKey(std::string_view text)
{
    if (text.size() != 14 || text[4] != '-' || text[9] != '-')
        return std::nullopt;
    int32_t numbers[3] = {};
    for (size_t field = 0; field < 3; ++field) {
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[field * 5 + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            numbers[field] = numbers[field] * 10 + (c - '0');
        }
    }
    return TEntryKey{numbers[0], numbers[1], numbers[2]};
}

TLngDocument::TLngDocument(std::string bytes, const TLocalization& tree, const std::string& fileName)
    : FBytes(std::move(bytes))
{
    if (FBytes.size() < 2 || static_cast<unsigned char>(FBytes[0]) != 0xFF ||
        static_cast<unsigned char>(FBytes[1]) != 0xFE)
        throw ELocalization(fileName + " is not a Unicode file!", fileName);
    const size_t end = 2 + (FBytes.size() - 2) / 2 * 2;
    TLine line{2, 2, 2};
    for (size_t offset = 2; offset < end; offset += 2) {
        if (UnitAt(FBytes, offset) != kCR)
            continue;
        line.End = offset;
        line.Next = offset + 2;
        if (line.Next < end && UnitAt(FBytes, line.Next) == kLF)
            line.Next += 2;
        FLines.push_back(line);
        line = TLine{line.Next, line.Next, line.Next};
        offset = line.Begin - 2;
    }
    line.End = line.Next = end;
    FLines.push_back(line);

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
                    for (; offset < where.End && count < kKeyUnits; offset += 2) {
                        const char16_t unit = UnitAt(FBytes, offset);
                        if (unit == kLF)
                            continue;
                        ascii &= unit < 0x80;
                        ++count;
                    }
                    entry.Regular = ascii && count == kKeyUnits;
                    if (entry.Regular) {
                        entry.ValueBegin = offset;
                        entry.ValueEnd = where.End;
                        for (size_t k = offset; k < where.End; k += 2)
                            if (const char16_t unit = UnitAt(FBytes, k); unit != kLF)
                                entry.Value += unit;
                        while (!entry.Value.empty() && entry.Value.back() <= 0x20)
                            entry.Value.pop_back();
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
