// The window model's comparison: the two files chosen in the drop-down lists compared, and the pages filled
// with what it found, the Outdated Items counted after them.
#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/EditPane.h"
#include "model/FormTable.h"
#include "model/OutdatedPage.h"

#include "core/compare/Comparison.h"
#include "core/platform/Platform.h"

#include <utility>

namespace quorvale::model {

void TMainFormModel::Compare()
{
    // The comparison that runs is watched, whichever way it ends, and the edit pane shows what is selected
    // after it.
    try {
        CompareNow();
    } catch (...) {
        Watch();
        ShowPaneItem();
        ShowEditStates();
        throw;
    }
    Watch();
    if (!FRestoringView)
        ShowPaneItem();
    ShowEditStates();
}

// Everything the last comparison left is cleared and shown empty before the new one runs, so each
// early exit leaves blank pages and FCompared false. Only a run that yields a result fills them
// again and starts the outdated count.
void TMainFormModel::CompareNow()
{
    // Follow sets FFollowing around its rescan and reads FKept and FRetried afterwards;
    // StopFollowing would reset both under it.
    if (!FFollowing)
        StopFollowing();  // the user's own action: what the files' change kept is of no use any more
    FOutdatedPending.reset();
    for (std::vector<std::string>& lines : FLines)
        lines.clear();
    for (std::vector<std::string>& keys : FKeys)
        keys.clear();
    FCompared = false;
    FOutdated->Cancel();
    FOutdatedCopy.clear();
    FOutdatedCaption.clear();
    FSuspiciousCopy.clear();
    FSuspiciousTips.clear();
    FSuspiciousItems.clear();
    FOutdatedItems.clear();
    ShowPages();

    static const TAvailableLocalizationList kNoCatalogue;
    const TAvailableLocalizationList& available = FAvailable ? *FAvailable : kNoCatalogue;
    const int referenceIndex = FView.LanguageSelection(TLanguageBox::Reference);
    const int comparisonIndex = FView.LanguageSelection(TLanguageBox::Comparison);
    std::vector<std::string> warnings;
    std::vector<TSuspiciousItem> suspicious;
    TComparisonHooks hooks;
    hooks.Warning = [this, &warnings](const std::string& text) {
        // While typing, a box would take the keys that follow: the status line says it instead.
        if (FQuiet)
            warnings.push_back(text);
        else
            FView.ShowWarning(text);
    };
    hooks.BeginBusy = [this] { FView.SetBusy(true); };
    hooks.EndBusy = [this] { FView.SetBusy(false); };
    // FCheck, when set, replaces the built-in checks: it fills suspicious from the loaded pair,
    // and CompareLanguages is given a default TCheckSet.
    if (FCheck)
        hooks.Loaded = [this, &suspicious](const TLocalization& reference, const TLocalization& comparison) {
            suspicious = FCheck(reference, comparison);
        };
    std::optional<TComparisonResult> result;
    ComparingFile(referenceIndex >= 0 ? comparisonIndex : -1);
    try {
        result = quorvale::CompareLanguages(available, referenceIndex, comparisonIndex, hooks,
                                            FCheck ? TCheckSet() : SuspiciousChecks());
    } catch (...) {
        // The pages stay empty; the status line says which file failed and why until the next comparison.
        std::string report = CurrentErrorReportText();
        // The first line of the report moves behind the rest: "Bad header\nde.lng" becomes
        // "de.lng: Bad header". A report of one line stays as it is.
        const size_t secondLine = report.find('\n');
        if (secondLine != std::string::npos)
            report = report.substr(secondLine + 1) + ": " + report.substr(0, secondLine);
        ShowStatus("Not compared: " + report);
        // A quiet failure is not rethrown, so this flag is how Follow learns of it and decides on
        // another reading.
        FCompareFailed = true;
        ComparingFile(-1);
        FEditPane->SetPair(nullptr, -1, -1);
        if (!FQuiet)
            throw;
        return;
    }
    // No result without an exception is not a failure: FCompareFailed stays as it was and
    // ScanStatus words the reason.
    if (!result) {
        ShowStatus(ScanStatus());
        FEditPane->SetPair(nullptr, -1, -1);
        return;
    }
    // Lines and keys come from the same list with the same placeholder, so a row number means the
    // same entry in both; ShowKeptPage finds kept rows again through the keys.
    PageLines(TItemPage::Missing) = ToPageLines(result->Missing, kNoMissingItems);
    FKeys[static_cast<int>(TItemPage::Missing)] = ItemKeys(result->Missing, kNoMissingItems);
    PageLines(TItemPage::Unnecessary) = ToPageLines(result->Unnecessary, kNoUnnecessaryItems);
    FKeys[static_cast<int>(TItemPage::Unnecessary)] = ItemKeys(result->Unnecessary, kNoUnnecessaryItems);
    // The program's checks ran in the comparison's walk; a check given in their place ran on the loaded pair.
    if (!FCheck)
        for (TEntryFinding& found : result->Findings)
            suspicious.push_back({std::move(found.ItemLine), CheckInfo(found.Finding.Check).Name,
                                  std::move(found.Finding.Message), std::move(found.ReferenceText)});
    std::vector<std::string>& lines = PageLines(TItemPage::Suspicious);
    std::vector<std::string>& keys = FKeys[static_cast<int>(TItemPage::Suspicious)];
    lines.reserve(suspicious.size());
    // One push to each list per item keeps line, copy text, tooltip and key at the same row.
    for (const TSuspiciousItem& item : suspicious) {
        lines.push_back(SuspiciousLine(item));
        FSuspiciousCopy.push_back(SuspiciousCopyLine(item));
        FSuspiciousTips.push_back(SuspiciousToolTip(item.ReferenceText));
        keys.push_back(SuspiciousKey(item));
    }
    // Moved only after the loop has read it. When there are no findings, this list stays empty
    // although the page gets one placeholder line, so a row must be checked against its size, as
    // ShowPaneItem does.
    FSuspiciousItems = std::move(suspicious);
    if (lines.empty()) {
        lines.emplace_back(kNoSuspiciousItems);
        keys.emplace_back(kNoSuspiciousItems);
        FSuspiciousCopy = lines;
    }
    // Set before ShowPages, which adds counts to the captions only when this is true.
    FCompared = true;
    FEditPane->SetPair(&available, referenceIndex, comparisonIndex);
    ShowPages();
    // Reads like "en.lng → de.lng", followed by ": " and the text for each warning held back in
    // quiet mode.
    std::string status = PathForDisplay(ExtractFileName(available[static_cast<size_t>(referenceIndex)].FileName)) +
                         " \u2192 " +
                         PathForDisplay(ExtractFileName(available[static_cast<size_t>(comparisonIndex)].FileName));
    for (const std::string& warning : warnings)
        status += ": " + warning;
    // Kept apart from the status shown, because the count's callback later appends its source to
    // it; so it must be set before StartOutdated.
    FComparedStatus = status;
    ShowStatus(std::move(status));
    StartOutdated(available[static_cast<size_t>(referenceIndex)], available[static_cast<size_t>(comparisonIndex)]);
}

void TMainFormModel::StartOutdated(const TAvailableLocalization& reference, const TAvailableLocalization& comparison)
{
    // One placeholder in lines, keys and copy texts keeps the rows aligned while the count runs.
    PageLines(TItemPage::Outdated) = {kOutdatedCounting};
    FKeys[static_cast<int>(TItemPage::Outdated)] = {kOutdatedCounting};
    FOutdatedCopy = {std::string()};
    FOutdatedCaption = std::string(kPageCaptions[static_cast<int>(TItemPage::Outdated)]) + kCountingCaptionEnd;
    FView.SetItemLines(TItemPage::Outdated, Lines(TItemPage::Outdated));
    FView.SetPageCaption(TItemPage::Outdated, FOutdatedCaption);
    TOutdatedSource source;
    if (!FBaseline.empty())
        source = {TOutdatedSource::TKind::Directory, FBaseline};
    FOutdated->Start(reference, comparison, source, [this](TOutdatedPageResult result) {
        PageLines(TItemPage::Outdated) = std::move(result.Lines);
        FOutdatedCopy = std::move(result.CopyLines);
        FKeys[static_cast<int>(TItemPage::Outdated)] = OutdatedKeys(Lines(TItemPage::Outdated), FOutdatedCopy);
        FOutdatedCaption = kPageCaptions[static_cast<int>(TItemPage::Outdated)];
        // A count of 3 adds " (3)"; a page that could not be counted keeps the plain caption, so
        // it is not mistaken for zero.
        if (result.Counted)
            FOutdatedCaption += " (" + std::to_string(result.Count) + ")";
        FOutdatedItems = std::move(result.Items);
        FEditPane->SetOutdatedItems(FOutdatedItems);
        FView.SetItemLines(TItemPage::Outdated, Lines(TItemPage::Outdated));
        FView.SetPageCaption(TItemPage::Outdated, FOutdatedCaption);
        if (!result.Source.empty()) {
            // Under a note, what the line says again after it.
            std::string status = FComparedStatus + "; Outdated Items: " + result.Source;
            if (FNoted)
                FPagesStatus = std::move(status);
            else
                ShowStatus(std::move(status));
        }
        // Comes after SetItemLines, because the kept rows are looked up in the new keys and
        // selected in the new lines.
        if (FOutdatedPending) {
            const TKeptPage kept = std::move(*FOutdatedPending);
            FOutdatedPending.reset();
            ShowKeptPage(TItemPage::Outdated, kept);
        }
        // Last, so that the pane reads the restored selection and the new items.
        if (FPanePage == TItemPage::Outdated)
            ShowPaneItem();
    });
}

// Why a comparison did not run: no directory, no file in it, or no file of a preferred language.
std::string TMainFormModel::ScanStatus() const
{
    // The tests go from the broadest cause to the narrowest, and the first that holds gives the
    // text. Empty text means both boxes have a selection.
    if (FDirectory.empty())
        return "No directory given.";
    const std::string shown = PathForDisplay(FDirectory);
    if (!DirectoryExists(FDirectory))
        return "No such directory: " + shown;
    if (!FAvailable || FAvailable->empty())
        return "No usable .lng file in " + shown;
    std::string missing;
    const auto wanted = [&](TLanguageBox box, const char* side, uint16_t langID) {
        if (FView.LanguageSelection(box) >= 0)
            return;
        if (!missing.empty())
            missing += "; ";
        missing += std::string("no file of the ") + side + " language " + LangIDText(langID);
    };
    wanted(TLanguageBox::Reference, "reference", FRefLangID);
    wanted(TLanguageBox::Comparison, "comparison", FCmpLangID);
    if (missing.empty())
        return {};
    // The text starts with the "n" of "no file", so the subtraction gives "N"; with both sides
    // lacking, the second keeps its small letter after "; ".
    missing[0] = static_cast<char>(missing[0] - 'a' + 'A');
    return missing + ": choose one above.";
}

void TMainFormModel::ShowPages()
{
    for (int page = 0; page < kItemPageCount; ++page) {
        const auto which = static_cast<TItemPage>(page);
        const std::vector<std::string>& lines = FLines[page];
        FView.SetItemLines(which, lines);
        if (which == TItemPage::Suspicious)
            FView.SetItemToolTips(which, FSuspiciousTips);
        std::string caption = kPageCaptions[page];
        // This page's lines can include notes or a counting text, so its caption is taken
        // ready-made from FOutdatedCaption rather than counted from the lines.
        if (which == TItemPage::Outdated) {
            if (!FOutdatedCaption.empty())
                caption = FOutdatedCaption;
        } else if (FCompared) {
            caption = CountedCaption(caption, lines);
        }
        FView.SetPageCaption(which, caption);
    }
}

}  // namespace quorvale::model
