// The reading of printf-style format texts: which arguments a text reads, and of which types.
#include "core/checks/FormatArguments.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quorvale {

namespace {

// Turns a printf-style text into the list of arguments it reads, sorted by number and each listed
// once. ParseFormatArguments walks the text and hands each "%" that is not doubled to
// ReadConversion, which returns the parts of one conversion or nothing. Unnumbered conversions get
// running numbers, numbered ones keep their own, and a text that mixes them or contradicts itself
// gets a Problem instead of a finished list. FormatConversionLength uses the same reader for a
// single position, so both agree on what a conversion is.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// The argument class of a conversion letter.
char LetterClass(char letter)
{
    // Letters that share a class read the same type: "%u" and "%x" both give 'u'. Lower and upper
    // case of c and s stay apart. 0 means that the letter ends no conversion.
    switch (letter) {
    case 'd':
    case 'i': return 'i';
    case 'o':
    case 'u':
    case 'x':
    case 'X': return 'u';
    case 'c': return 'c';
    case 'C': return 'C';
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A': return 'f';
    case 's': return 's';
    case 'S': return 'S';
    case 'p': return 'p';
    case 'n': return 'n';
    default: return 0;
    }
}

// One conversion read from a "%": its end, its argument number (0 for none) and what it reads.
struct TConversion {
    size_t End = 0;
    uint32_t Number = 0;
    bool StarWidth = false;
    bool StarPrecision = false;
    std::string_view Size;
    char Class = 0;
};

// Reads a conversion that starts at text[begin] == '%'; none when the "%" is literal. Never looks past a
// character that cannot belong to a conversion, so no "%" is examined twice.
std::optional<TConversion> ReadConversion(std::string_view text, size_t begin, size_t& steps)
{
    const size_t n = text.size();
    size_t j = begin + 1;
    TConversion conversion;
    // Past the end this yields NUL, which is no digit, so the digit loops stop there without a
    // bounds test of their own. Each look counts as a step.
    auto at = [&](size_t k) {
        ++steps;
        return k < n ? text[k] : '\0';
    };
    // An argument number: digits and "$", the number from 1. Otherwise the digits are flags and width.
    {
        // k runs ahead while j stays, because digits mean an argument number only if "$" follows.
        // In "%05d" none does, so the digits are read again from j as the flag 0 and the width 5.
        size_t k = j;
        uint64_t number = 0;
        while (IsDigit(at(k))) {
            // The cap keeps a long run of digits from overflowing: number never exceeds
            // UINT32_MAX, so ten times it plus a digit fits in 64 bits.
            number = std::min<uint64_t>(number * 10 + static_cast<uint64_t>(text[k] - '0'), UINT32_MAX);
            ++k;
        }
        if (k > j && at(k) == '$' && number >= 1) {
            conversion.Number = static_cast<uint32_t>(number);
            j = k + 1;
        }
    }
    while (j < n && IsFlag(at(j)))
        ++j;
    if (at(j) == '*') {
        conversion.StarWidth = true;
        ++j;
    } else {
        while (IsDigit(at(j)))
            ++j;
    }
    if (at(j) == '.') {
        if (at(j + 1) == '*') {
            conversion.StarPrecision = true;
            j += 2;
        } else if (IsDigit(at(j + 1))) {
            ++j;
            while (IsDigit(at(j)))
                ++j;
        } else {
            return std::nullopt;
        }
    }
    // The first match wins, so a longer size must stand before its own prefix. With "l" ahead of
    // "ll", "%lld" would leave an "l" where the conversion letter is expected and be rejected.
    static constexpr std::string_view kSizes[] = {"hh", "h", "ll", "l", "L", "I64", "I32", "I", "j", "z", "t", "w"};
    for (const std::string_view size : kSizes) {
        steps += size.size();
        if (text.substr(j, size.size()) == size) {
            conversion.Size = text.substr(j, size.size());
            j += size.size();
            break;
        }
    }
    conversion.Class = LetterClass(at(j));
    if (conversion.Class == 0 || j >= n)
        return std::nullopt;
    conversion.End = j + 1;
    return conversion;
}

}  // namespace

TFormatArguments ParseFormatArguments(std::string_view text)
{
    TFormatArguments result;
    bool numbered = false, unnumbered = false, starInNumbered = false;
    uint32_t next = 1;
    size_t i = 0;
    while (i < text.size()) {
        ++result.Steps;
        if (text[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++result.Steps;
            i += 2;
            continue;
        }
        const auto conversion = ReadConversion(text, i, result.Steps);
        if (!conversion) {
            // Only the "%" is skipped; the characters after it are walked as ordinary text, so a
            // conversion further on is still found.
            ++i;
            continue;
        }
        const std::string_view spelling = text.substr(i, conversion->End - i);
        if (result.Conversions++ == 0)
            result.FirstConversion = spelling;
        if (conversion->Number != 0) {
            numbered = true;
            starInNumbered |= conversion->StarWidth || conversion->StarPrecision;
            result.Arguments.push_back({conversion->Number, conversion->Size, conversion->Class, spelling});
        } else {
            unnumbered = true;
            // Width, precision and value take their numbers in the order printf reads them:
            // "%*.*f" gives argument 1 and 2 as 'i' and 3 as 'f'.
            if (conversion->StarWidth)
                result.Arguments.push_back({next++, {}, 'i', spelling, true});
            if (conversion->StarPrecision)
                result.Arguments.push_back({next++, {}, 'i', spelling, true});
            result.Arguments.push_back({next++, conversion->Size, conversion->Class, spelling});
        }
        i = conversion->End;
    }
    // Returning here leaves Arguments as collected, neither sorted nor merged, so Problem has to
    // be looked at before the list is used.
    if (numbered && unnumbered) {
        result.Problem = "numbered and unnumbered conversions mixed";
        return result;
    }
    if (starInNumbered) {
        result.Problem = "\"*\" in a numbered conversion";
        return result;
    }
    // Numbered conversions may come in any order and read one argument more than once, with one type.
    if (!std::is_sorted(result.Arguments.begin(), result.Arguments.end(),
                        [](const TFormatArgument& a, const TFormatArgument& b) { return a.Number < b.Number; }))
        std::stable_sort(result.Arguments.begin(), result.Arguments.end(),
                         [](const TFormatArgument& a, const TFormatArgument& b) { return a.Number < b.Number; });
    // Each number once, in place.
    size_t kept = 0;
    // Equal numbers are neighbours after the sort, so comparing with the last kept entry is
    // enough: "%2$s %1$d %2$s" sorts to 1, 2, 2 and keeps two. The sort is stable, so the message
    // names the earlier spelling first. Unnumbered arguments are already distinct and pass
    // unchanged.
    for (size_t k = 0; k < result.Arguments.size(); ++k) {
        const TFormatArgument& argument = result.Arguments[k];
        if (kept > 0 && result.Arguments[kept - 1].Number == argument.Number) {
            if (!result.Arguments[kept - 1].SameType(argument)) {
                result.Problem = "argument " + std::to_string(argument.Number) + " read as " +
                                 std::string(result.Arguments[kept - 1].Spelling) + " and as " +
                                 std::string(argument.Spelling);
                return result;
            }
            continue;
        }
        result.Arguments[kept++] = argument;
    }
    result.Arguments.resize(kept);
    return result;
}

size_t FormatConversionLength(std::string_view text, size_t begin)
{
    // A result of 0 means that no conversion starts here, also for a begin past the end. "%%"
    // counts as 2, and "%-5d" gives 4.
    if (begin >= text.size() || text[begin] != '%')
        return 0;
    if (begin + 1 < text.size() && text[begin + 1] == '%')
        return 2;
    size_t steps = 0;
    const auto conversion = ReadConversion(text, begin, steps);
    return conversion ? conversion->End - begin : 0;
}

}  // namespace quorvale
