/*
 * Checks a translated localization file against its reference and reports what differs in a
 * suspicious way. CheckPair walks both trees together in key order, hands the two texts of a
 * shared key to the checks that the set enables, and turns the issues they append into findings
 * with a key and a line. The checks on single texts keep no state; they rest on small parsers for
 * format conversions and for "&" markers. Ending marks and the letter test depend on the active
 * code page, so that has to be chosen before the marks are built and the checks run.
 */
#include "core/Checks.h"

#include "core/CodePage.h"
#include "core/Comparison.h"

#include <algorithm>
#include <unordered_map>

namespace quorvale {

namespace {

// The row order must follow the enumerators, because CheckInfo indexes by enum value. The severity
// is that of the check as a whole; a single issue can carry a milder one, as CheckAccelerator does
// with its warnings.
constexpr TCheckInfo kChecks[] = {
    {TCheck::Placeholder, "placeholder", TSeverity::Error, true,
     "The format conversions (%d, %1$s, ...) of the translation read other arguments than the reference's."},
    {TCheck::Accelerator, "accelerator", TSeverity::Error, true,
     "The translation has another number of access-key markers (&) than the reference."},
    {TCheck::Blank, "blank", TSeverity::Error, true, "The reference text is not empty and the translation is."},
    {TCheck::Whitespace, "whitespace", TSeverity::Warning, true,
     "One text begins with a space or tab and the other does not."},
    {TCheck::Ending, "ending", TSeverity::Warning, true,
     "The reference ends in an ellipsis or a colon and the translation does not."},
    {TCheck::Type, "type", TSeverity::Warning, true, "The key is a text in one file and an integer in the other."},
    {TCheck::Untranslated, "untranslated", TSeverity::Info, false,
     "The translation equals the reference text in a language of another primary language."},
    {TCheck::DuplicateLanguage, "duplicate-language", TSeverity::Warning, true,
     "Two files of the directory carry the same language identifier; the lookup takes the first."},
    {TCheck::Missing, "missing", TSeverity::Error, true,
     "A text entry of the reference is missing from the translation."},
    {TCheck::Unnecessary, "unnecessary", TSeverity::Warning, true,
     "A text entry of the translation has no counterpart in the reference."},
    {TCheck::Format, "format", TSeverity::Error, true, "The file fails to load."},
    {TCheck::Outdated, "outdated", TSeverity::Warning, true,
     "The reference text changed after the translation was made (from git history or --since)."},
};
// Compares the number of rows alone; their order has to be kept by hand.
static_assert(std::size(kChecks) == kCheckCount);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "0" is a flag here, so in "%05d" the 0 is taken as a flag and the 5 as the width. The space is
// one too, so "% d" is a conversion.
bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// The argument class of a conversion letter.
char LetterClass(char letter)
{
    // Letters that read the same type of argument share a class: "%x" against "%X" is no
    // difference, while "%d" against "%u" is one. 0 marks a letter that ends no conversion.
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

std::string_view ClassName(char typeClass)
{
    switch (typeClass) {
    case 'i': return "int";
    case 'u': return "unsigned int";
    case 'c': return "char";
    case 'C': return "wide char";
    case 'f': return "float";
    case 's': return "string";
    case 'S': return "wide string";
    case 'p': return "pointer";
    case 'n': return "count";
    default: return "?";
    }
}

// "%ld (l int)": a conversion and the type it reads.
std::string Describe(const TFormatArgument& argument)
{
    // For an argument taken by a star the spelling is the whole conversion, so "%*d" gives "the *
    // of %*d (int)" for its width.
    std::string text = argument.Star ? "the * of " : "";
    text += argument.Spelling;
    text += " (";
    if (!argument.Size.empty()) {
        text += argument.Size;
        text += ' ';
    }
    text += ClassName(argument.Class);
    text += ')';
    return text;
}

// One conversion read from a "%": its end, its argument number (0 for none) and what it reads.
struct TConversion {
    // Index just past the conversion letter, where the caller goes on reading.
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
    // text[begin] must be the "%". The parts are read in the order number, flags, width,
    // precision, size, letter. "%1$-5.2f" gives number 1, flag "-", width 5, precision 2, class
    // 'f' and an End 8 past the "%". Width and precision digits are skipped, not kept, since they
    // read no argument.
    const size_t n = text.size();
    size_t j = begin + 1;
    TConversion conversion;
    // Reads as '\0' past the end, which is no digit, flag or letter, so the steps below need no
    // bounds checks of their own. It also counts the characters looked at.
    auto at = [&](size_t k) {
        ++steps;
        return k < n ? text[k] : '\0';
    };
    // An argument number: digits and "$", the number from 1. Otherwise the digits are flags and width.
    {
        size_t k = j;
        uint64_t number = 0;
        while (IsDigit(at(k))) {
            // Held at UINT32_MAX, so a long run of digits cannot wrap round to a small,
            // valid-looking number.
            number = std::min<uint64_t>(number * 10 + static_cast<uint64_t>(text[k] - '0'), UINT32_MAX);
            ++k;
        }
        // j moves only when the "$" is there. In "%5d" it stays on the 5, which is then read again
        // as the width.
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
    // Longer sizes stand before their own prefixes. With "l" ahead of "ll", "%lld" would take one
    // "l", meet the other as its letter and be turned down as no conversion.
    static constexpr std::string_view kSizes[] = {"hh", "h", "ll", "l", "L", "I64", "I32", "I", "j", "z", "t", "w"};
    for (const std::string_view size : kSizes) {
        steps += size.size();
        // j is never past the end here, because it has moved only over characters that exist;
        // substr would throw otherwise.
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

void AddIssue(std::vector<TIssue>& out, TCheck check, TSeverity severity, std::string message)
{
    out.push_back({check, severity, std::move(message)});
}

// Only 1 takes the singular: "1 conversion", "0 conversions", "3 conversions".
std::string Count(size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// An empty ending must not match, since ends_with is true for an empty string. TEndingMarks leaves
// a mark empty when the code page lacks the character.
bool EndsWith(std::string_view text, std::string_view end) { return !end.empty() && text.ends_with(end); }

// Whether a character, given as a code point, counts as a letter for the untranslated check: ASCII
// letters, the letters of Latin-1, and the blocks of the world's scripts (their punctuation and symbol
// blocks left out). Digits of other scripts count too; the check needs only a rough "is this words".
bool IsLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Controls, signs and punctuation of Latin-1, together with the few ordinal and micro signs
    // among them.
    if (c < 0xC0)
        return false;
    // The multiplication and division signs, which sit among the accented letters.
    if (c == 0xD7 || c == 0xF7)
        return false;
    if (c < 0x2000)
        return true;
    if (c < 0x3040)  // general punctuation, symbols, arrows, boxes, CJK punctuation
        return false;
    // Kana and the CJK ideographs up to 0x9FFF, then the Hangul syllables.
    if (c < 0xA000 || (c >= 0xAC00 && c < 0xD7B0))
        return true;
    // Fullwidth Latin capitals and small letters, then halfwidth kana. What lies beyond, such as
    // emoji, is no letter.
    return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

// At least two letters in 8-bit text of the program's code page.
bool HasTwoLetters(std::string_view text)
{
    // Converted first, because a byte of the code page says nothing about its character without
    // the table.
    const std::string utf8 = ActiveCodePage().ToUtf8(text);
    int letters = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone, which relies on ToUtf8 returning well-formed
        // UTF-8.
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        // The shifted mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // The count rises only for a letter, and the second one ends the scan.
        if (IsLetter(c) && ++letters >= 2)
            return true;
        i += length;
    }
    return false;
}

}  // namespace

std::string_view SeverityName(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Info: return "info";
    case TSeverity::Warning: return "warning";
    case TSeverity::Error: return "error";
    }
    // Here for a value outside the enumerators; the cases above return for the rest.
    return "error";
}

std::span<const TCheckInfo> CheckTable() { return kChecks; }

// Takes the row at the enum value without a range check.
const TCheckInfo& CheckInfo(TCheck check) { return kChecks[static_cast<size_t>(check)]; }

// A linear search by exact name; nullopt tells the caller that no check is called that.
std::optional<TCheck> FindCheck(std::string_view name)
{
    for (const TCheckInfo& info : kChecks)
        if (name == info.Name)
            return info.Check;
    return std::nullopt;
}

// Follows the flag in each row, so turning a check on or off by default is a change to the table
// alone.
TCheckSet TCheckSet::Defaults()
{
    TCheckSet set;
    for (const TCheckInfo& info : kChecks)
        if (info.OnByDefault)
            set.Add(info.Check);
    return set;
}

TCheckSet TCheckSet::All()
{
    TCheckSet set;
    for (const TCheckInfo& info : kChecks)
        set.Add(info.Check);
    return set;
}

TCheckSet& TCheckSet::Add(TCheck check)
{
    // Bit number equals enum value: the check with value 3 sets 1u << 3 = 8.
    FBits |= 1u << static_cast<unsigned>(check);
    return *this;
}

TCheckSet& TCheckSet::Remove(TCheck check)
{
    FBits &= ~(1u << static_cast<unsigned>(check));
    return *this;
}

// ---------------------------------------------------------------------------------------------------------

TFormatArguments ParseFormatArguments(std::string_view text)
{
    // Lists the arguments a text would read, sorted by number and each once. "%d of %*s" has two
    // conversions but three arguments: 1 for "%d", 2 for the star and 3 for the string. When
    // Problem is set the list is left as it stood, possibly unsorted and with repeats, so callers
    // test Problem first.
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
        // The pair is skipped whole; stepping by one would take the second "%" of "%%d" as the
        // start of "%d".
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++result.Steps;
            i += 2;
            continue;
        }
        const auto conversion = ReadConversion(text, i, result.Steps);
        // This "%" is literal. Moving on by one character lets a real conversion right after it
        // still be found.
        if (!conversion) {
            ++i;
            continue;
        }
        const std::string_view spelling = text.substr(i, conversion->End - i);
        // The first spelling is kept for CheckPlaceholder's message about conversions that the
        // reference does not have.
        if (result.Conversions++ == 0)
            result.FirstConversion = spelling;
        if (conversion->Number != 0) {
            numbered = true;
            // The star's own argument is not recorded here; the flag turns the whole text into a
            // problem below.
            starInNumbered |= conversion->StarWidth || conversion->StarPrecision;
            result.Arguments.push_back({conversion->Number, conversion->Size, conversion->Class, spelling});
        } else {
            unnumbered = true;
            // printf takes the width, then the precision, then the value, so "%*.*f" reads
            // arguments 1, 2 and 3 in that order.
            if (conversion->StarWidth)
                result.Arguments.push_back({next++, {}, 'i', spelling, true});
            if (conversion->StarPrecision)
                result.Arguments.push_back({next++, {}, 'i', spelling, true});
            result.Arguments.push_back({next++, conversion->Size, conversion->Class, spelling});
        }
        i = conversion->End;
    }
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
    // Packs the sorted list in place; kept never passes k, so no unread entry is overwritten.
    // "%2$s %1$d %2$s" sorts to 1, 2, 2 and ends as 1, 2. Because the sort is stable, the spelling
    // kept for a repeated number is the one that comes first in the text.
    for (size_t k = 0; k < result.Arguments.size(); ++k) {
        const TFormatArgument& argument = result.Arguments[k];
        // Comparing with the last kept entry is enough, since equal numbers are neighbours after
        // sorting.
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

// Tells three uses of "&" apart: "&&" is a literal ampersand, one before a space or at the end is
// literal as well, and any other marks the next character. "Save && E&xit" therefore counts 1.
// `steps` may be null, and a text without "&" adds nothing to it.
size_t CountAccelerators(std::string_view text, size_t* steps)
{
    size_t count = 0, examined = 0;
    // Most texts have no "&" at all; the search for one is much faster than the walk below.
    const size_t first = text.find('&');
    if (first == std::string_view::npos)
        return 0;
    for (size_t i = first; i < text.size();) {
        ++examined;
        if (text[i] != '&') {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            i += 2;
        } else if (i + 1 >= text.size() || text[i + 1] == ' ') {
            ++i;
        } else {
            ++count;
            // Steps over the marked character together with its marker.
            i += 2;
        }
    }
    if (steps)
        *steps += examined;
    return count;
}

// Must read "&" by the same rules as CountAccelerators. "E&xit" becomes "Exit", while a literal
// "&" stays.
std::string RemoveAcceleratorMarkers(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            // Both characters stay, so an escaped ampersand remains distinct from a lone one when
            // two results are compared.
            out += "&&";
            i += 2;
        } else if (i + 1 >= text.size() || text[i + 1] == ' ') {
            out += text[i++];
        } else {
            out += text[i + 1];
            i += 2;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------

void CheckPlaceholder(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    // Without a "%" on either side there is nothing to parse, which spares most of the work for
    // plain texts.
    if (reference.find('%') == std::string_view::npos && comparison.find('%') == std::string_view::npos)
        return;
    const TFormatArguments theirs = ParseFormatArguments(reference);
    const TFormatArguments ours = ParseFormatArguments(comparison);
    // Whether the text is used as a format at all is unknown when the reference has no conversion,
    // hence a warning and not an error.
    if (theirs.Conversions == 0) {
        if (ours.Conversions > 0)
            AddIssue(out, TCheck::Placeholder, TSeverity::Warning,
                     Count(ours.Conversions, "conversion", "conversions") + " (first " +
                         std::string(ours.FirstConversion) +
                         ") where the reference has none; if the text is a format, this reads an argument that "
                         "is not there");
        return;
    }
    // A reference that is itself malformed says nothing about what the translation should read.
    if (!theirs.Problem.empty())
        return;
    // Checked before the lists are compared, because a malformed text leaves its list unfinished.
    if (!ours.Problem.empty()) {
        AddIssue(out, TCheck::Placeholder, TSeverity::Error, "malformed: " + ours.Problem);
        return;
    }
    // Both lists are sorted by number; a number that one side skips is no argument of it.
    const auto& a = theirs.Arguments;
    const auto& b = ours.Arguments;
    size_t i = 0, k = 0;
    // Merges the two lists by argument number. With "%1$s %2$d" against "%1$s %3$d", argument 1
    // agrees, 2 is reported as missing and 3 as extra. The index tests come first in each
    // condition so that neither list is read past its end.
    while (i < a.size() || k < b.size()) {
        if (k >= b.size() || (i < a.size() && a[i].Number < b[k].Number)) {
            AddIssue(out, TCheck::Placeholder, TSeverity::Error,
                     "missing argument " + std::to_string(a[i].Number) + ": the reference reads " + Describe(a[i]));
            ++i;
        } else if (i >= a.size() || b[k].Number < a[i].Number) {
            AddIssue(out, TCheck::Placeholder, TSeverity::Error,
                     "extra argument " + std::to_string(b[k].Number) + ": " + Describe(b[k]) +
                         ", which the reference does not read");
            ++k;
        } else {
            if (!a[i].SameType(b[k]))
                AddIssue(out, TCheck::Placeholder, TSeverity::Error,
                         "argument " + std::to_string(a[i].Number) + " of the wrong type: " + Describe(b[k]) +
                             " where the reference reads " + Describe(a[i]));
            ++i;
            ++k;
        }
    }
}

void CheckAccelerator(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    const size_t theirs = CountAccelerators(reference);
    const size_t ours = CountAccelerators(comparison);
    // A reference with exactly one marker is the clear case, and losing or multiplying it is an
    // error. With none or several in the reference, a different count is a warning. Equal counts
    // pass, wherever the markers stand.
    if (theirs == 1 && ours == 0)
        AddIssue(out, TCheck::Accelerator, TSeverity::Error, "accelerator missing: the reference has one (&)");
    else if (theirs == 1 && ours >= 2)
        AddIssue(out, TCheck::Accelerator, TSeverity::Error,
                 "more than one accelerator: " + std::to_string(ours) + " where the reference has one");
    else if (theirs == 0 && ours >= 1)
        AddIssue(out, TCheck::Accelerator, TSeverity::Warning,
                 Count(ours, "accelerator", "accelerators") + " where the reference has none");
    else if (theirs >= 2 && ours != theirs)
        AddIssue(out, TCheck::Accelerator, TSeverity::Warning,
                 Count(ours, "accelerator", "accelerators") + " where the reference has " + std::to_string(theirs));
}

void CheckBlank(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    // Only a text of length zero counts; one made of spaces is not reported here.
    if (!reference.empty() && comparison.empty())
        AddIssue(out, TCheck::Blank, TSeverity::Error, "empty translation of a text that is not empty");
}

void CheckWhitespace(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    // Looks at the first character alone, so a tab against a space, or one space against three, is
    // no difference.
    auto leading = [](std::string_view text) { return !text.empty() && (text[0] == ' ' || text[0] == '\t'); };
    if (leading(reference) && !leading(comparison))
        AddIssue(out, TCheck::Whitespace, TSeverity::Warning,
                 "the reference begins with a space or tab and the translation does not");
    else if (!leading(reference) && leading(comparison))
        AddIssue(out, TCheck::Whitespace, TSeverity::Warning,
                 "the translation begins with a space or tab and the reference does not");
}

TEndingMarks TEndingMarks::ForActiveCodePage()
{
    // A character the code page lacks becomes a look-alike or "?", which must not count as the ending.
    auto spelling = [](std::u16string_view character, std::string_view utf8) {
        const TCodePage& codePage = ActiveCodePage();
        std::string ansi = codePage.ToAnsi(character);
        // Converting there and back exposes a replacement: only a character that returns unchanged
        // is kept. Otherwise the mark is empty, which EndsWith never matches. The result belongs
        // to the code page active at this call.
        return codePage.ToUtf8(ansi) == utf8 ? ansi : std::string();
    };
    return {spelling(u"\u2026", "\xE2\x80\xA6"), spelling(u"\uFF1A", "\xEF\xBC\x9A")};
}

void CheckEnding(std::string_view reference, std::string_view comparison, const TEndingMarks& marks,
                 std::vector<TIssue>& out)
{
    // Three dots and the single ellipsis character count alike, so a translation may use either
    // for the other.
    auto ellipsis = [&](std::string_view text) { return text.ends_with("...") || EndsWith(text, marks.Ellipsis); };
    // Used for the translation, which may end in a fullwidth colon where the reference has ":".
    // The reference itself is tested for the plain colon only.
    auto colon = [&](std::string_view text) { return text.ends_with(':') || EndsWith(text, marks.FullwidthColon); };
    if (ellipsis(reference) && !ellipsis(comparison))
        AddIssue(out, TCheck::Ending, TSeverity::Warning,
                 "the reference ends in an ellipsis and the translation does not");
    else if (reference.ends_with(':') && !colon(comparison))
        AddIssue(out, TCheck::Ending, TSeverity::Warning, "the reference ends in a colon and the translation does not");
}

void CheckType(uint8_t referenceType, uint8_t comparisonType, std::vector<TIssue>& out)
{
    // Type 0 is a text, as in CheckPair, and the message is worded from the reference's side.
    if (referenceType == comparisonType)
        return;
    AddIssue(out, TCheck::Type, TSeverity::Warning,
             referenceType == 0 ? "an integer where the reference has a text"
                                : "a text where the reference has an integer");
}

void CheckUntranslated(std::string_view reference, std::string_view comparison, uint16_t referenceLangID,
                       uint16_t comparisonLangID, std::vector<TIssue>& out)
{
    // The low ten bits of a Windows language identifier are the primary language. 0x0409 and
    // 0x0809 both give 0x009, so equal texts in US and British English are expected and not
    // reported.
    if ((referenceLangID & 0x3FF) == (comparisonLangID & 0x3FF))
        return;
    const bool markers =
        reference.find('&') != std::string_view::npos || comparison.find('&') != std::string_view::npos;
    // Markers are left out of the comparison, since "&File" and "File" are equally untranslated.
    // The copies this takes are made only when one text has an "&".
    if (markers ? RemoveAcceleratorMarkers(reference) != RemoveAcceleratorMarkers(comparison) : reference != comparison)
        return;
    // Texts such as "%d" or "100" are rightly the same in other languages; two letters are the
    // least that counts as words.
    if (!HasTwoLetters(reference))
        return;
    AddIssue(out, TCheck::Untranslated, TSeverity::Info, "the same text as the reference");
}

// ---------------------------------------------------------------------------------------------------------

std::string FindingKeyText(const TFinding& finding)
{
    // Everything past the first 14 characters is dropped, so the values passed for the rest of the
    // line do not matter.
    std::string line = ItemLine(finding.Module, finding.Submodule, finding.Prop, 0, {});
    return line.substr(0, 14);
}

namespace {

// A cursor over every property of a tree in walk order.
class TWalk {
public:
    // Needs Settle before first use, as the first module or submodule may be empty. The walk keeps
    // a reference to the tree, not a copy.
    explicit TWalk(const TLocalization& tree) : FTree(tree) { Settle(); }
    // Key stays readable after the end but is stale; the accessors below must not be called then.
    bool Ended() const { return FModule >= FTree.Modules.size(); }
    int64_t Key() const { return FKey; }
    const TModule& Module() const { return FTree.Modules[FModule]; }
    const TSubmodule& Submodule() const { return Module().Submodules[FSubmodule]; }
    const TProp& Prop() const { return Submodule().Props[FProp]; }
    void Next()
    {
        ++FProp;
        Settle();
    }

private:
    // Moves past empty lists and to the next submodule or module where one ends; then takes the key.
    void Settle()
    {
        // Repeats until a property is found or the modules run out, so several empty lists in a
        // row are passed in one call. The lower indexes go back to 0 whenever a higher one
        // advances.
        while (FModule < FTree.Modules.size()) {
            const TModule& module = FTree.Modules[FModule];
            if (FSubmodule < module.Submodules.size()) {
                if (FProp < module.Submodules[FSubmodule].Props.size()) {
                    // Cached here so that the merge can compare keys repeatedly without computing
                    // them anew.
                    FKey = ItemKey(module.Number, module.Submodules[FSubmodule].Number, Prop().Number);
                    return;
                }
                ++FSubmodule;
                FProp = 0;
                continue;
            }
            ++FModule;
            FSubmodule = 0;
            FProp = 0;
        }
    }

    const TLocalization& FTree;
    size_t FModule = 0, FSubmodule = 0, FProp = 0;
    int64_t FKey = 0;
};

// Copies numbers, line and message out of the tree at the walk's position, so call it before the
// walk moves on.
TFinding MakeFinding(const TIssue& issue, TSide side, const TWalk& walk)
{
    TFinding finding;
    finding.Check = issue.Check;
    finding.Severity = issue.Severity;
    finding.Side = side;
    finding.HasKey = true;
    finding.Module = walk.Module().Number;
    finding.Submodule = walk.Submodule().Number;
    finding.Prop = walk.Prop().Number;
    finding.Line = walk.Prop().Line;
    finding.Message = issue.Message;
    return finding;
}

}  // namespace

// A merge of two sorted walks: the smaller key exists on one side only, and equal keys are
// compared. It relies on both trees being in ascending key order; otherwise shared entries would
// be taken for missing and unnecessary ones. Each turn advances at least one walk, so the loop
// ends.
std::vector<TFinding> CheckPair(const TLocalization& reference, const TLocalization& comparison,
                                const TCheckSet& checks, const TEndingMarks& marks)
{
    std::vector<TFinding> findings;
    std::vector<TIssue> issues;
    const std::string missingMessage = "missing in " + CatalogueDisplayText(comparison);
    const std::string unnecessaryMessage = "not in the reference " + CatalogueDisplayText(reference);
    TWalk r(reference), c(comparison);
    while (!r.Ended() || !c.Ended()) {
        // Once the comparison has ended, the rest of the reference is missing; its stale key must
        // not be consulted.
        if (c.Ended() || (!r.Ended() && r.Key() < c.Key())) {
            if (checks.Has(TCheck::Missing) && r.Prop().PropType == 0)
                findings.push_back(
                    MakeFinding({TCheck::Missing, TSeverity::Error, missingMessage}, TSide::Reference, r));
            r.Next();
            continue;
        }
        // The mirror case: whatever the comparison has left after the reference ends is
        // unnecessary.
        if (r.Ended() || c.Key() < r.Key()) {
            if (checks.Has(TCheck::Unnecessary) && c.Prop().PropType == 0)
                findings.push_back(
                    MakeFinding({TCheck::Unnecessary, TSeverity::Warning, unnecessaryMessage}, TSide::Comparison, c));
            c.Next();
            continue;
        }
        // The same key on both sides.
        const TProp& theirs = r.Prop();
        const TProp& ours = c.Prop();
        // The vector is reused for each key to save allocations, so it has to be emptied before
        // the checks append to it.
        issues.clear();
        if (checks.Has(TCheck::Type))
            CheckType(theirs.PropType, ours.PropType, issues);
        if (theirs.PropType == 0 && ours.PropType == 0) {
            const std::string_view a = theirs.Text(), b = ours.Text();
            // A text against itself reads the same arguments and has the same markers (the fuzz target holds
            // both checks to that), so an unchanged text needs neither parsed.
            const bool same = a == b;
            if (!same && checks.Has(TCheck::Placeholder))
                CheckPlaceholder(a, b, issues);
            if (!same && checks.Has(TCheck::Accelerator))
                CheckAccelerator(a, b, issues);
            if (checks.Has(TCheck::Blank))
                CheckBlank(a, b, issues);
            if (checks.Has(TCheck::Whitespace))
                CheckWhitespace(a, b, issues);
            if (checks.Has(TCheck::Ending))
                CheckEnding(a, b, marks, issues);
            if (checks.Has(TCheck::Untranslated))
                CheckUntranslated(a, b, reference.LangID, comparison.LangID, issues);
        }
        // Reported on the comparison side, where the text to be corrected stands.
        for (const TIssue& issue : issues)
            findings.push_back(MakeFinding(issue, TSide::Comparison, c));
        r.Next();
        c.Next();
    }
    return findings;
}

// Pairs each later file with the first of the same language, by index in the list. Identifiers 9,
// 7, 9, 9 give {0, 2} and {0, 3}, not {2, 3}.
std::vector<TDuplicateLanguage> FindDuplicateLanguages(const TAvailableLocalizationList& list)
{
    std::vector<TDuplicateLanguage> duplicates;
    std::unordered_map<uint16_t, size_t> first;
    for (size_t k = 0; k < list.size(); ++k) {
        // try_emplace leaves an existing entry alone, so the map keeps the index of the first
        // file.
        const auto [seen, isNew] = first.try_emplace(list[k].LangID, k);
        if (!isNew)
            duplicates.push_back({seen->second, k});
    }
    return duplicates;
}

}  // namespace quorvale
