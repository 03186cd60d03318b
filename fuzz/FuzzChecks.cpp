// The parsing behind the placeholder and accelerator checks, on arbitrary text, held to a plain model of
// their rules: conversions are found with one regular expression tried at each "%", markers by reading the
// rest of the text token by token. Both checks then run on the two halves of the input as a pair. The
// steps each parse reports stay within a small multiple of the text's length.
#include "FuzzCommon.h"
#include "core/checks/Accelerators.h"
#include "core/checks/CheckTable.h"
#include "core/checks/FormatArguments.h"
#include "core/checks/TextChecks.h"

#include <map>
#include <regex>

using namespace quorvale;
using namespace quorvale::fuzz;

namespace {

// Accelerator markers: "&&" and "&" before a blank or at the end are literal, any other "&" takes the next
// character.
size_t ModelAccelerators(std::string_view rest)
{
    size_t markers = 0;
    while (!rest.empty()) {
        if (rest.starts_with("&&") || rest == "&" || rest.starts_with("& ")) {
            rest.remove_prefix(rest.starts_with("&&") ? 2 : 1);
        } else if (rest.starts_with('&')) {
            ++markers;
            rest.remove_prefix(2);
        } else {
            rest.remove_prefix(1);
        }
    }
    return markers;
}

struct TModelArgument {
    uint64_t Number;
    std::string Type;  // size, then the class of the letter
    bool operator==(const TModelArgument&) const = default;
};

struct TModelFormat {
    size_t Conversions = 0;
    bool Malformed = false;
    std::vector<TModelArgument> Arguments;  // by number, each once
};

char ModelClass(char letter)
{
    static const std::map<char, char> classes = {{'d', 'i'}, {'i', 'i'}, {'o', 'u'}, {'u', 'u'}, {'x', 'u'},
                                                 {'X', 'u'}, {'c', 'c'}, {'C', 'C'}, {'e', 'f'}, {'E', 'f'},
                                                 {'f', 'f'}, {'F', 'f'}, {'g', 'f'}, {'G', 'f'}, {'a', 'f'},
                                                 {'A', 'f'}, {'s', 's'}, {'S', 'S'}, {'p', 'p'}, {'n', 'n'}};
    return classes.at(letter);
}

TModelFormat ModelFormat(const std::string& text)
{
    // %, argument number N$ (N from 1), flags, width, precision, size, letter.
    static const std::regex conversion(
        R"(%(?:(0*[1-9][0-9]*)\$)?[-+ #0]*(\*|[0-9]*)(?:\.(\*|[0-9]+))?(hh|h|ll|l|L|I64|I32|I|j|z|t|w)?)"
        R"(([diouxXcCeEfFgGaAsSpn]))");
    TModelFormat model;
    std::map<uint64_t, std::string> numbered;
    bool anyNumbered = false, anyUnnumbered = false;
    uint64_t next = 1;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        if (text.compare(i, 2, "%%") == 0) {
            i += 2;
            continue;
        }
        std::smatch match;
        if (!std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(i), text.cend(), match, conversion,
                               std::regex_constants::match_continuous)) {
            ++i;
            continue;
        }
        ++model.Conversions;
        const std::string type = match[4].str() + ModelClass(match[5].str()[0]);
        const bool stars = match[2] == "*" || match[3] == "*";
        if (match[1].matched) {
            anyNumbered = true;
            model.Malformed |= stars;
            std::string digits = match[1].str();
            digits.erase(0, digits.find_first_not_of('0'));
            const uint64_t number =
                digits.size() > 10 ? UINT32_MAX : std::min<uint64_t>(std::stoull(digits), UINT32_MAX);
            const auto [at, added] = numbered.emplace(number, type);
            model.Malformed |= !added && at->second != type;
        } else {
            anyUnnumbered = true;
            if (match[2] == "*")
                numbered.emplace(next++, "i");
            if (match[3] == "*")
                numbered.emplace(next++, "i");
            numbered.emplace(next++, type);
        }
        i += static_cast<size_t>(match.length(0));
    }
    model.Malformed |= anyNumbered && anyUnnumbered;
    for (const auto& [number, type] : numbered)
        model.Arguments.push_back({number, type});
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectFuzzCodePage(1252);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)  // the model's regular expression recurses per character
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    size_t steps = 0;
    const size_t markers = CountAccelerators(text, &steps);
    FUZZ_CHECK(markers == ModelAccelerators(text));
    FUZZ_CHECK(steps <= text.size());
    FUZZ_CHECK(RemoveAcceleratorMarkers(text).size() == text.size() - markers);

    const TFormatArguments parsed = ParseFormatArguments(text);
    const TModelFormat model = ModelFormat(text);
    FUZZ_CHECK(parsed.Conversions == model.Conversions);
    FUZZ_CHECK(parsed.Problem.empty() == !model.Malformed);
    FUZZ_CHECK(parsed.Steps <= 40 * (text.size() + 1));
    if (!model.Malformed) {
        std::vector<TModelArgument> arguments;
        for (const TFormatArgument& argument : parsed.Arguments) {
            FUZZ_CHECK(!argument.Spelling.empty() && argument.Spelling[0] == '%');
            arguments.push_back({argument.Number, std::string(argument.Size) + argument.Class});
        }
        FUZZ_CHECK(arguments == model.Arguments);
    }

    // The checks on the two halves as a pair, both ways round, and on the text against itself, where they
    // find nothing.
    const std::string_view whole(text);
    const std::string_view first = whole.substr(0, size / 2), second = whole.substr(size / 2);
    std::vector<TIssue> issues;
    CheckPlaceholder(first, second, issues);
    CheckPlaceholder(second, first, issues);
    CheckAccelerator(first, second, issues);
    CheckAccelerator(second, first, issues);
    issues.clear();
    CheckPlaceholder(whole, whole, issues);
    CheckAccelerator(whole, whole, issues);
    FUZZ_CHECK(issues.empty());
    return 0;
}
