#include "MainFormModel.h"

#include "Application.h"

#include "CodePage.h"
#include "Comparison.h"
#include "Platform.h"

#include <utility>

namespace quorvale::model {

namespace {

// Item lines of the program's code page as UTF-8, with the placeholder line when there are none.
std::vector<std::string> PageLines(const TStringList& lines, const char* placeholder)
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

} // namespace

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

int ScaleToDpi(int value, int dpi)
{
    return (value * dpi + 48) / 96;
}

TMainFormModel::TMainFormModel(IMainFormView& view, std::optional<uint16_t> userLangID) : FView(view)
{
    FRefLangID = kEnglishUnitedStates;
    FCmpLangID = userLangID ? *userLangID : GetUserDefaultLangID();
}

TMainFormModel::~TMainFormModel()
{
    FreeAvailableLocalizations(FAvailable);
}

template <class Body>
void TMainFormModel::Handle(Body&& body)
{
    RunReported(std::forward<Body>(body), [this](const std::string& text) { FView.ShowError(text); });
}

void TMainFormModel::FormShow(const TStartup& startup)
{
    // Each change of the text reaches DirectoryEditChange, which reports its own failure; the show goes on.
    Handle([&] {
        FView.SetDirectoryText(startup.ProgramDirectory);
        if (!startup.Arguments.empty())
            FView.SetDirectoryText(startup.Arguments.front());
    });
}

void TMainFormModel::DirectoryEditChange()
{
    Handle([this] {
        std::string directory = FView.DirectoryText();
        if (FScanned && directory == FDirectory)
            return;
        Rescan(std::move(directory));
    });
}

void TMainFormModel::RefreshButtonClick()
{
    Handle([this] { Rescan(FView.DirectoryText()); });
}

void TMainFormModel::Rescan(std::string directory)
{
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
    CompareLanguages();
}

void TMainFormModel::ComboBoxChange()
{
    Handle([this] { CompareLanguages(); });
}

void TMainFormModel::CompareLanguages()
{
    FMissing.clear();
    FUnnecessary.clear();
    ShowPages();

    static const TAvailableLocalizationList kNoCatalogue;
    TComparisonHooks hooks;
    hooks.Warning = [this](const std::string& text) { FView.ShowWarning(text); };
    hooks.BeginBusy = [this] { FView.SetBusy(true); };
    hooks.EndBusy = [this] { FView.SetBusy(false); };
    const std::optional<TComparisonResult> result =
        quorvale::CompareLanguages(FAvailable ? *FAvailable : kNoCatalogue, FView.LanguageSelection(TLanguageBox::Reference),
                                   FView.LanguageSelection(TLanguageBox::Comparison), hooks);
    if (!result)
        return;
    FMissing = PageLines(result->Missing, kNoMissingItems);
    FUnnecessary = PageLines(result->Unnecessary, kNoUnnecessaryItems);
    ShowPages();
}

void TMainFormModel::ShowPages()
{
    FView.SetItemLines(TItemPage::Missing, FMissing);
    FView.SetItemLines(TItemPage::Unnecessary, FUnnecessary);
}

void TMainFormModel::SelDirButtonClick()
{
    Handle([this] {
        std::string directory = FView.DirectoryText();
        if (FView.BrowseForDirectory(kSelectDirectoryPrompt, directory))
            FView.SetDirectoryText(directory);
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

void TMainFormModel::MissingListPopupMenuPopup()
{
    Handle([this] { FView.SetCopyItemEnabled(!FMissing.empty() && FView.MissingSelection() >= 0); });
}

void TMainFormModel::CopyMissingMenuItemClick()
{
    Handle([this] {
        const int selected = FView.MissingSelection();
        if (selected >= 0 && static_cast<size_t>(selected) < FMissing.size())
            FView.SetClipboardText(FMissing[static_cast<size_t>(selected)]);
    });
}

} // namespace quorvale::model
