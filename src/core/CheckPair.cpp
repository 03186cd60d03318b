// The walk of a pair of loaded files that runs the checks on each key.
#include "core/Checks.h"

#include "core/Comparison.h"

namespace quorvale {

// The key is cut from the front of an ordinary item line, so its spelling follows ItemLine. The 14
// is tied to that layout: a change to the key columns there must be made here too.
std::string FindingKeyText(const TFinding& finding)
{
    std::string line = ItemLine(finding.Module, finding.Submodule, finding.Prop, 0, {});
    return line.substr(0, 14);
}

namespace {

// A cursor over every property of a tree in walk order.
class TWalk {
public:
    // Settling at once puts the cursor on the first property, or at the end for a tree without
    // properties. The tree is held by reference and must outlive the walk.
    explicit TWalk(const TLocalization& tree) : FTree(tree) { Settle(); }
    // Module, Submodule and Prop index the tree unchecked, so they may be called only while this
    // is false.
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
        while (FModule < FTree.Modules.size()) {
            const TModule& module = FTree.Modules[FModule];
            if (FSubmodule < module.Submodules.size()) {
                if (FProp < module.Submodules[FSubmodule].Props.size()) {
                    // Both lists hold an entry at the current indexes here, which is what makes
                    // the call to Prop valid.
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

// The walk must stand on a property. Number and line come from that walk's tree, so the caller
// passes the walk of the side it names.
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

// Merges the two walks by key, which needs both trees in ascending key order. With keys 1, 2, 4 in
// the reference and 2, 3, 4 in the comparison, 1 is reported as missing, 3 as unnecessary, and 2
// and 4 are compared. Findings therefore come out in key order.
std::vector<TFinding> CheckPair(const TLocalization& reference, const TLocalization& comparison,
                                const TCheckSet& checks, const TEndingMarks& marks)
{
    std::vector<TFinding> findings;
    std::vector<TIssue> issues;
    const std::string missingMessage = "missing in " + CatalogueDisplayText(comparison);
    const std::string unnecessaryMessage = "not in the reference " + CatalogueDisplayText(reference);
    TWalk r(reference), c(comparison);
    while (!r.Ended() || !c.Ended()) {
        // The ends are tested before the keys, since an ended walk still returns the key of its
        // last property.
        if (c.Ended() || (!r.Ended() && r.Key() < c.Key())) {
            // An entry that is not a text is passed over without a finding, but the walk must
            // still advance.
            if (checks.Has(TCheck::Missing) && r.Prop().PropType == 0)
                findings.push_back(
                    MakeFinding({TCheck::Missing, TSeverity::Error, missingMessage}, TSide::Reference, r));
            r.Next();
            continue;
        }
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
        // Emptied for each key, or the issues of earlier keys would be reported again under this
        // one.
        issues.clear();
        if (checks.Has(TCheck::Type))
            CheckType(theirs.PropType, ours.PropType, issues);
        // The text checks need a text on both sides; where the types differ, CheckType alone
        // speaks.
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
        // Issues of a shared key are placed at the translation's line, unlike a missing entry,
        // which has a line only in the reference.
        for (const TIssue& issue : issues)
            findings.push_back(MakeFinding(issue, TSide::Comparison, c));
        r.Next();
        c.Next();
    }
    return findings;
}

}  // namespace quorvale
