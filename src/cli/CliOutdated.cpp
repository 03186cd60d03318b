/*
 * Turns look-ups for outdated translations into what the commands report. LookUpOutdated runs the
 * search and sorts each outcome into a report, an error text or neither. The two Report functions
 * pass errors and notes to a TReporter, each distinct text once, while the formatters write a
 * report's items as text, JSON or lint findings. An item names its origin by a position in
 * Result.Origins, so an item can only be formatted together with the report it came from.
 */
#include "cli/CliOutdated.h"

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/lng/Localization.h"

#include <algorithm>

namespace quorvale::cli {

namespace {

// Where an item's translation was made: "3f2a91c, 2025-03-02: Translate the menu", or the baseline.
std::string OriginText(const TStateOrigin& origin)
{
    switch (origin.Kind) {
    case TStateOrigin::TKind::Commit: {
        std::string text = origin.ShortText() + ", " + origin.DateText();
        // A commit without a summary ends after its date, with no colon left hanging.
        if (!origin.Summary.empty())
            text += ": " + origin.Summary;
        return text;
    }
    case TStateOrigin::TKind::WorkingFiles: return origin.ShortText();
    case TStateOrigin::TKind::Baseline: return origin.Path;
    }
    // Reached only when Kind holds none of the values above; the origin then shows as empty text.
    return {};
}

// The item as one line: key, "-", the type as a number, ":" and the English now. Key K of type 3
// with the text Open gives "K-3:Open".
std::string ItemKeyLine(const TOutdatedItem& item)
{
    return OutdatedKeyText(item) + "-" + std::to_string(item.Type) + ":" + Utf8Text(item.Text);
}

}  // namespace

TOutdatedSource SinceSource(const TCliOptions& options, bool automatic)
{
    // A given --since wins over `automatic`, so a command that would read history by itself still
    // uses the source the user named.
    if (options.Since)
        return TOutdatedSource::Parse(*options.Since);
    return {automatic ? TOutdatedSource::TKind::Automatic : TOutdatedSource::TKind::None, {}};
}

bool ReportSourceErrors(TReporter& reporter, const std::vector<TOutdatedLookup>& lookups)
{
    bool badRevision = false;
    std::vector<std::string> said;
    for (const TOutdatedLookup& lookup : lookups) {
        // Taken before the test for repeats, so a look-up whose text was already said still counts
        // towards the result.
        badRevision |= lookup.UnknownRevision;
        // An empty Error is no failure to tell: the look-up has a report, had no source, or met a
        // file error that is told elsewhere.
        if (lookup.Error.empty() || std::find(said.begin(), said.end(), lookup.Error) != said.end())
            continue;
        said.push_back(lookup.Error);
        if (lookup.UnknownRevision)
            reporter.Fail({kUnknownRevision, lookup.Error});
        else
            reporter.Warn({kOutdatedSource, lookup.Error});
    }
    return badRevision;
}

// For callers without a reporter of their own. This one ends with the call, so a caller that needs
// its Messages() afterwards must use the other overload.
bool ReportSourceErrors(const TConsole& console, const std::vector<TOutdatedLookup>& lookups)
{
    TReporter reporter(console);
    return ReportSourceErrors(reporter, lookups);
}

void ReportOutdatedNotes(TReporter& reporter, const TCliOptions& options, const std::vector<TOutdatedLookup>& lookups)
{
    // Shared by all the reports, so a note that comes back for several languages is kept once, at
    // its first place.
    std::vector<std::string> said;
    for (const TOutdatedLookup& lookup : lookups) {
        if (!lookup.Report)
            continue;
        for (const std::string& note : lookup.Report->Result.Notes) {
            if (std::find(said.begin(), said.end(), note) != said.end())
                continue;
            said.push_back(note);
            if (options.Since)
                reporter.Warn({kOutdatedNote, note});
            else
                reporter.KeepWarning({kOutdatedNote, note});
        }
    }
}

std::vector<TOutdatedLookup> LookUpOutdated(const TAvailableLocalization& reference,
                                            std::span<const TAvailableLocalization* const> comparisons,
                                            const TOutdatedSource& source)
{
    // The outcomes are matched to the look-ups by position, and callers match look-ups to
    // comparisons the same way, so this order must be kept.
    std::vector<TOutdatedOutcome> outcomes = FindOutdatedItems(reference, comparisons, source);
    std::vector<TOutdatedLookup> lookups(outcomes.size());
    for (size_t k = 0; k < outcomes.size(); ++k) {
        TOutdatedLookup& lookup = lookups[k];
        if (!outcomes[k].Failure) {
            // A report that is not available leaves the look-up with neither Report nor Error,
            // which the reporting functions pass over in silence.
            if (outcomes[k].Report.Available)
                lookup.Report = std::move(outcomes[k].Report);
            continue;
        }
        // The stored exception is thrown again only to sort it by type. Handlers are tried in
        // order, so the general one must stay last.
        try {
            std::rethrow_exception(outcomes[k].Failure);
        } catch (const EOutdatedSource& error) {
            lookup.Error = ErrorReportText(error.what());
            lookup.UnknownRevision = error.UnknownRevision;
        } catch (const EFileError&) {
            // a file of now that fails to load: its own message says so (compare, check) or its format finding
        } catch (const std::exception& error) {
            // UnknownRevision stays false here, so ReportSourceErrors gives this as a warning and
            // not as bad usage.
            lookup.Error = ErrorReportText(error.what());
        }
    }
    return lookups;
}

TOutdatedLookup LookUpOutdated(const TAvailableLocalization& reference, const TAvailableLocalization& comparison,
                               const TOutdatedSource& source)
{
    const TAvailableLocalization* const one[] = {&comparison};
    // Needs one outcome for the one comparison, as front() of an empty vector is undefined. The
    // element is moved out before the temporary vector goes away.
    return std::move(LookUpOutdated(reference, one, source).front());
}

std::string FormatOutdatedText(const TOutdatedReport& report, bool terminal)
{
    std::string out = "Outdated Items (" + ForStream(report.SourceText, terminal) + ")\n";
    for (const std::string& note : report.Result.Notes)
        out += "note: " + ForStream(note, terminal) + '\n';
    // The placeholder line stands in for the blocks; the loop below then adds nothing.
    if (report.Result.Items.empty())
        out += std::string(kNoOutdatedItems) + '\n';
    for (const TOutdatedItem& item : report.Result.Items) {
        out += ForStream(ItemKeyLine(item), terminal) + '\n';
        out += "    was: " + ForStream(Utf8Text(item.Was), terminal) + '\n';
        out += "    translation: " + ForStream(Utf8Text(item.Translation), terminal) + '\n';
        out += "    since: " + ForStream(OriginText(report.Result.Origins.at(item.Origin)), terminal) + '\n';
    }
    return out;
}

void WriteOutdatedJson(TJsonWriter& json, const TOutdatedReport& report)
{
    // With no items the array is still written, empty, so a reader can tell "none found" from "not
    // looked for".
    json.Key("outdated").BeginArray();
    for (const TOutdatedItem& item : report.Result.Items) {
        const TStateOrigin& origin = report.Result.Origins.at(item.Origin);
        json.BeginObject()
            .Member("key", OutdatedKeyText(item))
            .Member("line", int64_t{item.Line})
            .Member("text", Utf8Text(item.Text))
            .Member("was", Utf8Text(item.Was))
            .Member("translation", Utf8Text(item.Translation))
            .Member("translationLine", int64_t{item.TranslationLine});
        // The members differ by kind: a commit has its date and summary, working files have a null
        // commit, and a baseline has its path, with a commit only where one is known.
        switch (origin.Kind) {
        case TStateOrigin::TKind::Commit:
            json.Member("commit", origin.Commit).Member("date", origin.DateText()).Member("summary", origin.Summary);
            break;
        case TStateOrigin::TKind::WorkingFiles: json.Key("commit").Null(); break;
        case TStateOrigin::TKind::Baseline:
            json.Member("baseline", origin.Path);
            if (!origin.Commit.empty())
                json.Member("commit", origin.Commit);
            break;
        }
        json.EndObject();
    }
    json.EndArray().Member("outdatedSource", report.SourceText);
}

// File and Language both take comparisonIndex, because in these findings the file at fault is the
// translation and its position also stands for its language.
std::vector<TLintFinding> OutdatedFindings(const TOutdatedReport& report, size_t comparisonIndex)
{
    std::vector<TLintFinding> findings;
    for (const TOutdatedItem& item : report.Result.Items) {
        TLintFinding found;
        found.File = comparisonIndex;
        found.Language = comparisonIndex;
        TFinding& finding = found.Finding;
        finding.Check = TCheck::Outdated;
        finding.Severity = TSeverity::Warning;
        finding.Side = TSide::Comparison;
        finding.HasKey = true;
        finding.Module = item.Module;
        finding.Submodule = item.Submodule;
        finding.Prop = item.Prop;
        // The line in the translation, not item.Line, since the finding is placed in the
        // comparison file.
        finding.Line = item.TranslationLine;
        finding.Message = "the English changed after the translation was made (" +
                          OriginText(report.Result.Origins.at(item.Origin)) + "): it was \"" + Utf8Text(item.Was) +
                          "\" and is \"" + Utf8Text(item.Text) + "\"";
        findings.push_back(std::move(found));
    }
    return findings;
}

// Works in two passes: first the distinct causes, then for each the look-ups that share it.
// Unknown revisions are left out, as ReportSourceErrors reports them as errors. `comparisons` must
// have an entry for each look-up, at the same position.
std::vector<TLintFinding> UnreadableSourceFindings(const std::vector<TOutdatedLookup>& lookups,
                                                   std::span<const size_t> comparisons, size_t referenceIndex)
{
    std::vector<TLintFinding> findings;
    std::vector<std::string> causes;
    for (const TOutdatedLookup& lookup : lookups)
        if (!lookup.Error.empty() && !lookup.UnknownRevision &&
            std::find(causes.begin(), causes.end(), lookup.Error) == causes.end())
            causes.push_back(lookup.Error);
    for (const std::string& cause : causes) {
        size_t concerned = 0;
        size_t at = referenceIndex;
        for (size_t k = 0; k < lookups.size(); ++k) {
            if (lookups[k].Error == cause) {
                ++concerned;
                // Holds the last match, which is used only when it is the sole one. With
                // comparisons {1, 4, 6} and a cause met only by the third look-up, the finding
                // goes to file 6; met by two look-ups, it goes to referenceIndex.
                at = comparisons[k];
            }
        }
        TLintFinding found;
        found.File = concerned == 1 ? at : referenceIndex;
        found.Language = found.File;
        found.Finding.Check = TCheck::Outdated;
        found.Finding.Severity = TSeverity::Warning;
        found.Finding.Side = concerned == 1 ? TSide::Comparison : TSide::Reference;
        found.Finding.Message = "outdated entries cannot be looked for: " + cause;
        findings.push_back(std::move(found));
    }
    return findings;
}

}  // namespace quorvale::cli
