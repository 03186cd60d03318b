#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/FormTable.h"
#include "model/OutdatedPage.h"

#include "core/checks/CheckTable.h"
#include "core/compare/Comparison.h"
#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvale::model {

namespace {

constexpr char kNoSuspiciousItems[] = "No suspicious items found.";

// Item lines of the program's code page as UTF-8, with the placeholder line when there are none.
std::vector<std::string> ToPageLines(const TStringList& lines, const char* placeholder)
{
    std::vector<std::string> out;
    if (lines.empty()) {
        out.emplace_back(placeholder);
        return out;
    }
    const TCodePage& codePage = ActiveCodePage();
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(codePage.ToUtf8(line));
    return out;
}

// A finding as the "Suspicious Items" page shows it: the check and its message, then the item line, so that
// the reason stays in view however long the translation is.
std::string SuspiciousLine(const TSuspiciousItem& item)
{
    std::string line = "[" + item.Check + "] " + item.Message;
    if (!item.ItemLine.empty())
        line += "  " + ActiveCodePage().ToUtf8(item.ItemLine);
    return line;
}

// A reference text as a line's tooltip: in UTF-8, and at most kToolTipBytes of it, cut between characters
// and ending in "..." where it is longer; a tooltip is no place for a page of text.
constexpr size_t kToolTipBytes = 1000;
std::string SuspiciousToolTip(const std::string& referenceText)
{
    std::string tip = ActiveCodePage().ToUtf8(referenceText);
    if (tip.size() <= kToolTipBytes)
        return tip;
    size_t end = kToolTipBytes;
    while (end > 0 && (static_cast<unsigned char>(tip[end]) & 0xC0) == 0x80)
        --end;
    tip.resize(end);
    return tip + "...";
}

// A finding as Copy gives it: the item line, then the check and its message.
std::string SuspiciousCopyLine(const TSuspiciousItem& item)
{
    std::string line = ActiveCodePage().ToUtf8(item.ItemLine);
    if (!line.empty())
        line += "  ";
    line += "[" + item.Check + "] " + item.Message;
    return line;
}

// The key of an item line ("MMMM-SSSS-PPPP-T:text"): what comes before its text.
std::string ItemKey(const std::string& itemLine) { return itemLine.substr(0, itemLine.find(':')); }

// The keys of the lines of a Missing or Unnecessary Items page made by ToPageLines.
std::vector<std::string> ItemKeys(const TStringList& lines, const char* placeholder)
{
    if (lines.empty())
        return {placeholder};
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines)
        keys.push_back(ItemKey(line));
    return keys;
}

// The .lng files of a directory and their stamps, by name.
std::map<std::string, TFileStamp> StampLocalizationFiles(const std::string& directory)
{
    std::map<std::string, TFileStamp> stamps;
    if (!DirectoryExists(directory))
        return stamps;
    const std::string searched = NormalizeDirectory(directory);
    for (const std::string& name : FindLocalizationFiles(searched))
        if (std::optional<TFileStamp> stamp = FileStamp(searched + name))
            stamps.emplace(name, *stamp);
    return stamps;
}

// Whether any of `rows` is a line of a page of `count` lines.
bool AnyLine(const std::vector<int>& rows, size_t count)
{
    return std::any_of(rows.begin(), rows.end(),
                       [count](int row) { return row >= 0 && static_cast<size_t>(row) < count; });
}

// The lines of a page at `rows`, top to bottom, each row once, one per line.
std::string JoinLines(const std::vector<std::string>& lines, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::string text;
    bool first = true;
    for (const int row : rows) {
        // A line that copies as nothing (a note of the Outdated Items page) is left out.
        if (row < 0 || static_cast<size_t>(row) >= lines.size() || lines[static_cast<size_t>(row)].empty())
            continue;
        if (!first)
            text += '\n';
        text += lines[static_cast<size_t>(row)];
        first = false;
    }
    return text;
}

}  // namespace

TFormLayout FormResizeLayout(int clientWidth, int clientHeight, int closeButtonWidth, int pageControlTop, int dpi)
{
    const int m8 = dpi * 8 / 96;
    const int m16 = dpi * 16 / 96;
    TFormLayout layout;
    layout.ButtonLeft = clientWidth - closeButtonWidth - m8;
    layout.PageControlWidth = clientWidth - m16;
    layout.PageControlHeight = clientHeight - pageControlTop - m8;
    return layout;
}

int ScaleToDpi(int value, int dpi) { return (value * dpi + 48) / 96; }

TCheckSet SuspiciousChecks() { return TCheckSet::Defaults().Remove(TCheck::Missing).Remove(TCheck::Unnecessary); }

TMainFormModel::TMainFormModel(IMainFormView& view, std::optional<uint16_t> userLangID, TPairCheck check)
    : FView(view), FCheck(std::move(check))
{
    FRefLangID = kEnglishUnitedStates;
    FCmpLangID = userLangID ? *userLangID : GetUserDefaultLangID();
    TOutdatedCounter::TPost post;
    if (FView.WindowThreadPosts())
        post = [this](std::function<void()> task) { FView.PostToWindowThread(std::move(task)); };
    FOutdated = std::make_unique<TOutdatedCounter>(std::move(post));
}

TMainFormModel::~TMainFormModel()
{
    FOutdated.reset();
    FreeAvailableLocalizations(FAvailable);
}

// What the window showed before the files changed: the files picked in the two lists (their names; empty
// for none), and per page the keys of the selected lines and of the line at the top.
struct TMainFormModel::TKeptView {
    using TPage = TKeptViewPage;
    std::string Files[2];
    TPage Pages[kItemPageCount];
};

bool TMainFormModel::OutdatedCounting() const { return FOutdated->Running(); }

const std::vector<std::string>& TMainFormModel::CopyLines(TItemPage page) const
{
    if (page == TItemPage::Outdated)
        return FOutdatedCopy;
    return page == TItemPage::Suspicious ? FSuspiciousCopy : Lines(page);
}

template <class Body>
void TMainFormModel::Handle(Body&& body)
{
    const THandlingScope handling(FHandling);
    RunReported(std::forward<Body>(body), [this](const std::string& text) { FView.ShowError(text); });
}

void TMainFormModel::SetText(const std::string& path)
{
    // The window reports the change before SetDirectoryText returns: it is the program's, not typed.
    const bool outer = FSettingText;
    FSettingText = true;
    try {
        FView.SetDirectoryText(path);
    } catch (...) {
        FSettingText = outer;
        throw;
    }
    FSettingText = outer;
}

namespace {

// Whether a start argument names a localization file rather than a directory (as a desktop entry's %f
// passes one): a name ending in .lng, in any case, that is no directory.
bool IsLocalizationFileArgument(const std::string& argument)
{
    const std::string name = ExtractFileName(argument);
    return name.size() > 4 && HasLngSuffix(name) && !DirectoryExists(argument);
}

}  // namespace

void TMainFormModel::FormShow(const TStartup& startup)
{
    // Each change of the text reaches DirectoryEditChange, which reports its own failure; the show goes on.
    Handle([&] {
        SetText(startup.ProgramDirectory);
        if (startup.Arguments.empty())
            return;
        const std::string& argument = startup.Arguments.front();
        if (!IsLocalizationFileArgument(argument)) {
            SetText(argument);
            return;
        }
        // A file: its directory, with the file as the comparison language where the catalogue holds it.
        const std::string fileName = ExtractFileName(argument);
        const std::string directory = argument.substr(0, argument.size() - fileName.size());
        SetText(directory.empty() ? NormalizeDirectory(".") : directory);
        if (!FAvailable)
            return;
        for (size_t k = 0; k < FAvailable->size(); ++k) {
            if (ExtractFileName((*FAvailable)[k].FileName) == fileName) {
                FView.SetLanguageSelection(TLanguageBox::Comparison, static_cast<int>(k));
                Compare();
                return;
            }
        }
    });
}

void TMainFormModel::DirectoryEditChange()
{
    Handle([this] {
        std::string directory = FView.DirectoryText();
        if (FScanned && directory == FDirectory) {
            // Typed back to the text of the last scan: nothing is left to do.
            if (!FSettingText)
                FView.StopRescanTimer();
            return;
        }
        if (FSettingText)
            Rescan(std::move(directory));
        else
            FView.StartRescanTimer(kTypingPause);
    });
}

void TMainFormModel::RescanTimerElapsed()
{
    Handle([this] {
        std::string directory = FView.DirectoryText();
        if (FScanned && directory == FDirectory)
            return;
        FQuiet = true;
        try {
            Rescan(std::move(directory));
        } catch (...) {
            FQuiet = false;
            throw;
        }
        FQuiet = false;
    });
}

void TMainFormModel::RefreshButtonClick()
{
    Handle([this] { Rescan(FView.DirectoryText()); });
}

void TMainFormModel::Rescan(std::string directory)
{
    if (!FFollowing)
        FView.StopRescanTimer();  // following the files leaves a text being typed to its own pause
    if (directory != FDirectory)
        FBaseline.clear();  // an older copy of another directory
    FDirectory = std::move(directory);
    FScanned = true;
    // Stamped before the catalogue reads them: a write after this is a change to follow.
    FStamps = StampLocalizationFiles(FDirectory);
    FreeAvailableLocalizations(FAvailable);
    FAvailable = GetAvailableLocalizations(FDirectory);

    std::vector<std::string> entries;
    entries.reserve(FAvailable->size());
    for (const TAvailableLocalization& entry : *FAvailable)
        entries.push_back(CatalogueDisplayText(entry));
    FView.SetLanguageEntries(TLanguageBox::Reference, entries);
    FView.SetLanguageEntries(TLanguageBox::Comparison, entries);

    // The preferred languages again, whatever the user picked before; these selections compare nothing.
    // Following the files keeps the files picked while they are there.
    const TAvailableLocalization* reference = FindLocalizationByLangID(*FAvailable, FRefLangID);
    const TAvailableLocalization* comparison = FindLocalizationByLangID(*FAvailable, FCmpLangID);
    int selection[2] = {IndexOfLocalization(*FAvailable, reference), IndexOfLocalization(*FAvailable, comparison)};
    if (FFollowing && FKept)
        for (int box = 0; box < 2; ++box)
            for (size_t k = 0; k < FAvailable->size(); ++k)
                if (!FKept->Files[box].empty() && ExtractFileName((*FAvailable)[k].FileName) == FKept->Files[box])
                    selection[box] = static_cast<int>(k);
    FView.SetLanguageSelection(TLanguageBox::Reference, selection[0]);
    FView.SetLanguageSelection(TLanguageBox::Comparison, selection[1]);
    Compare();
}

void TMainFormModel::ComboBoxChange()
{
    Handle([this] { Compare(); });
}

void TMainFormModel::Compare()
{
    // The comparison that runs is watched, whichever way it ends.
    try {
        CompareNow();
    } catch (...) {
        Watch();
        throw;
    }
    Watch();
}

void TMainFormModel::CompareNow()
{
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
    if (FCheck)
        hooks.Loaded = [this, &suspicious](const TLocalization& reference, const TLocalization& comparison) {
            suspicious = FCheck(reference, comparison);
        };
    std::optional<TComparisonResult> result;
    try {
        result = quorvale::CompareLanguages(available, referenceIndex, comparisonIndex, hooks,
                                            FCheck ? TCheckSet() : SuspiciousChecks());
    } catch (...) {
        // The pages stay empty; the status line says which file failed and why until the next comparison.
        std::string report = CurrentErrorReportText();
        const size_t secondLine = report.find('\n');
        if (secondLine != std::string::npos)
            report = report.substr(secondLine + 1) + ": " + report.substr(0, secondLine);
        ShowStatus("Not compared: " + report);
        FCompareFailed = true;
        if (!FQuiet)
            throw;
        return;
    }
    if (!result) {
        ShowStatus(ScanStatus());
        return;
    }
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
    for (const TSuspiciousItem& item : suspicious) {
        lines.push_back(SuspiciousLine(item));
        FSuspiciousCopy.push_back(SuspiciousCopyLine(item));
        FSuspiciousTips.push_back(SuspiciousToolTip(item.ReferenceText));
        // One entry may have findings of several checks: the check belongs to the key.
        keys.push_back(item.ItemLine.empty() ? item.Check + '\n' + item.Message
                                             : ItemKey(item.ItemLine) + '\n' + item.Check);
    }
    if (lines.empty()) {
        lines.emplace_back(kNoSuspiciousItems);
        keys.emplace_back(kNoSuspiciousItems);
        FSuspiciousCopy = lines;
    }
    FCompared = true;
    ShowPages();
    std::string status = PathForDisplay(ExtractFileName(available[static_cast<size_t>(referenceIndex)].FileName)) +
                         " \u2192 " +
                         PathForDisplay(ExtractFileName(available[static_cast<size_t>(comparisonIndex)].FileName));
    for (const std::string& warning : warnings)
        status += ": " + warning;
    FComparedStatus = status;
    ShowStatus(std::move(status));
    StartOutdated(available[static_cast<size_t>(referenceIndex)], available[static_cast<size_t>(comparisonIndex)]);
}

void TMainFormModel::StartOutdated(const TAvailableLocalization& reference, const TAvailableLocalization& comparison)
{
    PageLines(TItemPage::Outdated) = {kOutdatedCounting};
    FKeys[static_cast<int>(TItemPage::Outdated)] = {kOutdatedCounting};
    FOutdatedCopy = {std::string()};
    FOutdatedCaption = std::string(kPageCaptions[static_cast<int>(TItemPage::Outdated)]) + " (counting...)";
    FView.SetItemLines(TItemPage::Outdated, Lines(TItemPage::Outdated));
    FView.SetPageCaption(TItemPage::Outdated, FOutdatedCaption);
    TOutdatedSource source;
    if (!FBaseline.empty())
        source = {TOutdatedSource::TKind::Directory, FBaseline};
    FOutdated->Start(reference, comparison, source, [this](TOutdatedPageResult result) {
        PageLines(TItemPage::Outdated) = std::move(result.Lines);
        FOutdatedCopy = std::move(result.CopyLines);
        // An item's key is its entry's ("KEY=English now"); a line that is no item is its own key.
        std::vector<std::string>& keys = FKeys[static_cast<int>(TItemPage::Outdated)];
        keys.clear();
        const std::vector<std::string>& lines = Lines(TItemPage::Outdated);
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string copy = k < FOutdatedCopy.size() ? FOutdatedCopy[k] : std::string();
            keys.push_back(copy.empty() ? lines[k] : copy.substr(0, copy.find('=')));
        }
        FOutdatedCaption = kPageCaptions[static_cast<int>(TItemPage::Outdated)];
        if (result.Counted)
            FOutdatedCaption += " (" + std::to_string(result.Count) + ")";
        FView.SetItemLines(TItemPage::Outdated, Lines(TItemPage::Outdated));
        FView.SetPageCaption(TItemPage::Outdated, FOutdatedCaption);
        if (!result.Source.empty())
            ShowStatus(FComparedStatus + "; Outdated Items: " + result.Source);
        if (FOutdatedPending) {
            const TKeptViewPage kept = std::move(*FOutdatedPending);
            FOutdatedPending.reset();
            RestorePage(TItemPage::Outdated, kept);
        }
    });
}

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
        TKeptViewPage& keptPage = kept->Pages[page];
        if (which == TItemPage::Outdated && FOutdatedPending) {
            // Still counting after the last change: what was kept then is still what the user saw.
            keptPage = *FOutdatedPending;
            continue;
        }
        const std::vector<std::string>& keys = FKeys[page];
        std::vector<int> rows = FView.SelectedItems(which);
        std::sort(rows.begin(), rows.end());
        for (const int row : rows)
            if (row >= 0 && static_cast<size_t>(row) < keys.size())
                keptPage.Selected.push_back(keys[static_cast<size_t>(row)]);
        keptPage.TopRow = std::max(0, FView.TopItem(which));
        if (static_cast<size_t>(keptPage.TopRow) < keys.size())
            keptPage.Top = keys[static_cast<size_t>(keptPage.TopRow)];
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
        Rescan(FDirectory);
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
        // Still unreadable: said on the status line, and the view is kept for the next change.
        if (!leftOut.empty())
            ShowStatus(PathForDisplay(leftOut) + " is left out: it cannot be read as a localization file" +
                       (FStatus.empty() ? std::string() : "; " + FStatus));
        return;
    }
    FRetried = false;
    const std::unique_ptr<TKeptView> kept = std::move(FKept);
    for (int page = 0; page < kItemPageCount; ++page) {
        const auto which = static_cast<TItemPage>(page);
        if (which == TItemPage::Outdated && FOutdated->Running())
            FOutdatedPending = kept->Pages[page];  // restored when the count arrives
        else
            RestorePage(which, kept->Pages[page]);
    }
}

void TMainFormModel::RestorePage(TItemPage page, const TKeptViewPage& kept)
{
    const std::vector<std::string>& keys = FKeys[static_cast<int>(page)];
    if (keys.empty())
        return;
    std::vector<int> rows;
    for (size_t row = 0; row < keys.size(); ++row)
        if (std::find(kept.Selected.begin(), kept.Selected.end(), keys[row]) != kept.Selected.end())
            rows.push_back(static_cast<int>(row));
    if (!rows.empty())
        FView.SetSelectedItems(page, rows);
    // The line that was at the top stays there; where it is gone, the page stays about where it was.
    int top = std::min(kept.TopRow, static_cast<int>(keys.size()) - 1);
    const auto found = std::find(keys.begin(), keys.end(), kept.Top);
    if (!kept.Top.empty() && found != keys.end())
        top = static_cast<int>(found - keys.begin());
    if (top > 0)
        FView.SetTopItem(page, top);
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

void TMainFormModel::ChooseBaselineClick()
{
    Handle([this] {
        std::string directory = FBaseline.empty() ? FView.DirectoryText() : FBaseline;
        if (!FView.BrowseForDirectory(kChooseBaselinePrompt, directory))
            return;
        FBaseline = directory;
        Compare();
    });
}

// Why a comparison did not run: no directory, no file in it, or no file of a preferred language.
std::string TMainFormModel::ScanStatus() const
{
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
        if (which == TItemPage::Outdated) {
            if (!FOutdatedCaption.empty())
                caption = FOutdatedCaption;
        } else if (FCompared) {
            // A page that holds only its placeholder line counts nothing.
            const bool placeholder =
                lines.size() == 1 &&
                (lines[0] == kNoMissingItems || lines[0] == kNoUnnecessaryItems || lines[0] == kNoSuspiciousItems);
            caption += " (" + std::to_string(placeholder ? 0 : lines.size()) + ")";
        }
        FView.SetPageCaption(which, caption);
    }
}

void TMainFormModel::ShowStatus(std::string text)
{
    FStatus = std::move(text);
    FView.SetStatusText(FStatus);
}

void TMainFormModel::SelDirButtonClick()
{
    Handle([this] {
        std::string directory = FView.DirectoryText();
        if (FView.BrowseForDirectory(kSelectDirectoryPrompt, directory))
            SetText(directory);
    });
}

void TMainFormModel::AboutButtonClick()
{
    Handle([this] { FView.ShowAbout(TAboutTexts{kAboutCaption, kProgramName, kVersionText, kCopyrightLine}); });
}

void TMainFormModel::CloseButtonClick()
{
    Handle([this] { FView.Close(); });
}

void TMainFormModel::ItemListPopupMenuPopup(TItemPage page)
{
    Handle([this, page] {
        const size_t count = Lines(page).size();
        FView.SetCopyEnabled(page, AnyLine(FView.SelectedItems(page), count), count > 0);
    });
}

void TMainFormModel::CopyItemsClick(TItemPage page)
{
    Handle([this, page] {
        const std::vector<int> selected = FView.SelectedItems(page);
        const std::vector<std::string>& lines = CopyLines(page);
        if (!AnyLine(selected, lines.size()))
            return;
        FView.SetClipboardText(JoinLines(lines, selected));
    });
}

void TMainFormModel::CopyAllClick(TItemPage page)
{
    Handle([this, page] {
        const std::vector<std::string>& lines = CopyLines(page);
        if (lines.empty())
            return;
        std::vector<int> rows(lines.size());
        std::iota(rows.begin(), rows.end(), 0);
        FView.SetClipboardText(JoinLines(lines, rows));
    });
}

}  // namespace quorvale::model
