#include "exchange/LngDocument.h"

#include "core/lng/Scanner.h"

#include <algorithm>
#include <cstdio>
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
    if (edits.empty())
        return FBytes;
    // The edits in key order, without copying their texts.
    std::vector<const TEdit*> sorted;
    sorted.reserve(edits.size());
    for (const TEdit& edit : edits)
        sorted.push_back(&edit);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TEdit* a, const TEdit* b) { return a->Key < b->Key; });

    // The line end that a new line takes: that of the line it goes beside, else the file's first one, else
    // CR LF.
    const auto lineEnd = [&](size_t index) {
        const TLine* model = FLines[index].Next > FLines[index].End ? &FLines[index] : nullptr;
        if (model == nullptr && FLines.size() > 1)
            model = &FLines[0];
        std::string out;
        AppendUnits(out, model != nullptr && model->Next - model->End == 2 ? std::u16string_view(u"\r")
                                                                           : std::u16string_view(u"\r\n"));
        return out;
    };
    const auto entryBytes = [](const TEdit& edit) {
        std::u16string units = Utf8ToUtf16(EntryKeyText(edit.Key)).value_or(u"");
        units += u'-';
        units += static_cast<char16_t>(u'0' + edit.Type);
        units += u':';
        units += edit.Value;
        std::string bytes;
        AppendUnits(bytes, units);
        return bytes;
    };
    const auto indexOf = [&](uint32_t line) {
        return std::min<size_t>(std::max<uint32_t>(line, 1), FLines.size()) - 1;
    };

    // What becomes of each line: kept, kept with a part replaced, or removed; and the new lines before and
    // after it, each with the line end it takes.
    struct TLineChange {
        bool Removed = false;
        size_t ReplaceBegin = 0;  // a byte range of the line and what stands there instead
        size_t ReplaceEnd = 0;
        std::optional<std::string> Replacement;
        std::vector<std::pair<std::string, std::string>> Before;  // (content, line end)
        std::vector<std::pair<std::string, std::string>> After;
    };
    std::map<size_t, TLineChange> changes;
    for (const TEdit* next : sorted) {
        const TEdit& edit = *next;
        for (const char16_t unit : edit.Value)
            if (unit == kCR || unit == kLF)
                throw std::invalid_argument("a line break in the text of " + EntryKeyText(edit.Key));
        const TEntry* entry = Find(edit.Key);
        if (edit.Remove) {
            if (entry == nullptr)
                throw std::invalid_argument("the file holds no entry " + EntryKeyText(edit.Key) + " to remove");
            changes[indexOf(entry->Line)].Removed = true;
            continue;
        }
        if (entry != nullptr) {
            if (!entry->Regular)
                throw std::invalid_argument("the entry " + EntryKeyText(edit.Key) +
                                            " is not written in the usual form");
            TLineChange& change = changes[indexOf(entry->Line)];
            if (entry->Type == edit.Type) {
                change.ReplaceBegin = entry->ValueBegin;
                change.Replacement.emplace();
                AppendUnits(*change.Replacement, edit.Value);
            } else {
                // Another type: the whole entry is written anew, in the usual form.
                change.ReplaceBegin = FLines[indexOf(entry->Line)].Begin;
                change.Replacement = entryBytes(edit);
            }
            change.ReplaceEnd = entry->ValueEnd;
            continue;
        }
        const auto after = std::lower_bound(FEntries.begin(), FEntries.end(), edit.Key,
                                            [](const TEntry& e, const TEntryKey& k) { return e.Key < k; });
        if (after == FEntries.begin()) {
            // Before the first entry (or before the first line of a file without entries).
            const size_t index = indexOf(after != FEntries.end() ? after->Line : 1);
            changes[index].Before.emplace_back(entryBytes(edit), lineEnd(index));
        } else {
            const size_t index = indexOf(std::prev(after)->Line);
            changes[index].After.emplace_back(entryBytes(edit), lineEnd(index));
        }
    }

    // The lines joined: each by its own line end, a line that had none (the last) by the one a new line
    // beside it takes; the last line of the result without one, as the file's last line is.
    std::string out;
    out.reserve(FBytes.size() + 64 * sorted.size());
    out.append(FBytes, 0, std::min<size_t>(2, FBytes.size()));
    std::string pendingEnd;  // the line end owed to the line before, written once another line follows
    bool first = true;
    const auto emit = [&](std::string_view content, std::string_view end) {
        if (!first)
            out += pendingEnd;
        first = false;
        out += content;
        pendingEnd = end;
    };
    for (size_t index = 0; index < FLines.size(); ++index) {
        const TLine& line = FLines[index];
        const auto found = changes.find(index);
        const std::string_view ownEnd = std::string_view(FBytes).substr(line.End, line.Next - line.End);
        if (found == changes.end()) {
            emit(std::string_view(FBytes).substr(line.Begin, line.End - line.Begin),
                 ownEnd.empty() ? std::string_view(lineEnd(index)) : ownEnd);
            continue;
        }
        const TLineChange& change = found->second;
        for (const auto& [content, end] : change.Before)
            emit(content, end);
        if (!change.Removed) {
            std::string content;
            if (change.Replacement) {
                content.append(FBytes, line.Begin, change.ReplaceBegin - line.Begin);
                content += *change.Replacement;
                content.append(FBytes, change.ReplaceEnd, line.End - change.ReplaceEnd);
            } else {
                content.assign(FBytes, line.Begin, line.End - line.Begin);
            }
            const std::string end = ownEnd.empty() ? lineEnd(index) : std::string(ownEnd);
            emit(content, end);
        }
        for (const auto& [content, end] : change.After)
            emit(content, end);
    }
    // An odd byte at the end belongs to no line and stays.
    out.append(FBytes, FLines.back().Next, std::string::npos);
    return out;
}

std::optional<char32_t> CharacterALngTextCannotCarry(std::u16string_view text)
{
    for (size_t k = 0; k < text.size();) {
        char32_t c = 0;
        bool lone = false;
        k += TakeCharacter(text, k, c, lone);
        if (lone || (c < 0x20 && c != '\t') || c == 0xFFFE || c == 0xFFFF)
            return c;
    }
    return std::nullopt;
}

std::optional<char32_t> CharacterALngTextCannotCarry(std::string_view utf8)
{
    // Read as UTF-8 where it stands: valid UTF-8 holds no surrogate, so only control characters, U+FFFE and
    // U+FFFF remain to be found.
    for (size_t k = 0; k < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[k]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t')
                return lead;
            ++k;
            continue;
        }
        const size_t length = Utf8SequenceLength(lead);
        bool valid =
            length > 1 && k + length <= utf8.size() && IsUtf8SecondByte(lead, static_cast<unsigned char>(utf8[k + 1]));
        for (size_t n = 2; valid && n < length; ++n)
            valid = (static_cast<unsigned char>(utf8[k + n]) & 0xC0) == 0x80;
        if (!valid)
            return kNoUtf8;
        // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
        if (lead == 0xEF && static_cast<unsigned char>(utf8[k + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[k + 2]) & 0xFE) == 0xBE)
            return static_cast<char32_t>(0xFFFE + (static_cast<unsigned char>(utf8[k + 2]) & 1));
        k += length;
    }
    return std::nullopt;
}

std::string CodePointText(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace quorvale
