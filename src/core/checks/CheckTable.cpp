// The table of checks: their names, severities and summaries, and the sets of them that options choose.
#include "core/checks/CheckTable.h"

#include <iterator>

namespace quorvale {

namespace {

// Holds one constant row per check and answers the questions asked of it: lookup by enum value or
// by name, the description, and the sets that options choose. The rows must stand in the order of
// TCheck, because CheckInfo uses the enum value as an index, while FindCheck and the set builders
// walk the rows and read their Check field. A set keeps one bit per check, at the position of its
// enum value. The table never changes, so references into it hold for the whole run.
constexpr TCheckInfo kChecks[] = {
    {TCheck::Placeholder, "placeholder", TSeverity::Error, true,
     "The format conversions (%d, %1$s, ...) of the translation read other arguments than the reference's.",
     "FormatArgumentsDiffer",
     "The printf conversions of the translation read other arguments than the reference's: an argument missing or "
     "extra, one read as another type (%d and %i match, as do %u and %x; %d and %u, %d and %ld do not; a * width or "
     "precision reads one more int), or a malformed text such as numbered and unnumbered conversions mixed. Numbered "
     "conversions may be reordered. Conversions in a translation whose reference has none are a warning."},
    {TCheck::Accelerator, "accelerator", TSeverity::Error, true,
     "The translation has another number of access-key markers (&) than the reference.", "AccessKeysDiffer",
     "The access keys differ (&& and an & before a space are literal): the reference has one and the translation none "
     "or more than one (an error); the reference has none and the translation some, or several and another number (a "
     "warning)."},
    {TCheck::Blank, "blank", TSeverity::Error, true, "The reference text is not empty and the translation is.",
     "TranslationIsBlank"},
    {TCheck::Whitespace, "whitespace", TSeverity::Warning, true,
     "One text begins with a space or tab and the other does not.", "LeadingWhitespaceDiffers"},
    {TCheck::Ending, "ending", TSeverity::Warning, true,
     "The reference ends in an ellipsis or a colon and the translation does not.", "EndingLost",
     "The reference ends in an ellipsis (three dots or U+2026) and the translation does not, or in a colon and the "
     "translation in neither a colon nor a fullwidth colon (U+FF1A)."},
    {TCheck::Type, "type", TSeverity::Warning, true, "The key is a text in one file and an integer in the other.",
     "EntryTypeDiffers",
     "The key holds a text in one file and an integer in the other; the lists of missing and unnecessary entries never "
     "show it."},
    {TCheck::Untranslated, "untranslated", TSeverity::Info, false,
     "The translation equals the reference text in a language of another primary language.", "TextNotTranslated",
     "The translation equals the reference text (access keys aside), holds two letters or more, and is of another "
     "primary language than the reference. Off by default."},
    {TCheck::DuplicateLanguage, "duplicate-language", TSeverity::Warning, true,
     "Two files of the directory carry the same language identifier; the lookup takes the first.",
     "LanguageIdentifierRepeated",
     "Two catalogued files carry the same language identifier; the lookup of that identifier takes the first, so the "
     "other is never chosen by it."},
    {TCheck::Missing, "missing", TSeverity::Error, true,
     "A text entry of the reference is missing from the translation.", "EntryMissing",
     "A text entry of the reference is missing from the translation (the Missing Items); the finding points at the "
     "reference's line."},
    {TCheck::Unnecessary, "unnecessary", TSeverity::Warning, true,
     "A text entry of the translation has no counterpart in the reference.", "EntryUnnecessary",
     "A text entry of the translation has no counterpart in the reference (the Unnecessary Items)."},
    {TCheck::Format, "format", TSeverity::Error, true, "The file fails to load.", "FileFailsToLoad",
     "A file fails to load: the loader's message and, where known, its line. The other languages are still checked."},
    {TCheck::Outdated, "outdated", TSeverity::Warning, true,
     "The reference text changed after the translation was made (from git history or --since).", "TranslationOutdated",
     "The reference text changed after the translation was made: the English that was translated (from the git "
     "history of both files, or from the older copy or revision that --since names) differs from the English now, "
     "and the translation was not touched since; values as the loader reads them, without their trailing blanks. "
     "Needs a source; without one the check says nothing. A source that cannot be read (no work tree with --since "
     "history, a repository that git refuses, a corrupt object) is this warning too, without a key, so that "
     "--fail-on warning fails."},
};
// Stops the build when a row is added without raising kCheckCount, or the reverse. It compares
// counts only, so a new row must still be placed where its TCheck value points: Blank is 2 and has
// to be kChecks[2].
static_assert(std::size(kChecks) == kCheckCount);

}  // namespace

std::string_view SeverityName(TSeverity severity)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a severity is added.
    switch (severity) {
    case TSeverity::Info: return "info";
    case TSeverity::Warning: return "warning";
    case TSeverity::Error: return "error";
    }
    // Reached only by a value outside the three enumerators, which then counts as the gravest
    // severity.
    return "error";
}

std::span<const TCheckInfo> CheckTable() { return kChecks; }

std::string_view CheckDescription(const TCheckInfo& info)
{
    // Rows such as blank and whitespace give no Description; the member's null default then
    // selects the Summary.
    return info.Description != nullptr ? info.Description : info.Summary;
}

// The index is not range-checked, so the argument must be a declared enumerator:
// DuplicateLanguage, 7, gives the eighth row.
const TCheckInfo& CheckInfo(TCheck check) { return kChecks[static_cast<size_t>(check)]; }

std::optional<TCheck> FindCheck(std::string_view name)
{
    // The whole name must match, case included: "blank" gives TCheck::Blank, "Blank" runs through
    // the table and gives no value.
    for (const TCheckInfo& info : kChecks)
        if (name == info.Name)
            return info.Check;
    return std::nullopt;
}

TCheckSet TCheckSet::Defaults()
{
    TCheckSet set;
    // Only untranslated, bit 6, is off by default, so the twelve rows give the bits 0xFBF.
    for (const TCheckInfo& info : kChecks)
        if (info.OnByDefault)
            set.Add(info.Check);
    return set;
}

TCheckSet TCheckSet::All()
{
    TCheckSet set;
    // OnByDefault is not asked here, so the result is 0xFFF, untranslated included.
    for (const TCheckInfo& info : kChecks)
        set.Add(info.Check);
    return set;
}

TCheckSet& TCheckSet::Add(TCheck check)
{
    // The enum value is the bit position: Ending, 4, sets 0x10. FBits has 32 bits, so enum values
    // must stay below 32. Adding a check twice changes nothing.
    FBits |= 1u << static_cast<unsigned>(check);
    return *this;
}

TCheckSet& TCheckSet::Remove(TCheck check)
{
    // Clears the one bit and keeps the others; removing a check that is not in the set has no
    // effect.
    FBits &= ~(1u << static_cast<unsigned>(check));
    return *this;
}

}  // namespace quorvale
