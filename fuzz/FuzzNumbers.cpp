// The two integer conversions on arbitrary text. ParseInteger is held to a model of its rules written the
// other way round (strip, count significant digits, compare with the limits); StrToNumber must give what
// ParseInteger gives wherever the text does not begin with "0x", throw exactly where ParseInteger fails,
// and read "0x" texts without throwing, agreeing with ParseInteger where both read the whole text.
#include "FuzzCommon.h"

#include <cstring>

using namespace quorvale;
using namespace quorvale::fuzz;

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What ParseInteger should give: the digits after spaces, a sign and a hexadecimal prefix, without leading
// zeros, must number at most 8 (hexadecimal, any 32 bits) or give at most 2^31 - 1 (2^31 with "-").
std::optional<int32_t> ModelParseInteger(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    std::string_view digits = text.substr(i);
    bool hex = false;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        hex = true;
        digits.remove_prefix(2);
    } else if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
        hex = true;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits)
        if (hex ? HexDigit(c) < 0 : (c < '0' || c > '9'))
            return std::nullopt;
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    uint64_t value = 0;
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    for (const char c : significant)
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(HexDigit(c));
    if (hex)
        return static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - value : value));
    if (value > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectFuzzCodePage(1252);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> parsed = ParseInteger(text);  // declared never to throw
    FUZZ_CHECK(parsed == ModelParseInteger(text));

    std::optional<int32_t> number;
    std::string message;
    try {
        number = StrToNumber(text);
    } catch (const EConvertError& error) {
        message = error.what();
    }
    if (text.starts_with("0x")) {
        FUZZ_CHECK(number.has_value());
        // StrToNumber reads at most 1000 digits and takes a NUL as a bad digit; ParseInteger stops at a NUL.
        if (parsed && text.size() <= 2 + 1000 && text.find('\0') == std::string_view::npos)
            FUZZ_CHECK(*number == *parsed);
    } else {
        FUZZ_CHECK(number == parsed);
        // The message quotes the whole text (what() of a message with a NUL in it stops at the NUL).
        if (!parsed && text.find('\0') == std::string_view::npos)
            FUZZ_CHECK(message == "'" + ActiveCodePage().ToUtf8(text) + "' is not a valid integer value");
    }
    return 0;
}
