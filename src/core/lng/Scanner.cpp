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

// The four digits of a field in its usual form, or -1 when the field needs the full rules.
template <typename TChar>
int32_t FourDigits(const TChar* field)
{
    int32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const auto digit = static_cast<uint32_t>(field[k]) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int32_t>(digit);
    }
    return value;
}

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
    // The usual form, "0001-0002-0003-0:", read without the general rules: they give the same numbers.
    if (line.size() >= 16 && (fields.Module = FourDigits(&line[0])) >= 0 &&
        (fields.Submodule = FourDigits(&line[5])) >= 0 && (fields.Prop = FourDigits(&line[10])) >= 0 &&
        (line[15] == TChar('0') || line[15] == TChar('1'))) {
        fields.Type = line[15] - TChar('0');
        return fields;
    }
    fields.Module = FieldNumber(line, 1, 4);
    fields.Submodule = FieldNumber(line, 6, 4);
    fields.Prop = FieldNumber(line, 11, 4);
    fields.Type = FieldNumber(line, 16, 1);
    return fields;
}

[[noreturn]] void RaiseLineError(const std::string& fileName, const char* what, uint64_t line)
{
    throw ELocalization(std::string("Invalid ") + what + " number in line " + std::to_string(line) + "!", fileName,
                        line);
}

}  // namespace

TEntryFields ReadEntryFields(std::string_view line) { return ReadFields(line); }

TEntryFields ReadEntryFields(std::u16string_view line) { return ReadFields(line); }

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

TEntryOrder::TStep TEntryOrder::Next(const TEntryFields& fields, uint64_t line)
{
    if (fields.Type != 0 && fields.Type != 1)
        throw ELocalization("Invalid property type in line " + std::to_string(line) + "!", FFileName, line);
    TStep step;
    if (fields.Module < FModule || fields.Module < 0)
        RaiseLineError(FFileName, "module", line);
    if (fields.Module > FModule) {
        step.NewModule = true;
        FModule = fields.Module;
        FSubmodule = -1;
        FProp = -1;
    }
    if (fields.Submodule < FSubmodule || fields.Submodule < 0)
        RaiseLineError(FFileName, "submodule", line);
    if (fields.Submodule > FSubmodule) {
        step.NewSubmodule = true;
        FSubmodule = fields.Submodule;
        FProp = -1;
    }
    if (fields.Prop <= FProp)
        RaiseLineError(FFileName, "property", line);
    FProp = fields.Prop;
    return step;
}

}  // namespace quorvale
