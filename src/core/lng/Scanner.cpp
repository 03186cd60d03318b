// The scanner of the .lng format: the mark, the lines of a file's bytes, and the fields, value and order of
// its entry lines.
#include "core/lng/Scanner.h"

#include "core/lng/Numbers.h"

#include <cstring>

namespace quorvale {

void CheckByteOrderMark(std::string_view bytes, const std::string& fileName, const std::string& shownName)
{
    if (!HasByteOrderMark(bytes))
        throw ELocalization(shownName + " is not a Unicode file!", fileName);
}

void CheckByteOrderMark(std::string_view bytes, const std::string& fileName)
{
    if (!HasByteOrderMark(bytes))
        CheckByteOrderMark(bytes, fileName, PathForDisplay(fileName));
}

size_t CopyUnitsWithoutLF(char16_t* out, std::string_view bytes, size_t begin, size_t end)
{
    // The units as they lie (the program runs on little-endian machines only), then any LF taken out.
    const size_t count = (end - begin) / 2;
    std::memcpy(out, bytes.data() + begin, 2 * count);
    return static_cast<size_t>(std::remove(out, out + count, u'\n') - out);
}

namespace {

// A field as ParseInteger reads it; positions count from 1, and a field the line does not reach is cut
// short or empty. A character beyond ASCII reads as "?".
template <typename TChar>
int32_t FieldNumber(std::basic_string_view<TChar> line, size_t position, size_t length)
{
    if (position - 1 >= line.size())
        return -1;
    const auto field = line.substr(position - 1, length);
    char narrow[4];
    for (size_t k = 0; k < field.size(); ++k) {
        const auto c = static_cast<std::make_unsigned_t<TChar>>(field[k]);
        narrow[k] = sizeof(TChar) == 1 || c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ParseInteger(std::string_view(narrow, field.size())).value_or(-1);
}

template <typename TChar>
TEntryFields ReadFields(std::basic_string_view<TChar> line)
{
    TEntryFields fields;
    fields.Module = FieldNumber(line, 1, 4);
    fields.Submodule = FieldNumber(line, 6, 4);
    fields.Prop = FieldNumber(line, 11, 4);
    fields.Type = FieldNumber(line, 16, 1);
    return fields;
}

}  // namespace

TEntryFields ReadEntryFieldsInFull(std::string_view line) { return ReadFields(line); }

TEntryFields ReadEntryFieldsInFull(std::u16string_view line) { return ReadFields(line); }

int32_t EntryInteger(std::string_view value, const std::string& fileName, uint64_t line)
{
    try {
        return StrToNumber(TrimBlankEnd(value));
    } catch (EConvertError& error) {
        error.FileName = fileName;
        error.Line = line;
        throw;
    }
}

int32_t EntryInteger(std::u16string_view value, const std::string& fileName, uint64_t line)
{
    value = TrimBlankEnd(value);
    std::string narrow(value.size(), '?');
    for (size_t k = 0; k < value.size(); ++k)
        if (value[k] < 0x80)
            narrow[k] = static_cast<char>(value[k]);
    return EntryInteger(std::string_view(narrow), fileName, line);
}

void TEntryOrder::RaiseTypeError(uint64_t line) const
{
    throw ELocalization("Invalid property type in line " + std::to_string(line) + "!", FFileName, line);
}

void TEntryOrder::RaiseNumberError(const char* what, uint64_t line) const
{
    throw ELocalization(std::string("Invalid ") + what + " number in line " + std::to_string(line) + "!", FFileName,
                        line);
}

}  // namespace quorvale
