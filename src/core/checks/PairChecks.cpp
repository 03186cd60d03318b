// The checks on the keys of the walk of a pair of loaded files.
#include "core/checks/PairChecks.h"
#include "core/checks/CheckTable.h"
#include "core/checks/TextChecks.h"

#include "core/compare/Comparison.h"
#include "core/lng/EntryKey.h"

namespace quorvale {

std::string FindingKeyText(const TFinding& finding)
{
    return EntryKeyText(TEntryKey{finding.Module, finding.Submodule, finding.Prop});
}

namespace {

// `prop` must be the entry of the file that `side` names: the line is taken from it, and a line of
// the other file would send the reader to the wrong place.
TFinding MakeFinding(const TIssue& issue, TSide side, const TPairEntry& entry, const TProp& prop)
{
    TFinding finding;
    finding.Check = issue.Check;
    finding.Severity = issue.Severity;
    finding.Side = side;
    finding.HasKey = true;
    finding.Module = entry.Module;
    finding.Submodule = entry.Submodule;
    finding.Prop = static_cast<int32_t>(prop.Number);
    finding.Line = prop.Line;
    finding.Message = issue.Message;
    return finding;
}

}  // namespace

// Holds references to both trees and to `marks`, so all three must outlive this object; the set of
// checks is copied. The two messages below are the same for every key, so each is built once, and
// only when its check is chosen.
TPairChecks::TPairChecks(const TLocalization& reference, const TLocalization& comparison, const TCheckSet& checks,
                         const TEndingMarks& marks)
    : FReference(reference), FComparison(comparison), FChecks(checks), FMarks(marks)
{
    if (checks.Has(TCheck::Missing))
        FMissingMessage = "missing in " + CatalogueDisplayText(comparison);
    if (checks.Has(TCheck::Unnecessary))
        FUnnecessaryMessage = "not in the reference " + CatalogueDisplayText(reference);
}

void TPairChecks::Check(const TPairEntry& entry, std::vector<TFinding>& out)
{
    const TCheckSet& checks = FChecks;
    if (entry.Place == TPairPlace::Missing) {
        // Only text entries count (PropType 0); a lacking integer entry passes silently. The
        // finding points at the reference, since the comparison has no line to show for this key.
        if (checks.Has(TCheck::Missing) && entry.Reference->PropType == 0)
            out.push_back(MakeFinding({TCheck::Missing, TSeverity::Error, FMissingMessage}, TSide::Reference, entry,
                                      *entry.Reference));
        return;
    }
    if (entry.Place == TPairPlace::Unnecessary) {
        if (checks.Has(TCheck::Unnecessary) && entry.Comparison->PropType == 0)
            out.push_back(MakeFinding({TCheck::Unnecessary, TSeverity::Warning, FUnnecessaryMessage}, TSide::Comparison,
                                      entry, *entry.Comparison));
        return;
    }
    const TProp& theirs = *entry.Reference;
    const TProp& ours = *entry.Comparison;
    // A member serves as scratch space so that its capacity is reused from key to key. The checks
    // only append, so it must be cleared first, and one object must not serve two threads at once.
    std::vector<TIssue>& issues = FIssues;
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
            CheckEnding(a, b, FMarks, issues);
        // Of the checks in this block, only this one can report on equal texts, so it must not
        // depend on `same`.
        if (checks.Has(TCheck::Untranslated))
            CheckUntranslated(a, b, FReference.LangID, FComparison.LangID, issues);
    }
    for (TIssue& issue : issues) {
        // The finding is made with an empty message and the real one is moved in afterwards,
        // because MakeFinding copies the message of its const issue.
        out.push_back(MakeFinding({issue.Check, issue.Severity, {}}, TSide::Comparison, entry, ours));
        out.back().Message = std::move(issue.Message);
    }
}

std::vector<TFinding> CheckPair(const TLocalization& reference, const TLocalization& comparison,
                                const TCheckSet& checks, const TEndingMarks& marks)
{
    std::vector<TFinding> findings;
    TPairChecks pairChecks(reference, comparison, checks, marks);
    WalkPair(reference, comparison, [&](const TPairEntry& entry) { pairChecks.Check(entry, findings); });
    return findings;
}

}  // namespace quorvale
