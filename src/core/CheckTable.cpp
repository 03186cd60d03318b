// The table of checks: their names, severities and summaries, and the sets of them that options choose.
#include "core/Checks.h"

#include <iterator>

namespace quorvale {

namespace {

// CheckInfo uses a check's enum value as the index into this table, so the rows must stand in the
// order of the enumerators. The flag in a row decides whether Defaults takes the check.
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
// Catches a forgotten row, but not two rows in the wrong order.
static_assert(std::size(kChecks) == kCheckCount);

}  // namespace

std::string_view SeverityName(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Info: return "info";
    case TSeverity::Warning: return "warning";
    case TSeverity::Error: return "error";
    }
    // Reached only by a value that is none of the enumerators.
    return "error";
}

std::span<const TCheckInfo> CheckTable() { return kChecks; }

// The index is not checked, so the value must be one of the table's checks.
const TCheckInfo& CheckInfo(TCheck check) { return kChecks[static_cast<size_t>(check)]; }

// Names match exactly, case included; an unknown name gives nullopt, which leaves the reaction to
// the caller.
std::optional<TCheck> FindCheck(std::string_view name)
{
    for (const TCheckInfo& info : kChecks)
        if (name == info.Name)
            return info.Check;
    return std::nullopt;
}

// Built from the table's flags, so a new row joins the defaults without a change here. At present
// this leaves out "untranslated".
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
    // A check's enum value is its bit number, so the values must stay below the width of FBits.
    // Adding a check twice changes nothing, and the returned reference lets calls be chained.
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
