#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/FormTable.h"
#include "model/OutdatedPage.h"

#include "core/Checks.h"
#include "core/CodePage.h"
#include "core/Comparison.h"
#include "core/Platform.h"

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

namespace {

// Finds the entries that findings point at, for findings that come in key order: the entries of one
// submodule are sorted by number once, when the first finding in it arrives.
class TEntryFinder {
public:
    explicit TEntryFinder(const TLocalization& tree) : FTree(tree) {}

    const TProp* Find(int32_t module, int32_t submodule, int32_t prop)
    {
        if (!FHasSubmodule || module != FModule || submodule != FSubmodule) {
            FHasSubmodule = true;
            FModule = module;
            FSubmodule = submodule;
            FProps.clear();
            for (const TModule& m : FTree.Modules) {
                if (m.Number != module)
                    continue;
                for (const TSubmodule& sub : m.Submodules)
                    if (sub.Number == submodule)
                        for (const TProp& p : sub.Props)
                            FProps.push_back(&p);
                break;
            }
            std::stable_sort(FProps.begin(), FProps.end(),
                             [](const TProp* a, const TProp* b) { return a->Number < b->Number; });
        }
        const auto at = std::lower_bound(FProps.begin(), FProps.end(), prop, [](const TProp* p, int32_t number) {
            return static_cast<int32_t>(p->Number) < number;
        });
        return at != FProps.end() && static_cast<int32_t>((*at)->Number) == prop ? *at : nullptr;
    }

private:
    const TLocalization& FTree;
    bool FHasSubmodule = false;
    int32_t FModule = 0;
    int32_t FSubmodule = 0;
    std::vector<const TProp*> FProps;
};

}  // namespace

std::vector<TSuspiciousItem> CheckSuspiciousItems(const TLocalization& reference, const TLocalization& comparison)
{
    // The two lists have pages of their own.
    const TCheckSet checks = TCheckSet::Defaults().Remove(TCheck::Missing).Remove(TCheck::Unnecessary);
    TEntryFinder inReference(reference);
    TEntryFinder inComparison(comparison);
    std::vector<TSuspiciousItem> items;
    for (const TFinding& finding : CheckPair(reference, comparison, checks)) {
        TSuspiciousItem item;
        item.Check = CheckInfo(finding.Check).Name;
        item.Message = finding.Message;
        if (finding.HasKey) {
            TEntryFinder& finder = finding.Side == TSide::Reference ? inReference : inComparison;
            if (const TProp* prop = finder.Find(finding.Module, finding.Submodule, finding.Prop)) {
                const std::string value =
                    prop->PropType == 0 ? std::string(prop->Text()) : std::to_string(prop->IntValue().value_or(0));
                item.ItemLine = ItemLine(finding.Module, finding.Submodule, finding.Prop, prop->PropType, value);
            }
            if (const TProp* prop = inReference.Find(finding.Module, finding.Submodule, finding.Prop))
                item.ReferenceText =
                    prop->PropType == 0 ? std::string(prop->Text()) : std::to_string(prop->IntValue().value_or(0));
        }
        items.push_back(std::move(item));
    }
    return items;
}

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
    std::string lower = ExtractFileName(argument);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.size() > 4 && lower.ends_with(".lng") && !DirectoryExists(argument);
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
        FTyped = true;
        try {
            Rescan(std::move(directory));
        } catch (...) {
            FTyped = false;
            throw;
        }
        FTyped = false;
    });
}

void TMainFormModel::RefreshButtonClick()
{
    Handle([this] { Rescan(FView.DirectoryText()); });
}

void TMainFormModel::Rescan(std::string directory)
{
    FView.StopRescanTimer();
    if (directory != FDirectory)
        FBaseline.clear();  // an older copy of another directory
    FDirectory = std::move(directory);
    FScanned = true;
    FreeAvailableLocalizations(FAvailable);
    FAvailable = GetAvailableLocalizations(FDirectory);

    std::vector<std::string> entries;
    entries.reserve(FAvailable->size());
    for (const TAvailableLocalization& entry : *FAvailable)
        entries.push_back(CatalogueDisplayText(entry));
    FView.SetLanguageEntries(TLanguageBox::Reference, entries);
    FView.SetLanguageEntries(TLanguageBox::Comparison, entries);

    // The preferred languages again, whatever the user picked before; these selections compare nothing.
    const TAvailableLocalization* reference = FindLocalizationByLangID(*FAvailable, FRefLangID);
    const TAvailableLocalization* comparison = FindLocalizationByLangID(*FAvailable, FCmpLangID);
    FView.SetLanguageSelection(TLanguageBox::Reference, IndexOfLocalization(*FAvailable, reference));
    FView.SetLanguageSelection(TLanguageBox::Comparison, IndexOfLocalization(*FAvailable, comparison));
    Compare();
}

void TMainFormModel::ComboBoxChange()
{
    Handle([this] { Compare(); });
}

void TMainFormModel::Compare()
{
    for (std::vector<std::string>& lines : FLines)
        lines.clear();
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
        if (FTyped)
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
        result = quorvale::CompareLanguages(available, referenceIndex, comparisonIndex, hooks);
    } catch (...) {
        // The pages stay empty; the status line says which file failed and why until the next comparison.
        std::string report = CurrentErrorReportText();
        const size_t secondLine = report.find('\n');
        if (secondLine != std::string::npos)
            report = report.substr(secondLine + 1) + ": " + report.substr(0, secondLine);
        ShowStatus("Not compared: " + report);
        if (!FTyped)
            throw;
        return;
    }
    if (!result) {
        ShowStatus(ScanStatus());
        return;
    }
    PageLines(TItemPage::Missing) = ToPageLines(result->Missing, kNoMissingItems);
    PageLines(TItemPage::Unnecessary) = ToPageLines(result->Unnecessary, kNoUnnecessaryItems);
    if (FCheck) {
        std::vector<std::string>& lines = PageLines(TItemPage::Suspicious);
        lines.reserve(suspicious.size());
        for (const TSuspiciousItem& item : suspicious) {
            lines.push_back(SuspiciousLine(item));
            FSuspiciousCopy.push_back(SuspiciousCopyLine(item));
            FSuspiciousTips.push_back(SuspiciousToolTip(item.ReferenceText));
        }
        if (lines.empty()) {
            lines.emplace_back(kNoSuspiciousItems);
            FSuspiciousCopy = lines;
        }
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
        FOutdatedCaption = kPageCaptions[static_cast<int>(TItemPage::Outdated)];
        if (result.Counted)
            FOutdatedCaption += " (" + std::to_string(result.Count) + ")";
        FView.SetItemLines(TItemPage::Outdated, Lines(TItemPage::Outdated));
        FView.SetPageCaption(TItemPage::Outdated, FOutdatedCaption);
        if (!result.Source.empty())
            ShowStatus(FComparedStatus + "; Outdated Items: " + result.Source);
    });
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
        } else if (FCompared && (which != TItemPage::Suspicious || FCheck)) {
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
