// The window model following the files: a change that the window's watcher reports is taken once the
// files are quiet, the directory is compared again and each page shows the lines the user had in view.
#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/FileFollowing.h"
#include "model/OutdatedPage.h"

#include "core/platform/Platform.h"

#include <algorithm>
#include <utility>

namespace quorvale::model {

void TMainFormModel::FilesChanged()
{
    // Said on the status line: a box would open by itself while the user works in another program.
    RunReported(
        [this] {
            if (!FScanned)
                return;
            FFollowStep = TFollowStep::Quiet;
            FRetried = false;
            FView.StartFollowTimer(kFollowQuiet);
        },
        [this](const std::string& text) { ShowStatus(text); });
}

void TMainFormModel::FollowTimerElapsed()
{
    RunReported(
        [this] {
            const TFollowStep step = FFollowStep;
            FFollowStep = TFollowStep::None;
            if (!FScanned || step == TFollowStep::None)
                return;
            if (FHandling > 0) {
                // Under a box of a handler that still runs: later.
                FFollowStep = step;
                FView.StartFollowTimer(step == TFollowStep::Poll ? kFollowPoll : kFollowQuiet);
                return;
            }
            // A change to no .lng file (an editor's own files, a file read) leaves the comparison as it is.
            if (step != TFollowStep::Retry && !FKept && StampLocalizationFiles(FDirectory) == FStamps) {
                Watch();
                return;
            }
            Follow();
        },
        [this](const std::string& text) { ShowStatus(text); });
}

std::unique_ptr<TMainFormModel::TKeptView> TMainFormModel::KeepView() const
{
    auto kept = std::make_unique<TKeptView>();
    for (int box = 0; box < 2; ++box) {
        const int index = FView.LanguageSelection(static_cast<TLanguageBox>(box));
        if (FAvailable && index >= 0 && static_cast<size_t>(index) < FAvailable->size())
            kept->Files[box] = ExtractFileName((*FAvailable)[static_cast<size_t>(index)].FileName);
    }
    for (int page = 0; page < kItemPageCount; ++page) {
        const auto which = static_cast<TItemPage>(page);
        if (which == TItemPage::Outdated && FOutdatedPending) {
            // Still counting after the last change: what was kept then is still what the user saw.
            kept->Pages[page] = *FOutdatedPending;
            continue;
        }
        std::vector<int> selected = FView.SelectedItems(which);
        kept->Pages[page] = KeepPage(FKeys[page], std::move(selected), FView.TopItem(which));
    }
    return kept;
}

void TMainFormModel::Follow()
{
    if (!FKept)
        FKept = KeepView();
    FFollowing = true;
    FQuiet = true;
    FCompareFailed = false;
    try {
        Rescan(FDirectory, FKept.get());
    } catch (...) {
        FFollowing = false;
        FQuiet = false;
        throw;
    }
    FFollowing = false;
    FQuiet = false;

    // A picked file that is there but left out of the catalogue has no usable header yet: caught while it
    // was being written, as a file that fails to load.
    std::string leftOut;
    for (const std::string& file : FKept->Files) {
        if (file.empty() || FStamps.count(file) == 0)
            continue;  // none picked, or gone: the preferred language stands in
        const bool catalogued =
            std::any_of(FAvailable->begin(), FAvailable->end(),
                        [&](const TAvailableLocalization& entry) { return ExtractFileName(entry.FileName) == file; });
        if (!catalogued)
            leftOut = file;
    }
    if (FCompareFailed || !leftOut.empty()) {
        if (!FRetried) {
            FRetried = true;
            FFollowStep = TFollowStep::Retry;
            FView.StartFollowTimer(kFollowRetry);
            ShowStatus(kFollowReadingAgain);
            return;
        }
        // Still unreadable: said on the status line, and the view is kept for the next change; the pane
        // shows what the pages hold now.
        ShowPaneItem();
        if (!leftOut.empty())
            ShowStatus(PathForDisplay(leftOut) + " is left out: it cannot be read as a localization file" +
                       (FStatus.empty() ? std::string() : "; " + FStatus));
        return;
    }
    FRetried = false;
    const std::unique_ptr<TKeptView> kept = std::move(FKept);
    ShowKeptView(*kept);
}

void TMainFormModel::ShowKeptView(const TKeptView& kept)
{
    for (int page = 0; page < kItemPageCount; ++page) {
        const auto which = static_cast<TItemPage>(page);
        if (which == TItemPage::Outdated && FOutdated->Running())
            FOutdatedPending = kept.Pages[page];  // restored when the count arrives
        else
            ShowKeptPage(which, kept.Pages[page]);
    }
    // An item of the Outdated Items page comes back with their count; until then the pane keeps it.
    const bool outdatedToCome =
        FPanePage == TItemPage::Outdated && FOutdatedPending && !FOutdatedPending->Selected.empty();
    if (!outdatedToCome)
        ShowPaneItem();
}

void TMainFormModel::ShowKeptPage(TItemPage page, const TKeptPage& kept)
{
    const TRestoredPage restored = RestorePage(FKeys[static_cast<int>(page)], kept);
    if (!restored.Selected.empty())
        FView.SetSelectedItems(page, restored.Selected);
    if (restored.Top > 0)
        FView.SetTopItem(page, restored.Top);
}

void TMainFormModel::Watch()
{
    std::vector<std::string> files;
    for (int box = 0; box < 2; ++box) {
        const int index = FView.LanguageSelection(static_cast<TLanguageBox>(box));
        if (FAvailable && index >= 0 && static_cast<size_t>(index) < FAvailable->size())
            files.push_back((*FAvailable)[static_cast<size_t>(index)].FileName);
    }
    if (FScanned && DirectoryExists(FDirectory)) {
        FPolling = !FView.WatchFiles(FDirectory, files);
    } else {
        FView.WatchFiles(std::string(), {});
        FPolling = false;
    }
    if (FPolling && FFollowStep == TFollowStep::None) {
        FFollowStep = TFollowStep::Poll;
        FView.StartFollowTimer(kFollowPoll);
    } else if (!FPolling && FFollowStep == TFollowStep::Poll) {
        FFollowStep = TFollowStep::None;
        FView.StopFollowTimer();
    }
}

void TMainFormModel::StopFollowing()
{
    FKept.reset();
    FRetried = false;
    if (FFollowStep != TFollowStep::None) {
        FFollowStep = TFollowStep::None;
        FView.StopFollowTimer();
    }
}

}  // namespace quorvale::model
