// The checks on one key that both files hold: each compares the two texts and says what a translation broke.
#include "core/checks/TextChecks.h"
#include "core/checks/Accelerators.h"
#include "core/checks/CheckTable.h"
#include "core/checks/FormatArguments.h"

#include "core/text/CodePage.h"

namespace quorvale {

namespace {

// Turns the class letter of a parsed argument into the words used in messages; an unlisted letter
// gives "?".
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
    // Spelling holds the whole conversion even for the int of a `*`, so the prefix tells the two
    // apart: "%*d" gives "the * of %*d (int)" for the width and "%*d (int)" for the value.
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

void AddIssue(std::vector<TIssue>& out, TCheck check, TSeverity severity, std::string message)
{
    out.push_back({check, severity, std::move(message)});
}

// Only 1 takes the singular, so zero reads "0 accelerators".
std::string Count(size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Every string ends with the empty string, so an empty `end`, which stands for a mark the code
// page cannot write, has to be refused here.
bool EndsWith(std::string_view text, std::string_view end) { return !end.empty() && text.ends_with(end); }

// Whether a character, given as a code point, counts as a letter for the untranslated check: ASCII
// letters, the letters of Latin-1, and the blocks of the world's scripts (their punctuation and symbol
// blocks left out). Digits of other scripts count too; the check needs only a rough "is this words".
bool IsLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c < 0xC0)
        return false;
    // The multiplication and division signs sit among the Latin-1 letters.
    if (c == 0xD7 || c == 0xF7)
        return false;
    if (c < 0x2000)
        return true;
    if (c < 0x3040)  // general punctuation, symbols, arrows, boxes, CJK punctuation
        return false;
    // Kana through the CJK ideographs, then the Hangul syllables.
    if (c < 0xA000 || (c >= 0xAC00 && c < 0xD7B0))
        return true;
    // Fullwidth Latin letters and halfwidth katakana; whatever else reaches this line is no
    // letter, including all code points above 0xFFFF.
    return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

// At least two letters in 8-bit text of the program's code page.
bool HasTwoLetters(std::string_view text)
{
    const std::string utf8 = ActiveCodePage().ToUtf8(text);
    int letters = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence, which relies on ToUtf8 returning
        // well-formed UTF-8.
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For C3 A9, C3 gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9, a letter.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (IsLetter(c) && ++letters >= 2)
            return true;
        i += length;
    }
    return false;
}

}  // namespace

void CheckPlaceholder(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    if (reference.find('%') == std::string_view::npos && comparison.find('%') == std::string_view::npos)
        return;
    const TFormatArguments theirs = ParseFormatArguments(reference);
    const TFormatArguments ours = ParseFormatArguments(comparison);
    // Tested before the malformed cases. Without conversions the reference may not be a format at
    // all, so an added one is a warning, not an error.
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
    if (!ours.Problem.empty()) {
        AddIssue(out, TCheck::Placeholder, TSeverity::Error, "malformed: " + ours.Problem);
        return;
    }
    // Both lists are sorted by number; a number that one side skips is no argument of it.
    const auto& a = theirs.Arguments;
    const auto& b = ours.Arguments;
    // Merges the two sorted lists by argument number. With 1, 2, 3 against 1, 3, the first pair
    // matches, 2 < 3 reports argument 2 as missing and advances only `i`, then the 3s match.
    size_t i = 0, k = 0;
    while (i < a.size() || k < b.size()) {
        // The size tests come first in both conditions so that neither list is read past its end
        // once it runs out.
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
            // Compares size and class but not the spelling, so "%5d" translated as "%d" passes.
            if (!a[i].SameType(b[k]))
                AddIssue(out, TCheck::Placeholder, TSeverity::Error,
                         "argument " + std::to_string(a[i].Number) + " of the wrong type: " + Describe(b[k]) +
                             " where the reference reads " + Describe(a[i]));
            ++i;
            ++k;
        }
    }
}

// Equal counts are silent. A reference with exactly one marker makes a difference an error; with
// none or several, it is only a warning.
void CheckAccelerator(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    const size_t theirs = CountAccelerators(reference);
    const size_t ours = CountAccelerators(comparison);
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
    if (!reference.empty() && comparison.empty())
        AddIssue(out, TCheck::Blank, TSeverity::Error, "empty translation of a text that is not empty");
}

void CheckWhitespace(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out)
{
    auto leading = [](std::string_view text) { return !text.empty() && (text[0] == ' ' || text[0] == '\t'); };
    // An empty text has no leading blank, so an empty translation of " x" is reported here as well
    // as by CheckBlank.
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
        // Converting back exposes a substitute: if the ellipsis became "?", the way back gives "?"
        // too, which differs from `utf8`, and the mark stays empty.
        return codePage.ToUtf8(ansi) == utf8 ? ansi : std::string();
    };
    // Each pair is one character in UTF-16 and UTF-8 and must stay in step, and the order must
    // follow the fields of TEndingMarks.
    return {spelling(u"\u2026", "\xE2\x80\xA6"), spelling(u"\uFF1A", "\xEF\xBC\x9A")};
}

// Works one way only: an ending that the translation adds is not reported. Three dots and the
// single ellipsis character count as equal, and an ASCII colon may become a fullwidth one.
void CheckEnding(std::string_view reference, std::string_view comparison, const TEndingMarks& marks,
                 std::vector<TIssue>& out)
{
    auto ellipsis = [&](std::string_view text) { return text.ends_with("...") || EndsWith(text, marks.Ellipsis); };
    auto colon = [&](std::string_view text) { return text.ends_with(':') || EndsWith(text, marks.FullwidthColon); };
    if (ellipsis(reference) && !ellipsis(comparison))
        AddIssue(out, TCheck::Ending, TSeverity::Warning,
                 "the reference ends in an ellipsis and the translation does not");
    else if (reference.ends_with(':') && !colon(comparison))
        AddIssue(out, TCheck::Ending, TSeverity::Warning, "the reference ends in a colon and the translation does not");
}

void CheckType(uint8_t referenceType, uint8_t comparisonType, std::vector<TIssue>& out)
{
    if (referenceType == comparisonType)
        return;
    // Two messages are enough because the types differ here and a PropType is either 0 or 1.
    AddIssue(out, TCheck::Type, TSeverity::Warning,
             referenceType == 0 ? "an integer where the reference has a text"
                                : "a text where the reference has an integer");
}

void CheckUntranslated(std::string_view reference, std::string_view comparison, uint16_t referenceLangID,
                       uint16_t comparisonLangID, std::vector<TIssue>& out)
{
    // For example, 0x0407 and 0x0807 both give 7, so equal texts between them are not reported.
    if ((referenceLangID & 0x3FF) == (comparisonLangID & 0x3FF))
        return;
    const bool markers =
        reference.find('&') != std::string_view::npos || comparison.find('&') != std::string_view::npos;
    // Markers are left out of the comparison, so "&File" against "Fi&le" still counts as
    // untranslated. Texts without "&" are compared directly, which spares building two stripped
    // strings.
    if (markers ? RemoveAcceleratorMarkers(reference) != RemoveAcceleratorMarkers(comparison) : reference != comparison)
        return;
    // Equal texts such as "100" or "A1" have too few letters to need translating. This comes last
    // because it converts the text to UTF-8, which is then done only for equal texts.
    if (!HasTwoLetters(reference))
        return;
    AddIssue(out, TCheck::Untranslated, TSeverity::Info, "the same text as the reference");
}

}  // namespace quorvale
