// The two integer conversions of the format: ParseInteger, the strict one, and StrToNumber, which header
// and property values go through.
#include "core/lng/Localization.h"

#include "core/text/CodePage.h"

namespace quorvale {

// Turns the 8-bit text of header and property values into 32-bit integers and finishes error
// messages for display. StrToNumber takes text starting with a lowercase "0x" through its own
// lenient loop and hands everything else to the strict ParseInteger, whose empty result it turns
// into an EConvertError. ParseInteger itself reports failure only by returning no value, so field
// readers can call it without a try block.
std::optional<int32_t> ParseInteger(std::string_view text)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (text.empty())
        return std::nullopt;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    const bool hex = !rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X' ||
                                       (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')));
    if (hex) {
        const std::string_view digits = rest.substr(rest[0] == '0' ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        uint32_t value = 0;
        for (const char c : digits) {
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else
                return std::nullopt;
            // Checked before the shift by one digit, so value * 16 + digit still fits 32 bits;
            // leading zeros cost nothing.
            if (value > 0x0FFFFFFFu)
                return std::nullopt;
            value = value * 16 + digit;
        }
        if (negative)
            value = 0u - value;
        // Hex covers all 32 bits, so "$FFFFFFFF" gives -1 and "-$1" does too.
        return static_cast<int32_t>(value);
    }
    if (rest.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // 214748364 with a last digit 9 makes 2147483649, which still fits uint32_t; the exact
        // limit depends on the sign and is tested after the loop.
        if (value > 214748364u)
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!negative)
        return value <= 2147483647u ? std::optional<int32_t>(static_cast<int32_t>(value)) : std::nullopt;
    if (value > 2147483648u)
        return std::nullopt;
    // Negating while unsigned lets "-2147483648" through without signed overflow.
    return static_cast<int32_t>(0u - value);
}

// The lenient path never throws: "0x" alone gives 0, and "0x1G" gives 16 - 1 = 15.
int32_t StrToNumber(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        static constexpr std::string_view kDigits = "0123456789ABCDEF";
        uint32_t value = 0;
        for (char c : text.substr(2, 1000)) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            const size_t place = kDigits.find(c);
            // A character that is no digit counts as -1; the arithmetic keeps the low 32 bits.
            value = value * 16 + (place == std::string_view::npos ? 0xFFFFFFFFu : static_cast<uint32_t>(place));
        }
        return static_cast<int32_t>(value);
    }
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConvertError("'" + ActiveCodePage().ToUtf8(text) + "' is not a valid integer value");
}

std::string ErrorReportText(std::string message)
{
    // Compared unsigned, so a UTF-8 byte from 0x80 up also gets the "."; "!" sorts below it and
    // stays last.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

}  // namespace quorvale
