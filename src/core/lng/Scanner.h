// The scanner of the .lng format that every reader of it shares: the byte-order mark, the UTF-16LE lines of
// a file's bytes, and an entry line "MMMM-SSSS-PPPP-T:value" split into its numbers and its value, with the
// order that the entries of a file keep and the errors of a line that breaks it.
//
// The loader reads lines already converted to the program's code page; the stored values and the document
// read them as UTF-16. Both forms of a line go through the same rules here.
#pragma once

#include "core/lng/LineReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvale {

// ---------------------------------------------------------------------------------------------------------
// The file

// Whether `bytes` begin with the byte-order mark FF FE.
inline bool HasByteOrderMark(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// Throws ELocalization "<shownName> is not a Unicode file!" for `fileName` when `bytes` do not begin with
// the byte-order mark.
void CheckByteOrderMark(std::string_view bytes, const std::string& fileName, const std::string& shownName);

// The same, the file shown as PathForDisplay shows it.
void CheckByteOrderMark(std::string_view bytes, const std::string& fileName);

// The UTF-16LE code unit at a byte offset.
inline char16_t UnitAt(std::string_view bytes, size_t offset)
{
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// One line of a file's bytes, as byte offsets: from its first unit to the CR that ends it (or the end of
// the text), and the next line behind the CR and one LF that follows it. Any other LF stays inside a line,
// where the readers drop it.
struct TLineBytes {
    size_t Begin = 0;
    size_t End = 0;
    size_t Next = 0;
};

// Where the text of `bytes` ends: behind the last whole code unit (an odd byte at the end is no part of it).
inline size_t TextEnd(std::string_view bytes)
{
    return bytes.size() < 2 ? bytes.size() : 2 + (bytes.size() - 2) / 2 * 2;
}

// The line that begins at byte offset `begin` (a unit's offset behind the mark, at most `end`, which is
// TextEnd(bytes)): up to the next CR, or to the end of the text. The CRs are found a machine word at a time
// (memchr); a byte 0D that is half of another unit is passed over.
inline TLineBytes LineAt(std::string_view bytes, size_t begin, size_t end)
{
    size_t from = begin;
    while (from < end) {
        const void* hit = std::memchr(bytes.data() + from, '\r', end - from);
        if (hit == nullptr)
            break;
        const auto offset = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
        if ((offset & 1) == 0 && bytes[offset + 1] == 0) {
            size_t next = offset + 2;
            if (next < end && bytes[next] == '\n' && bytes[next + 1] == 0)
                next += 2;
            return TLineBytes{begin, offset, next};
        }
        from = offset + 1;
    }
    return TLineBytes{begin, end, end};
}

// Calls `visit(TLineBytes)` for each line of the text behind the byte-order mark, the first line first; an
// odd byte at the end is no part of the text. A text that ends with a CR ends with an empty line.
template <typename TVisit>
void ForEachLine(std::string_view bytes, TVisit&& visit)
{
    const size_t end = TextEnd(bytes);
    size_t begin = std::min<size_t>(2, end);
    for (;;) {
        const TLineBytes line = LineAt(bytes, begin, end);
        visit(line);
        if (line.End == end)
            return;
        begin = line.Next;
    }
}

// Copies the code units of bytes [begin, end) to `out` without their LFs; returns how many it wrote, at most
// (end - begin) / 2.
size_t CopyUnitsWithoutLF(char16_t* out, std::string_view bytes, size_t begin, size_t end);

// ---------------------------------------------------------------------------------------------------------
// An entry line

inline constexpr size_t kEntryKeyLength = 17;  // "0000-0000-0000-0:"

// The numbers of an entry line; -1 where a field does not read as a number.
struct TEntryFields {
    int32_t Module = -1;
    int32_t Submodule = -1;
    int32_t Prop = -1;
    int32_t Type = -1;
    bool operator==(const TEntryFields&) const = default;
};

// The fields by the general rules, for a line not in the usual form.
TEntryFields ReadEntryFieldsInFull(std::string_view line);
TEntryFields ReadEntryFieldsInFull(std::u16string_view line);

// The four digits of a field in its usual form, or -1 when the field needs the general rules.
template <typename TChar>
int32_t FourDigits(const TChar* field)
{
    int32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const auto digit = static_cast<uint32_t>(static_cast<std::make_unsigned_t<TChar>>(field[k])) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int32_t>(digit);
    }
    return value;
}

// The four fields of a line: characters 1-4, 6-9, 11-14 and 16, each read by ParseInteger (the separators
// between them are not looked at). In a UTF-16 line a character beyond ASCII reads as "?", which no field
// accepts. The usual form, "0001-0002-0003-0:", is read here without the general rules: they give the same
// numbers.
template <typename TChar>
TEntryFields ReadEntryFields(std::basic_string_view<TChar> line)
{
    TEntryFields fields;
    if (line.size() >= 16 && (fields.Module = FourDigits(&line[0])) >= 0 &&
        (fields.Submodule = FourDigits(&line[5])) >= 0 && (fields.Prop = FourDigits(&line[10])) >= 0 &&
        (line[15] == TChar('0') || line[15] == TChar('1'))) {
        fields.Type = line[15] - TChar('0');
        return fields;
    }
    return ReadEntryFieldsInFull(line);
}

inline bool IsBlankUnit(char16_t c) { return c <= 0x20; }

// A line that holds nothing but blanks (and control characters), or nothing.
template <typename TChar>
bool IsBlankLine(std::basic_string_view<TChar> line)
{
    for (const TChar c : line)
        if (static_cast<std::make_unsigned_t<TChar>>(c) > 0x20)
            return false;
    return true;
}

// A comment: ";" in column 1.
template <typename TChar>
bool IsCommentLine(std::basic_string_view<TChar> line)
{
    return !line.empty() && line[0] == TChar(';');
}

// The value of an entry line: what follows its first 17 characters, as stored (nothing when the line is
// shorter).
template <typename TChar>
std::basic_string_view<TChar> EntryValue(std::basic_string_view<TChar> line)
{
    return line.substr(std::min(line.size(), kEntryKeyLength));
}

// The text without its trailing blanks.
template <typename TChar>
std::basic_string_view<TChar> TrimBlankEnd(std::basic_string_view<TChar> text)
{
    size_t n = text.size();
    while (n > 0 && static_cast<std::make_unsigned_t<TChar>>(text[n - 1]) <= 0x20)
        --n;
    return text.substr(0, n);
}

// The integer of an integer entry's value (trimmed), by StrToNumber; a value that is no integer throws
// EConvertError at `fileName` and `line`.
int32_t EntryInteger(std::string_view value, const std::string& fileName, uint64_t line);

// The same of a UTF-16 value; a character beyond ASCII reads as "?".
int32_t EntryInteger(std::u16string_view value, const std::string& fileName, uint64_t line);

// The order that the entries of a file keep: modules ascending, submodules ascending within a module,
// properties strictly ascending within a submodule, and a type of 0 or 1.
class TEntryOrder {
public:
    explicit TEntryOrder(const std::string& fileName) : FFileName(fileName) {}

    // What the entry opens.
    struct TStep {
        bool NewModule = false;
        bool NewSubmodule = false;
    };

    // Takes up the order behind an entry that was read before (a version of the file read after another
    // picks it up at the lines that changed).
    void After(const TEntryFields& entry)
    {
        FModule = entry.Module;
        FSubmodule = entry.Submodule;
        FProp = entry.Prop;
    }

    // Takes the next entry of the file, at `line`; throws ELocalization ("Invalid property type in line 5!",
    // "Invalid module number in line 5!", ...) where it breaks the order. A field that reads -1 stands where
    // the order starts, so it is refused even on the first entry of a module.
    TStep Next(const TEntryFields& fields, uint64_t line)
    {
        if (fields.Type != 0 && fields.Type != 1)
            RaiseTypeError(line);
        TStep step;
        if (fields.Module < FModule || fields.Module < 0)
            RaiseNumberError("module", line);
        if (fields.Module > FModule) {
            step.NewModule = true;
            FModule = fields.Module;
            FSubmodule = -1;
            FProp = -1;
        }
        if (fields.Submodule < FSubmodule || fields.Submodule < 0)
            RaiseNumberError("submodule", line);
        if (fields.Submodule > FSubmodule) {
            step.NewSubmodule = true;
            FSubmodule = fields.Submodule;
            FProp = -1;
        }
        if (fields.Prop <= FProp)
            RaiseNumberError("property", line);
        FProp = fields.Prop;
        return step;
    }

private:
    [[noreturn]] void RaiseTypeError(uint64_t line) const;
    [[noreturn]] void RaiseNumberError(const char* what, uint64_t line) const;

    const std::string& FFileName;
    int32_t FModule = -1;
    int32_t FSubmodule = -1;
    int32_t FProp = -1;
};

}  // namespace quorvale
