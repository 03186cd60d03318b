// Helpers shared by the fuzz targets: a check that stops the run with a message, and a plain, unoptimised
// reading of a .lng file (whole lines, converted in one go) that the targets hold the core's readers to.
#pragma once

#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::fuzz {

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Picks the program's code page once, before the first input: QUORVALE_CODEPAGE when set, else `fallback`.
inline void SelectFuzzCodePage(unsigned fallback)
{
    const char* requested = std::getenv("QUORVALE_CODEPAGE");
    SelectCodePage(requested != nullptr && *requested != '\0' ? RequestedCodePageNumber() : fallback);
}

// The file's bytes read as lines, the simple way: after the mark, code units up to each CR, LF dropped.
// `AtEnd` follows the loader's test "position below size": a single byte left after the last CR still
// counts as data and gives one more (empty) line.
class TPlainLines {
public:
    TPlainLines(const uint8_t* data, size_t size) : FData(data), FSize(size), FPosition(size >= 2 ? 2 : size) {}

    bool HasMark() const { return FSize >= 2 && FData[0] == 0xFF && FData[1] == 0xFE; }
    bool AtEnd() const { return FPosition >= FSize; }

    std::string Next()
    {
        std::u16string units;
        while (FPosition + 2 <= FSize) {
            const auto u = static_cast<char16_t>(FData[FPosition] | (FData[FPosition + 1] << 8));
            FPosition += 2;
            if (u == u'\r')
                return ActiveCodePage().ToAnsi(units);
            if (u != u'\n')
                units += u;
        }
        FPosition = FSize;  // a byte left over is ignored
        return ActiveCodePage().ToAnsi(units);
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPosition;
};

inline bool IsBlankText(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

inline std::string_view PlainField(std::string_view line, size_t position, size_t length)
{
    return position - 1 < line.size() ? line.substr(position - 1, length) : std::string_view();
}

// The header as the catalogue accepts it, from whole lines: none when the file is not usable.
inline std::optional<TAvailableLocalization> PlainHeader(const uint8_t* data, size_t size)
{
    TPlainLines lines(data, size);
    if (!lines.HasMark())
        return std::nullopt;
    if (lines.Next() != "Localization[V1.0]")
        return std::nullopt;
    auto value = [&](std::string_view key) -> std::optional<std::string> {
        const std::string line = lines.Next();
        if (line.size() < key.size() || line.compare(0, key.size(), key) != 0)
            return std::nullopt;
        std::string kept = line.substr(key.size(), 1000);
        // Under UTF-8 a character that the cut would split is left out whole.
        const auto byte = [](char c) { return static_cast<unsigned char>(c); };
        if (ActiveCodePage().Number() == 65001 && line.size() > key.size() + 1000 &&
            (byte(line[key.size() + 1000]) & 0xC0) == 0x80) {
            size_t end = 1000;
            while (end > 0 && (byte(kept[end - 1]) & 0xC0) == 0x80)
                --end;  // the split character's continuation bytes
            if (end > 0)
                --end;  // and its first byte
            kept.resize(end);
        }
        return kept;
    };
    TAvailableLocalization entry;
    try {
        const auto name = value("0000-0000-0000-0:");
        if (!name)
            return std::nullopt;
        const auto id = value("0000-0000-0001-1:");
        if (!id)
            return std::nullopt;
        const int32_t langID = StrToNumber(*id);
        const auto header = value("0000-0000-0002-1:");
        if (!header)
            return std::nullopt;
        entry.HeaderNumber = StrToNumber(*header);
        entry.LangName = *name;
        entry.LangID = static_cast<uint16_t>(static_cast<uint32_t>(langID) & 0xFFFF);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return entry;
}

// One property of a plainly loaded file.
struct TPlainProp {
    int32_t Module, Submodule, Number;
    int PropType;
    std::string Text;
    int32_t Int;
    bool operator==(const TPlainProp&) const = default;
};

// The outcome of a plain load: the properties in file order, or the error's kind and message.
struct TPlainLoad {
    std::vector<TPlainProp> Props;
    std::string ErrorKind;  // "", "ELocalization" or "EConvertError"
    std::string Message;
};

// The loader's rules applied line by line to whole lines.
inline TPlainLoad PlainLoad(const uint8_t* data, size_t size, const std::string& fileName)
{
    TPlainLoad result;
    TPlainLines lines(data, size);
    if (!lines.HasMark()) {
        result.ErrorKind = "ELocalization";
        result.Message = PathForDisplay(fileName) + " is not a Unicode file!";
        return result;
    }
    for (int k = 0; k < 3; ++k)
        lines.Next();
    uint64_t lineNumber = 3;
    int32_t lastModule = -1, lastSubmodule = -1, lastProp = -1;
    auto fail = [&](std::string kind, std::string message) {
        result.Props.clear();
        result.ErrorKind = std::move(kind);
        result.Message = std::move(message);
        return result;
    };
    auto number = [](std::string_view field) { return ParseInteger(field).value_or(-1); };
    while (!lines.AtEnd()) {
        const std::string whole = lines.Next();
        ++lineNumber;
        const std::string n = std::to_string(lineNumber);
        if (IsBlankText(whole) || whole[0] == ';')
            continue;
        // The loader keeps the key and 99,999 bytes of value, whole characters only.
        const std::string_view line =
            std::string_view(whole).substr(0, ActiveCodePage().CharacterPrefix(whole, 17 + 99999));
        const int32_t module = number(PlainField(line, 1, 4));
        const int32_t submodule = number(PlainField(line, 6, 4));
        const int32_t prop = number(PlainField(line, 11, 4));
        const int32_t type = number(PlainField(line, 16, 1));
        if (type != 0 && type != 1)
            return fail("ELocalization", "Invalid property type in line " + n + "!");
        if (module < 0 || module < lastModule)
            return fail("ELocalization", "Invalid module number in line " + n + "!");
        if (module > lastModule) {
            lastModule = module;
            lastSubmodule = -1;
            lastProp = -1;
        }
        if (submodule < 0 || submodule < lastSubmodule)
            return fail("ELocalization", "Invalid submodule number in line " + n + "!");
        if (submodule > lastSubmodule) {
            lastSubmodule = submodule;
            lastProp = -1;
        }
        if (prop <= lastProp)
            return fail("ELocalization", "Invalid property number in line " + n + "!");
        lastProp = prop;
        std::string_view value = line.size() > 17 ? line.substr(17) : std::string_view();
        while (!value.empty() && static_cast<unsigned char>(value.back()) <= 0x20)
            value.remove_suffix(1);
        TPlainProp p{module, submodule, prop, type, {}, 0};
        if (type == 0) {
            p.Text = value;
        } else {
            try {
                p.Int = StrToNumber(value);
            } catch (const EConvertError& error) {
                return fail("EConvertError", error.what());
            }
        }
        result.Props.push_back(std::move(p));
    }
    return result;
}

// The properties of a loaded tree in walk order, checking the tree's invariants on the way.
inline std::vector<TPlainProp> FlattenTree(const TLocalization& tree)
{
    std::vector<TPlainProp> props;
    for (const TModule& module : tree.Modules) {
        FUZZ_CHECK(!module.Submodules.empty());
        FUZZ_CHECK(module.Number >= 0 && module.Number <= 9999);
        for (const TSubmodule& submodule : module.Submodules) {
            FUZZ_CHECK(!submodule.Props.empty());
            FUZZ_CHECK(submodule.Number >= 0 && submodule.Number <= 9999);
            for (const TProp& prop : submodule.Props) {
                FUZZ_CHECK(prop.Number <= 9999);
                FUZZ_CHECK(prop.PropType == 0 || prop.PropType == 1);
                FUZZ_CHECK(prop.IntValue().has_value() == (prop.PropType == 1));
                FUZZ_CHECK(prop.PropType == 0 || prop.Text().empty());
                FUZZ_CHECK(prop.Text().size() <= 99999);
                FUZZ_CHECK(prop.Text().empty() || static_cast<unsigned char>(prop.Text().back()) > 0x20);
                props.push_back({module.Number, submodule.Number, static_cast<int32_t>(prop.Number),
                                 static_cast<uint8_t>(prop.PropType), std::string(prop.Text()),
                                 prop.IntValue().value_or(0)});
            }
        }
    }
    for (size_t k = 1; k < props.size(); ++k) {
        const auto& a = props[k - 1];
        const auto& b = props[k];
        FUZZ_CHECK(a.Module < b.Module ||
                   (a.Module == b.Module &&
                    (a.Submodule < b.Submodule || (a.Submodule == b.Submodule && a.Number < b.Number))));
    }
    return props;
}

}  // namespace quorvale::fuzz
