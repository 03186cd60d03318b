// The main window's logic on a fake window: the start sequence, the three-pass preselection, every handler,
// warnings and errors, and the copy rule. The fake keeps what the model shows and drives the model as a
// window does, reporting a set directory text either on every set (as a Win32 edit control does) or on real
// changes only (as Qt does).
#include "Application.h"
#include "MainFormModel.h"
#include "TestFiles.h"

#include "Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace quorvale;
using namespace quorvale::model;
using quorvale::test::TempDir;
using quorvale::test::WriteLng;

namespace {

constexpr uint16_t kGerman = 0x0407;

class TFakeView : public IMainFormView {
public:
    TMainFormModel* Model = nullptr;
    bool ReportsUnchangedText = true;

    std::string Directory = "DirectoryEdit";
    std::vector<std::string> Entries[2];
    int Selection[2] = {-1, -1};
    std::vector<std::string> Lines[2];
    int MissingSelected = -1;
    bool CopyEnabled = true;
    std::string Clipboard;
    bool Busy = false;
    int Scans = 0;                     // refills of the reference list
    std::vector<std::string> Texts;    // directory texts reported to the model, in order
    std::vector<std::string> Boxes;    // "warning: ...", "error: ...", "about: ...", "picker: ...", with " (busy)"
    bool Closed = false;
    // The folder picker's answer: given the directory it was opened with, gives the confirmed folder or
    // none for a cancel.
    std::function<std::optional<std::string>(const std::string&)> PickerAnswer;
    // Makes ShowAbout fail, to see the error report catch what a window throws.
    bool AboutFails = false;

    // The user's own actions.
    void Type(const std::string& text)
    {
        const bool changed = text != Directory;
        Directory = text;
        if (changed || ReportsUnchangedText)
            Report();
    }
    void Pick(TLanguageBox box, int index)
    {
        Selection[Slot(box)] = index;
        Model->ComboBoxChange();
    }
    bool CopyEnabledOnPopup()
    {
        Model->MissingListPopupMenuPopup();
        return CopyEnabled;
    }

    std::string DirectoryText() const override { return Directory; }
    void SetDirectoryText(const std::string& path) override { Type(path); }
    void SetLanguageEntries(TLanguageBox box, const std::vector<std::string>& entries) override
    {
        Entries[Slot(box)] = entries;
        Selection[Slot(box)] = -1;
        if (box == TLanguageBox::Reference)
            ++Scans;
    }
    void SetLanguageSelection(TLanguageBox box, int index) override { Selection[Slot(box)] = index; }
    int LanguageSelection(TLanguageBox box) const override { return Selection[Slot(box)]; }
    void SetItemLines(TItemPage page, const std::vector<std::string>& lines) override
    {
        Lines[page == TItemPage::Missing ? 0 : 1] = lines;
        if (page == TItemPage::Missing)
            MissingSelected = -1;
    }
    int MissingSelection() const override { return MissingSelected; }
    void SetCopyItemEnabled(bool enabled) override { CopyEnabled = enabled; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    void ShowWarning(const std::string& text) override { Box("warning: " + text); }
    void ShowError(const std::string& text) override { Box("error: " + text); }
    void SetBusy(bool busy) override
    {
        if (busy == Busy)
            throw std::logic_error("busy cursor set twice to the same state");
        Busy = busy;
    }
    bool BrowseForDirectory(const std::string& prompt, std::string& directory) override
    {
        Box("picker: " + prompt + " | " + directory);
        const auto answer = PickerAnswer ? PickerAnswer(directory) : std::nullopt;
        if (answer)
            directory = *answer;
        return answer.has_value();
    }
    void ShowAbout(const TAboutTexts& texts) override
    {
        if (AboutFails)
            throw std::runtime_error("no memory for the box");
        Box("about: " + texts.Caption + " | " + texts.Program + " | " + texts.Version + " | " + texts.Copyright);
    }
    void Close() override { Closed = true; }

private:
    static int Slot(TLanguageBox box) { return box == TLanguageBox::Reference ? 0 : 1; }
    void Report()
    {
        Texts.push_back(Directory);
        Model->DirectoryEditChange();
    }
    void Box(const std::string& text) { Boxes.push_back(text + (Busy ? " (busy)" : "")); }
};

std::string DirText(const TempDir& dir)
{
    return dir.Text() + kPathDelimiter;
}

// English has entries 1-1-1, 1-1-2 and 2-1-1; German has 1-1-2 and 3-1-1.
void WriteEnglishAndGerman(const TempDir& dir)
{
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
}

const std::vector<std::string> kEnglishMissingInGerman = {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"};
const std::vector<std::string> kGermanUnnecessary = {"0003-0001-0001-0:Extra"};
const std::vector<std::string> kNoMissing = {"No missing items found."};
const std::vector<std::string> kNoUnnecessary = {"No unnecessary items found."};
const std::vector<std::string> kNothing;

// A model on a fake view, for one user language.
struct TWindow {
    TFakeView View;
    TMainFormModel Model;

    explicit TWindow(uint16_t userLangID = kGerman, bool reportsUnchangedText = true) : Model(View, userLangID)
    {
        View.Model = &Model;
        View.ReportsUnchangedText = reportsUnchangedText;
    }
    void Show(const std::string& programDirectory, std::vector<std::string> arguments = {})
    {
        Model.FormShow(TStartup{programDirectory, std::move(arguments)});
    }
    const std::vector<std::string>& Missing() const { return View.Lines[0]; }
    const std::vector<std::string>& Unnecessary() const { return View.Lines[1]; }
    int Reference() const { return View.Selection[0]; }
    int Comparison() const { return View.Selection[1]; }
};

TEST(MainFormModel, CreationSetsThePreferredLanguagesAndShowsNothing)
{
    TWindow window(0x0C0A);
    EXPECT_EQ(window.Model.RefLangID(), 0x0409);
    EXPECT_EQ(window.Model.CmpLangID(), 0x0C0A);
    EXPECT_EQ(window.Model.Available(), nullptr);
    EXPECT_EQ(window.View.Scans, 0);
    EXPECT_EQ(window.View.Directory, "DirectoryEdit");

    TFakeView view;
    const TMainFormModel model(view);
    EXPECT_EQ(model.CmpLangID(), GetUserDefaultLangID());
}

// Both ways a window may report the text: Win32 on every set, Qt on real changes only.
class MainFormStart : public testing::TestWithParam<bool> {};

TEST_P(MainFormStart, ShowScansTheProgramDirectoryThenTheArgument)
{
    TempDir program;
    TempDir argument;
    WriteEnglishAndGerman(argument);
    TWindow window(kGerman, GetParam());
    window.Show(DirText(program), {argument.Text(), "ignored"});
    EXPECT_EQ(window.View.Texts, (std::vector<std::string>{DirText(program), argument.Text()}));
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.View.Entries[0], (std::vector<std::string>{"Deutsch (0x0407, de.lng)", "English (0x0409, en.lng)"}));
    EXPECT_EQ(window.View.Entries[1], window.View.Entries[0]);
    EXPECT_EQ(window.Reference(), 1);
    EXPECT_EQ(window.Comparison(), 0);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(window.Unnecessary(), kGermanUnnecessary);
    EXPECT_EQ(window.Model.MissingItems(), kEnglishMissingInGerman);
    ASSERT_NE(window.Model.Available(), nullptr);
    EXPECT_EQ(window.Model.Available()->size(), 2u);
    EXPECT_TRUE(window.View.Boxes.empty());
    EXPECT_FALSE(window.View.Busy);
}

TEST_P(MainFormStart, AnArgumentEqualToTheProgramDirectoryScansOnce)
{
    TempDir program;
    WriteEnglishAndGerman(program);
    TWindow window(kGerman, GetParam());
    window.Show(DirText(program), {DirText(program)});
    EXPECT_EQ(window.View.Scans, 1);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
}

TEST_P(MainFormStart, WithoutAnArgumentOnlyTheProgramDirectoryIsScanned)
{
    TempDir program;
    WriteEnglishAndGerman(program);
    TWindow window(kGerman, GetParam());
    window.Show(DirText(program));
    EXPECT_EQ(window.View.Directory, DirText(program));
    EXPECT_EQ(window.View.Scans, 1);
}

INSTANTIATE_TEST_SUITE_P(ReportingEverySet, MainFormStart, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(ReportingChangesOnly, MainFormStart, testing::Values(false));

TEST(MainFormModel, ATextReportedAgainUnchangedIsIgnored)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    window.View.Pick(TLanguageBox::Comparison, 1);
    window.View.Type(DirText(dir));  // a window that reports the same text again
    EXPECT_EQ(window.View.Texts.size(), 2u);
    EXPECT_EQ(window.View.Scans, 1);
    EXPECT_EQ(window.Comparison(), 1);  // the user's pick stays
    EXPECT_EQ(window.Missing(), kNoMissing);
}

struct TPreselection {
    const char* Name;
    uint16_t UserLangID;
    std::vector<std::pair<const char*, unsigned>> Languages;  // one file each, named after the language
    const char* Reference;                                     // the entry selected, nullptr for none
    const char* Comparison;
};

class MainFormPreselection : public testing::TestWithParam<TPreselection> {};

TEST_P(MainFormPreselection, SelectsThePreferredEntries)
{
    const TPreselection& c = GetParam();
    TempDir dir;
    for (const auto& [name, id] : c.Languages)
        WriteLng(dir.File(std::string(name) + ".lng"), name, id, {"0001-0001-0001-0:" + std::string(name)});
    TWindow window(c.UserLangID);
    window.Show(DirText(dir));
    const auto selected = [&](int index) {
        return index < 0 ? std::string("none") : window.View.Entries[0][static_cast<size_t>(index)];
    };
    EXPECT_EQ(selected(window.Reference()), c.Reference ? c.Reference : "none");
    EXPECT_EQ(selected(window.Comparison()), c.Comparison ? c.Comparison : "none");
    if (!c.Reference || !c.Comparison) {
        // A side without a selection: nothing compared, no placeholder, no message, no busy cursor.
        EXPECT_EQ(window.Missing(), kNothing);
        EXPECT_EQ(window.Unnecessary(), kNothing);
    } else {
        EXPECT_FALSE(window.Missing().empty());
    }
    EXPECT_TRUE(window.View.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormPreselection,
    testing::Values(
        TPreselection{"Exact", 0x0407, {{"English", 1033}, {"Deutsch", 1031}}, "English (0x0409, English.lng)",
                      "Deutsch (0x0407, Deutsch.lng)"},
        TPreselection{"SamePrimaryLanguage", 0x0C07, {{"English", 1033}, {"Deutsch", 1031}},
                      "English (0x0409, English.lng)", "Deutsch (0x0407, Deutsch.lng)"},
        TPreselection{"EnglishWhenTheUsersIsMissing", 0x040C, {{"English", 1033}, {"Deutsch", 1031}},
                      "English (0x0409, English.lng)", "English (0x0409, English.lng)"},
        TPreselection{"EnglishOfAnotherRegionForTheReference", 0x0407, {{"British", 2057}, {"Deutsch", 1031}},
                      "British (0x0809, British.lng)", "Deutsch (0x0407, Deutsch.lng)"},
        TPreselection{"NoEnglishNoReference", 0x0407, {{"Deutsch", 1031}, {"Espanol", 3082}}, nullptr,
                      "Deutsch (0x0407, Deutsch.lng)"},
        TPreselection{"NothingFits", 0x040C, {{"Espanol", 3082}}, nullptr, nullptr}),
    [](const testing::TestParamInfo<TPreselection>& param) { return std::string(param.param.Name); });

TEST(MainFormModel, TheSameLanguageOnBothSidesShowsThePlaceholders)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window(0x0409);
    window.Show(DirText(dir));
    EXPECT_EQ(window.Reference(), 1);
    EXPECT_EQ(window.Comparison(), 1);
    EXPECT_EQ(window.Missing(), kNoMissing);
    EXPECT_EQ(window.Unnecessary(), kNoUnnecessary);
}

TEST(MainFormModel, TypingRescansAtEveryKeystrokeAndANonDirectoryEmptiesEverythingSilently)
{
    TempDir start;
    TempDir target;
    WriteEnglishAndGerman(target);
    TWindow window(kGerman, false);
    window.Show(DirText(start));
    const std::string path = target.Text();
    for (size_t i = 1; i <= path.size(); ++i) {
        window.View.Type(path.substr(0, i));
        if (i < path.size()) {
            ASSERT_TRUE(window.View.Entries[0].empty()) << path.substr(0, i);
            ASSERT_EQ(window.Missing(), kNothing);
        }
    }
    EXPECT_EQ(window.View.Scans, 1 + static_cast<int>(path.size()));
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    window.View.Type(path.substr(0, path.size() - 1));
    EXPECT_TRUE(window.View.Entries[0].empty());
    EXPECT_TRUE(window.View.Entries[1].empty());
    EXPECT_EQ(window.Reference(), -1);
    EXPECT_EQ(window.Missing(), kNothing);
    EXPECT_EQ(window.Unnecessary(), kNothing);
    EXPECT_TRUE(window.View.Boxes.empty());
}

TEST(MainFormModel, PicksCompareAndRefreshRestoresThePreferredLanguages)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
    TWindow window;
    window.Show(DirText(dir));  // Deutsch, English, Francais
    window.View.Pick(TLanguageBox::Comparison, 1);
    EXPECT_EQ(window.Missing(), kNoMissing);
    EXPECT_EQ(window.Unnecessary(), kNoUnnecessary);
    window.View.Pick(TLanguageBox::Comparison, 2);
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0001-0001-0002-0:Close", "0002-0001-0001-0:Help"}));
    window.View.Pick(TLanguageBox::Reference, 0);
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"}));
    EXPECT_EQ(window.View.Scans, 1);

    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.Reference(), 1);
    EXPECT_EQ(window.Comparison(), 0);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
}

TEST(MainFormModel, RefreshReadsTheDirectoryAgain)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Hilfe"});
    WriteLng(dir.File("it.lng"), "Italiano", 0x0410);
    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.View.Entries[0].size(), 3u);
    EXPECT_EQ(window.Missing(), kNoMissing);
    EXPECT_EQ(window.Unnecessary(), kNoUnnecessary);
    EXPECT_EQ(window.View.Texts.size(), 1u);  // the text itself was not set again
}

TEST(MainFormModel, CopyIsEnabledOnlyForASelectedLineAndCopiesIt)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    EXPECT_FALSE(window.View.CopyEnabledOnPopup());  // lines, none selected
    window.Model.CopyMissingMenuItemClick();
    EXPECT_EQ(window.View.Clipboard, "");
    window.View.MissingSelected = 1;
    EXPECT_TRUE(window.View.CopyEnabledOnPopup());
    window.Model.CopyMissingMenuItemClick();
    EXPECT_EQ(window.View.Clipboard, "0002-0001-0001-0:Help");

    // A placeholder line is copied like any other.
    window.View.Pick(TLanguageBox::Comparison, 1);
    window.View.MissingSelected = 0;
    EXPECT_TRUE(window.View.CopyEnabledOnPopup());
    window.Model.CopyMissingMenuItemClick();
    EXPECT_EQ(window.View.Clipboard, "No missing items found.");
}

TEST(MainFormModel, CopyIsDisabledOnAnEmptyPage)
{
    TempDir dir;
    WriteLng(dir.File("es.lng"), "Espanol", 0x0C0A);  // neither preferred language: no comparison
    TWindow window(0x040C);
    window.Show(DirText(dir));
    EXPECT_EQ(window.Missing(), kNothing);
    window.View.MissingSelected = 0;  // a stale selection the window might still report
    EXPECT_FALSE(window.View.CopyEnabledOnPopup());
    window.Model.CopyMissingMenuItemClick();
    EXPECT_EQ(window.View.Clipboard, "");
}

TEST(MainFormModel, AFailedComparisonIsReportedAndTheShowGoesOn)
{
    TempDir program;
    WriteLng(program.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(program.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
    TempDir argument;
    WriteEnglishAndGerman(argument);
    TWindow window;
    window.Show(DirText(program), {argument.Text()});
    // Shown after the busy cursor has ended; the argument is still applied and compared.
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{"error: Invalid property type in line 5!"});
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_FALSE(window.View.Busy);
}

TEST(MainFormModel, AFailedLoadLeavesThePagesEmptyAndTheWindowUsable)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
    TWindow window;
    window.Show(DirText(dir));
    std::filesystem::remove(dir.File("fr.lng"));
    window.View.Pick(TLanguageBox::Comparison, 2);
    ASSERT_EQ(window.View.Boxes.size(), 1u);
    const std::string& box = window.View.Boxes[0];
    EXPECT_EQ(box.rfind("error: Cannot open file \"", 0), 0u) << box;
    EXPECT_NE(box.find("fr.lng"), std::string::npos) << box;
    EXPECT_EQ(box.back(), '.') << box;  // the report's "." after the system's reason
    EXPECT_EQ(window.Missing(), kNothing);
    EXPECT_EQ(window.Unnecessary(), kNothing);
    EXPECT_EQ(window.View.Entries[0].size(), 3u);  // the catalogue as the last scan left it
    EXPECT_FALSE(window.View.Busy);

    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.View.Entries[0].size(), 2u);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(window.View.Boxes.size(), 1u);
}

struct TEmptied {
    bool Reference;
    const char* Box;
};

class MainFormEmptiedFile : public testing::TestWithParam<TEmptied> {};

TEST_P(MainFormEmptiedFile, WarnsInsideTheComparisonAndShowsThePlaceholders)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    // The file loses every line from line 4 on after the scan.
    const bool reference = GetParam().Reference;
    quorvale::test::WriteBytes(
        dir.File(reference ? "en.lng" : "de.lng"),
        quorvale::test::LngBytes({"Localization[V1.0]", reference ? "0000-0000-0000-0:English" : "0000-0000-0000-0:Deutsch",
                                  reference ? "0000-0000-0001-1:0x0409" : "0000-0000-0001-1:0x0407"}));
    window.View.Pick(TLanguageBox::Comparison, 0);
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{GetParam().Box});
    EXPECT_EQ(window.Missing(), kNoMissing);
    EXPECT_EQ(window.Unnecessary(), kNoUnnecessary);
    EXPECT_FALSE(window.View.Busy);
}

INSTANTIATE_TEST_SUITE_P(Sides, MainFormEmptiedFile,
                         testing::Values(TEmptied{false, "warning: Comparison language file is empty! (busy)"},
                                         TEmptied{true, "warning: Reference language file is empty! (busy)"}));

TEST(MainFormModel, AConfirmedFolderBecomesTheDirectoryAndACancelChangesNothing)
{
    TempDir start;
    TempDir chosen;
    WriteEnglishAndGerman(chosen);
    TWindow window;
    window.Show(DirText(start));
    window.Model.SelDirButtonClick();  // cancelled
    EXPECT_EQ(window.View.Boxes,
              std::vector<std::string>{"picker: Please select the directory containing the language files. | " + DirText(start)});
    EXPECT_EQ(window.View.Directory, DirText(start));
    EXPECT_EQ(window.View.Scans, 1);

    window.View.PickerAnswer = [&](const std::string&) { return chosen.Text(); };
    window.Model.SelDirButtonClick();
    EXPECT_EQ(window.View.Directory, chosen.Text());
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);

    // The same folder again: the text does not change, so nothing is scanned.
    window.Model.SelDirButtonClick();
    EXPECT_EQ(window.View.Scans, 2);
}

TEST(MainFormModel, AboutShowsTheProgramsTexts)
{
    TWindow window;
    window.Model.AboutButtonClick();
    EXPECT_EQ(window.View.Boxes,
              std::vector<std::string>{"about: About Quorvale | Quorvale | Version 1.1 | " + std::string(kCopyrightLine)});
    EXPECT_EQ(std::string(kCopyrightLine).find('\r'), std::string::npos);  // one line: the label keeps its place
}

TEST(MainFormModel, AnErrorRaisedByTheWindowIsReported)
{
    TWindow window;
    window.View.AboutFails = true;
    window.Model.AboutButtonClick();
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{"error: no memory for the box."});
}

TEST(MainFormModel, CloseClosesTheWindow)
{
    TWindow window;
    window.Model.CloseButtonClick();
    EXPECT_TRUE(window.View.Closed);
}

TEST(RunReported, ReportsWhatLeavesTheHandlerAsTheErrorReportWordsIt)
{
    std::vector<std::string> reports;
    const TErrorReport report = [&](const std::string& text) { reports.push_back(text); };
    RunReported([] { throw std::runtime_error("Invalid module number in line 8!"); }, report);
    RunReported([] { throw std::runtime_error("'abc' is not a valid integer value"); }, report);
    RunReported([] { throw 42; }, report);
    RunReported([] {}, report);
    EXPECT_EQ(reports, (std::vector<std::string>{"Invalid module number in line 8!",
                                                 "'abc' is not a valid integer value.",
                                                 "An unknown error occurred."}));
    // A report that fails itself goes no further either.
    RunReported([] { throw std::runtime_error("x"); }, [](const std::string&) { throw std::bad_alloc(); });
}

TEST(FormResizeLayout, MarginsFollowTheScreensDpiTruncated)
{
    struct TCase {
        int Dpi, M8, M16;
    };
    for (const TCase c : {TCase{96, 8, 16}, TCase{120, 10, 20}, TCase{144, 12, 24}, TCase{100, 8, 16}}) {
        const TFormLayout layout = FormResizeLayout(600, 420, 75, 96, c.Dpi);
        EXPECT_EQ(layout.ButtonLeft, 600 - 75 - c.M8) << c.Dpi;
        EXPECT_EQ(layout.PageControlWidth, 600 - c.M16) << c.Dpi;
        EXPECT_EQ(layout.PageControlHeight, 420 - 96 - c.M8) << c.Dpi;
    }
}

TEST(ScaleToDpi, RoundsToTheNearestPixel)
{
    EXPECT_EQ(ScaleToDpi(75, 96), 75);
    EXPECT_EQ(ScaleToDpi(75, 120), 94);   // 93.75
    EXPECT_EQ(ScaleToDpi(21, 144), 32);   // 31.5 rounds up
    EXPECT_EQ(ScaleToDpi(8, 100), 8);
}

} // namespace
