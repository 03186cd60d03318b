// The text form of an entry's key.
#include "core/lng/EntryKey.h"

namespace quorvale {

namespace {

void AppendFourDigits(std::string& out, int32_t number)
{
    if (number >= 0 && number <= 9999) {
        // 407 gives 0, 4, 0 and 7; the range test above keeps the first quotient a single digit.
        const char digits[4] = {static_cast<char>('0' + number / 1000), static_cast<char>('0' + number / 100 % 10),
                                static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
        out.append(digits, 4);
        return;
    }
    // A number the format never holds: the last four characters of its decimal text behind three zeros.
    const std::string text = "000" + std::to_string(number);
    // The zeros guarantee at least four characters, so the subtraction cannot wrap: 12345 gives
    // "2345", and -5 gives "00-5", which ParseEntryKey refuses.
    out.append(text, text.size() - 4, 4);
}

}  // namespace

void AppendEntryKeyText(std::string& out, const TEntryKey& key)
{
    AppendFourDigits(out, key.Module);
    out += '-';
    AppendFourDigits(out, key.Submodule);
    out += '-';
    AppendFourDigits(out, key.Prop);
}

std::string EntryKeyText(const TEntryKey& key)
{
    std::string text;
    text.reserve(14);
    AppendEntryKeyText(text, key);
    return text;
}

std::optional<TEntryKey> ParseEntryKey(std::string_view text)
{
    // The length is tested first, since it keeps every index used here and below within the text.
    if (text.size() != 14 || text[4] != '-' || text[9] != '-')
        return std::nullopt;
    int32_t numbers[3] = {};
    for (size_t field = 0; field < 3; ++field) {
        for (size_t k = 0; k < 4; ++k) {
            // Fields start at 0, 5 and 10, four digits and a dash apart.
            const char c = text[field * 5 + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            // Four digits reach at most 9999, so this cannot overflow.
            numbers[field] = numbers[field] * 10 + (c - '0');
        }
    }
    return TEntryKey{numbers[0], numbers[1], numbers[2]};
}

}  // namespace quorvale
