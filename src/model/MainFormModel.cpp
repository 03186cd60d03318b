#include "model/MainFormModel.h"

#include "model/Application.h"
#include "model/Clipboard.h"
#include "model/EditPane.h"
#include "model/EditState.h"
#include "model/OutdatedPage.h"

#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

#include <utility>

namespace quorvale::model {

TMainFormModel::TMainFormModel(IMainFormView& view, std::optional<uint16_t> userLangID, TPairCheck check)
    : FView(view), FCheck(std::move(check))
{
    FRefLangID = kEnglishUnitedStates;
    FCmpLangID = userLangID ? *userLangID : GetUserDefaultLangID();
    TOutdatedCounter::TPost post;
    if (FView.WindowThreadPosts())
        post = [this](std::function<void()> task) { FView.PostToWindowThread(std::move(task)); };
    FOutdated = std::make_unique<TOutdatedCounter>(post);
    FEditPane =
        std::make_unique<TEditPane>(std::move(post), [this](const std::string& text) { FView.ShowError(text); });
    FEdits = std::make_unique<TEditState>();
}

TMainFormModel::~TMainFormModel()
{
    FEditPane.reset();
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

void TMainFormModel::Rescan(std::string directory, const TKeptView* keep)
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
    // Following the files, and an import, keep the files picked while they are there.
    const TAvailableLocalization* reference = FindLocalizationByLangID(*FAvailable, FRefLangID);
    const TAvailableLocalization* comparison = FindLocalizationByLangID(*FAvailable, FCmpLangID);
    int selection[2] = {IndexOfLocalization(*FAvailable, reference), IndexOfLocalization(*FAvailable, comparison)};
    if (keep != nullptr)
        for (int box = 0; box < 2; ++box)
            for (size_t k = 0; k < FAvailable->size(); ++k)
                if (!keep->Files[box].empty() && ExtractFileName((*FAvailable)[k].FileName) == keep->Files[box])
                    selection[box] = static_cast<int>(k);
    FView.SetLanguageSelection(TLanguageBox::Reference, selection[0]);
    FView.SetLanguageSelection(TLanguageBox::Comparison, selection[1]);
    FRestoringView = keep != nullptr;
    try {
        Compare();
    } catch (...) {
        FRestoringView = false;
        throw;
    }
    FRestoringView = false;
}

void TMainFormModel::ComboBoxChange()
{
    Handle([this] { Compare(); });
}

void TMainFormModel::ChooseBaselineClick()
{
    Handle([this] {
        EndNote();
        std::string directory = FBaseline.empty() ? FView.DirectoryText() : FBaseline;
        if (!FView.BrowseForDirectory(kChooseBaselinePrompt, directory))
            return;
        FBaseline = directory;
        Compare();
    });
}

void TMainFormModel::ShowStatus(std::string text)
{
    FNoted = false;
    FStatus = std::move(text);
    FView.SetStatusText(FStatus);
}

void TMainFormModel::ShowNote(std::string text)
{
    if (!FNoted)
        FPagesStatus = FStatus;
    FNoted = true;
    FStatus = std::move(text);
    FView.SetStatusText(FStatus);
}

void TMainFormModel::EndNote()
{
    if (FNoted)
        ShowStatus(std::move(FPagesStatus));
}

void TMainFormModel::SelDirButtonClick()
{
    Handle([this] {
        EndNote();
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
        FEdits->Shown.reset();
        ShowEditStates();
    });
}

void TMainFormModel::CopyItemsClick(TItemPage page)
{
    Handle([this, page] {
        EndNote();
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
        EndNote();
        const std::vector<std::string>& lines = CopyLines(page);
        if (lines.empty())
            return;
        FView.SetClipboardText(JoinAllLines(lines));
    });
}

}  // namespace quorvale::model
