// The main window's logic on a fake window: the start sequence, the three-pass preselection, every handler,
// warnings and errors, and the copy rule. The fake (FakeMainFormView.h) keeps what the model shows and drives the model
// as a window does, reporting a set directory text either on every set (as a Win32 edit control does) or on real
// changes only (as Qt does).
#include "model/MainFormModel.h"
#include "FakeMainFormView.h"
#include "TestFiles.h"
#include "model/Application.h"
#include "model/Dpi.h"

#include "core/platform/Platform.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

using namespace quorvale;
using namespace quorvale::model;
using quorvale::test::TempDir;
using quorvale::test::TFakeMainFormView;
using quorvale::test::WriteEnglishAndGerman;
using quorvale::test::WriteLng;

namespace {

// The same number as 1031, the decimal form the preselection cases use. Its low ten bits, 0x007,
// name the language and the bits above them the region, so 0x0C07 is another region of the same
// language.
constexpr uint16_t kGerman = 0x0407;

// The trailing delimiter makes this a different text from dir.Text(), although both name the same
// directory. The model tells directories apart by their text, so a test that expects a scan or no
// scan has to mind which of the two forms it passes.
std::string DirText(const TempDir& dir) { return dir.Text() + kPathDelimiter; }

// English has entries 1-1-1, 1-1-2 and 2-1-1; German has 1-1-2 and 3-1-1.
const std::vector<std::string> kEnglishMissingInGerman = {"0001-0001-0001-0:Open", "0002-0001-0001-0:Help"};
const std::vector<std::string> kGermanUnnecessary = {"0003-0001-0001-0:Extra"};
// A page that was compared and has nothing to list shows one placeholder line, while a page
// without a comparison has no line at all. kNoMissing and kNoUnnecessary stand for the first state
// and kNothing for the second, so swapping them changes what a test claims.
const std::vector<std::string> kNoMissing = {"No missing items found."};
const std::vector<std::string> kNoUnnecessary = {"No unnecessary items found."};
const std::vector<std::string> kNothing;

// A model on a fake view, for one user language.
struct TWindow {
    // Declared before Model because members are constructed in the order of their declaration and
    // Model is given a reference to View. The view also outlives the model on destruction.
    TFakeMainFormView View;
    TMainFormModel Model;

    // The defaults give a German user and a window that reports a text on every set, as Win32
    // does. Tests that type key by key pass false, so that the model hears of real changes only.
    explicit TWindow(uint16_t userLangID = kGerman, bool reportsUnchangedText = true) : Model(View, userLangID)
    {
        // Set in the body, once the model exists, so that the fake can call back into it. View
        // holds the address of this object's own Model and Model refers to View, so a TWindow must
        // stay where it was built and not be copied.
        View.Model = &Model;
        View.ReportsUnchangedText = reportsUnchangedText;
    }
    void Show(const std::string& programDirectory, std::vector<std::string> arguments = {})
    {
        Model.FormShow(TStartup{programDirectory, std::move(arguments)});
    }
    // The fake keeps its pages in arrays indexed by page: 0 is Missing, 1 Unnecessary, 2
    // Suspicious and 3 Outdated. Selected, Top, Captions and ToolTips follow the same order.
    const std::vector<std::string>& Missing() const { return View.Lines[0]; }
    const std::vector<std::string>& Unnecessary() const { return View.Lines[1]; }
    // Index of the selected entry in the reference box, or -1 when nothing is selected. Both boxes
    // list the same entries, so an index means the same language in either of them.
    int Reference() const { return View.Selection[0]; }
    int Comparison() const { return View.Selection[1]; }
};

// Construction settles the two preferred languages and touches nothing else: there is no catalogue
// and no scan until FormShow sets a directory text.
TEST(MainFormModel, CreationSetsThePreferredLanguagesAndShowsNothing)
{
    TWindow window(0x0C0A);
    // The reference is English whatever the user's language is; only the comparison language
    // follows the constructor's argument.
    EXPECT_EQ(window.Model.RefLangID(), 0x0409);
    EXPECT_EQ(window.Model.CmpLangID(), 0x0C0A);
    EXPECT_EQ(window.Model.Available(), nullptr);
    EXPECT_EQ(window.View.Scans, 0);
    EXPECT_EQ(window.View.Directory, "DirectoryEdit");

    // Without a language argument the model asks the system for the user's language. The expected
    // value is read from the same call, so the test holds on a machine of any language.
    TFakeMainFormView view;
    const TMainFormModel model(view);
    EXPECT_EQ(model.CmpLangID(), GetUserDefaultLangID());
}

// Both ways a window may report the text: Win32 on every set, Qt on real changes only.
class MainFormStart : public testing::TestWithParam<bool> {};

// The program directory is empty here, so whatever the boxes and pages show at the end comes from
// the second scan, that of the argument. Both reporting modes have to end with the same two scans:
// a model that scanned both on setting the text and on hearing it reported would count more in one
// of the modes.
TEST_P(MainFormStart, ShowScansTheProgramDirectoryThenTheArgument)
{
    TempDir program;
    TempDir argument;
    WriteEnglishAndGerman(argument);
    TWindow window(kGerman, GetParam());
    // Only the first argument is taken as a directory; the second leaves no trace in the list of
    // texts set.
    window.Show(DirText(program), {argument.Text(), "ignored"});
    EXPECT_EQ(window.View.Texts, (std::vector<std::string>{DirText(program), argument.Text()}));
    EXPECT_EQ(window.View.Scans, 2);
    // The entries stand in order of language name and not in the order English, German. Deutsch is
    // therefore index 0 and English index 1, which is what the bare indices in the checks below
    // and in many later tests rely on.
    EXPECT_EQ(window.View.Entries[0],
              (std::vector<std::string>{"Deutsch (0x0407, de.lng)", "English (0x0409, en.lng)"}));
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

// The argument repeats the text already scanned. Even a window that reports the second set must
// not cause another scan, since the model compares the text with the one it scanned last.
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

TEST_P(MainFormStart, ALngFileArgumentOpensItsDirectoryWithItAsTheComparison)
{
    // As a desktop entry passes a file (%f); the user's own language would choose English.
    TempDir program;
    TempDir argument;
    WriteEnglishAndGerman(argument);
    // With an English user the preferred comparison would be entry 1, English against English.
    // Ending at entry 0 shows that the file named by the argument took precedence over the user's
    // language.
    TWindow window(0x0409, GetParam());
    window.Show(DirText(program), {argument.File("de.lng")});
    EXPECT_EQ(window.View.Directory, DirText(argument));
    EXPECT_EQ(window.Reference(), 1);
    EXPECT_EQ(window.Comparison(), 0);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(window.Unnecessary(), kGermanUnnecessary);
    EXPECT_TRUE(window.View.Boxes.empty());

    // A .lng name that the catalogue does not hold leaves the preferred languages; a directory so named
    // is a directory.
    TWindow other(0x0409, GetParam());
    // fr.lng does not exist, yet its name is enough for its directory to be opened. As no entry
    // matches it, the comparison falls back to the user's English, entry 1.
    other.Show(DirText(program), {argument.File("fr.lng")});
    EXPECT_EQ(other.View.Directory, DirText(argument));
    EXPECT_EQ(other.Comparison(), 1);
    // An existing directory whose name ends in .lng must be opened itself. Judging the argument by
    // its ending alone would open the parent directory instead.
    std::filesystem::create_directory(argument.File("dir.lng"));
    TWindow folder(0x0409, GetParam());
    folder.Show(DirText(program), {argument.File("dir.lng")});
    EXPECT_EQ(folder.View.Directory, argument.File("dir.lng"));
}

// The two instantiations run each MainFormStart test once per reporting mode, and their prefixes
// show in a failing test's name which kind of window it was.
INSTANTIATE_TEST_SUITE_P(ReportingEverySet, MainFormStart, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(ReportingChangesOnly, MainFormStart, testing::Values(false));

// A second scan would restore the preferred languages and so undo the user's pick. The pick of
// English, entry 1, is made first so that such a scan would be visible in the selection and in the
// page as well as in the count.
TEST(MainFormModel, ATextReportedAgainUnchangedIsIgnored)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    window.View.Pick(TLanguageBox::Comparison, 1);
    window.View.Type(DirText(dir));  // a window that reports the same text again
    // One text from FormShow and one from Type: the repeated report did reach the window, so the
    // single scan is due to the model and not to the fake.
    EXPECT_EQ(window.View.Texts.size(), 2u);
    EXPECT_EQ(window.View.Scans, 1);
    EXPECT_EQ(window.Comparison(), 1);  // the user's pick stays
    EXPECT_EQ(window.Missing(), kNoMissing);
}

// One preselection case: the languages present, the user's language, and the entry expected in
// each box. The entries are compared by their full label, so a case does not depend on the order
// in which the boxes list them.
struct TPreselection {
    const char* Name;
    uint16_t UserLangID;
    std::vector<std::pair<const char*, unsigned>> Languages;  // one file each, named after the language
    const char* Reference;                                    // the entry selected, nullptr for none
    const char* Comparison;
};

class MainFormPreselection : public testing::TestWithParam<TPreselection> {};

TEST_P(MainFormPreselection, SelectsThePreferredEntries)
{
    const TPreselection& c = GetParam();
    TempDir dir;
    // Each file gets one entry, all under the key 1-1-1. Any two of them therefore match
    // completely, and a comparison that takes place shows the placeholder whichever languages were
    // chosen.
    for (const auto& [name, id] : c.Languages)
        WriteLng(dir.File(std::string(name) + ".lng"), name, id, {"0001-0001-0001-0:" + std::string(name)});
    TWindow window(c.UserLangID);
    window.Show(DirText(dir));
    // Turns a selection into the label it stands for, and -1 into "none". The cast to size_t comes
    // after the test for a negative index, as -1 converted would be a huge subscript.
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
        // Not empty is enough to prove that the comparison ran, because even a pair without
        // differences puts the placeholder on the page.
        EXPECT_FALSE(window.Missing().empty());
    }
    EXPECT_TRUE(window.View.Boxes.empty());
}

// The passes go from the exact language to the same primary language and then to English. For the
// user 0x0C07 no file fits exactly, but 0x0C07 and 0x0407 share the low ten bits 0x007, so Deutsch
// is chosen. For 0x040C those bits are 0x00C, which neither file has, so English stands in. A
// reference is chosen among English files only: 2057 is 0x0809 and fits by its 0x009, while
// Deutsch and Espanol leave the box without a selection.
INSTANTIATE_TEST_SUITE_P(Cases, MainFormPreselection,
                         testing::Values(TPreselection{"Exact",
                                                       0x0407,
                                                       {{"English", 1033}, {"Deutsch", 1031}},
                                                       "English (0x0409, English.lng)",
                                                       "Deutsch (0x0407, Deutsch.lng)"},
                                         TPreselection{"SamePrimaryLanguage",
                                                       0x0C07,
                                                       {{"English", 1033}, {"Deutsch", 1031}},
                                                       "English (0x0409, English.lng)",
                                                       "Deutsch (0x0407, Deutsch.lng)"},
                                         TPreselection{"EnglishWhenTheUsersIsMissing",
                                                       0x040C,
                                                       {{"English", 1033}, {"Deutsch", 1031}},
                                                       "English (0x0409, English.lng)",
                                                       "English (0x0409, English.lng)"},
                                         TPreselection{"EnglishOfAnotherRegionForTheReference",
                                                       0x0407,
                                                       {{"British", 2057}, {"Deutsch", 1031}},
                                                       "British (0x0809, British.lng)",
                                                       "Deutsch (0x0407, Deutsch.lng)"},
                                         TPreselection{"NoEnglishNoReference",
                                                       0x0407,
                                                       {{"Deutsch", 1031}, {"Espanol", 3082}},
                                                       nullptr,
                                                       "Deutsch (0x0407, Deutsch.lng)"},
                                         TPreselection{"NothingFits", 0x040C, {{"Espanol", 3082}}, nullptr, nullptr}),
                         [](const testing::TestParamInfo<TPreselection>& param) {
                             // Names the test after its case instead of its number. GoogleTest
                             // takes letters, digits and underscores here and needs each name to
                             // be unique, so a new case must keep to that in its Name.
                             return std::string(param.param.Name);
                         });

// For an English user both sides settle on entry 1. Comparing a file with itself is a real
// comparison without differences, so the pages show their placeholders and are not left blank.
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

// The worst case of typing, with a pause after every character. Each beginning of the path is
// scanned for itself, whether it names a directory such as the root or nothing at all.
TEST(MainFormModel, EachTypingPauseRescansAndANonDirectoryEmptiesEverythingSilently)
{
    TempDir start;
    TempDir target;
    WriteEnglishAndGerman(target);
    TWindow window(kGerman, false);
    window.Show(DirText(start));
    const std::string path = target.Text();
    for (size_t i = 1; i <= path.size(); ++i) {
        window.View.TypeAndPause(path.substr(0, i));
        if (i < path.size()) {
            // This relies on the directories above the temporary one holding no usable .lng file.
            // If one did, its languages would be listed here and the test would fail for a reason
            // outside the model.
            ASSERT_TRUE(window.View.Entries[0].empty()) << path.substr(0, i);
            ASSERT_EQ(window.Missing(), kNothing);
        }
    }
    // One scan from FormShow and one for each character. A text that names no directory counts as
    // a scan too, which is how it empties the boxes and pages.
    EXPECT_EQ(window.View.Scans, 1 + static_cast<int>(path.size()));
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    // Taking off the last character leads from a compared directory to a text that names none.
    // Lists, selection and pages must all be emptied, or the window would go on showing results
    // that do not belong to the text in the edit.
    window.View.TypeAndPause(path.substr(0, path.size() - 1));
    EXPECT_TRUE(window.View.Entries[0].empty());
    EXPECT_TRUE(window.View.Entries[1].empty());
    EXPECT_EQ(window.Reference(), -1);
    EXPECT_EQ(window.Missing(), kNothing);
    EXPECT_EQ(window.Unnecessary(), kNothing);
    EXPECT_TRUE(window.View.Boxes.empty());
    EXPECT_EQ(window.View.Status, "No such directory: " + path.substr(0, path.size() - 1));
}

TEST(MainFormModel, TypedTextIsScannedOnceTypingPauses)
{
    TempDir start;
    TempDir target;
    WriteEnglishAndGerman(target);
    TWindow window(kGerman, false);
    window.Show(DirText(start));
    EXPECT_EQ(window.View.Scans, 1);  // a text set by the program: at once
    // The typing pause is for the user's keystrokes alone. A text set by the program is complete
    // from the start, so it is scanned without the timer ever being started.
    EXPECT_EQ(window.View.TimerStarts, 0);
    const std::string path = target.Text();
    for (size_t i = 1; i <= path.size(); ++i)
        window.View.Type(path.substr(0, i));
    // Every keystroke restarts the pause; nothing is scanned meanwhile.
    EXPECT_EQ(window.View.TimerStarts, static_cast<int>(path.size()));
    EXPECT_EQ(window.View.TimerRunningFor, TMainFormModel::kTypingPause);
    EXPECT_EQ(window.View.Scans, 1);
    // Stands for the timer running out. However many keys were typed, this is one scan, and it
    // takes the text as it is now, the whole path.
    window.View.Pause();
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);

    // Typed away and back to the scanned text before the pause ends: no scan is left to do.
    window.View.Type(path + "x");
    // The text equals the one scanned last again, so the timer is stopped and not just restarted.
    // The Pause that follows has nothing to fire, and the count stays at 2.
    window.View.Type(path);
    EXPECT_EQ(window.View.TimerRunningFor, 0);
    window.View.Pause();
    EXPECT_EQ(window.View.Scans, 2);
}

// Both buttons act at once on a text that is still waiting for its pause. They must stop the timer
// as well, or the same directory would be scanned a second time shortly afterwards.
TEST(MainFormModel, RefreshAndAPickScanAtOnceAndEndTheTypingPause)
{
    TempDir start;
    TempDir target;
    WriteEnglishAndGerman(target);
    TWindow window(kGerman, false);
    window.Show(DirText(start));
    window.View.Type(target.Text());
    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.View.Scans, 2);
    EXPECT_EQ(window.View.TimerRunningFor, 0);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);

    window.View.Type(DirText(start));
    // The added "/." names the same directory with another text. Target's plain path was scanned
    // by the refresh just before, and a text equal to the last scanned one would not be scanned
    // again.
    window.View.PickerAnswer = [&](const std::string&) { return std::optional<std::string>(target.Text() + "/."); };
    window.Model.SelDirButtonClick();
    EXPECT_EQ(window.View.Scans, 3);
    EXPECT_EQ(window.View.TimerRunningFor, 0);
    EXPECT_EQ(window.View.Directory, target.Text() + "/.");
}

// A directory on the way whose file fails to load: while typing, no box takes the keys that follow; the
// status line says what failed, and the typing goes on to its end.
TEST(MainFormModel, AnErrorOnTheTypedWayGoesToTheStatusLineAndNothingTypedIsLost)
{
    TempDir broken;
    WriteLng(broken.File("en.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(broken.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-7:Offnen"});
    std::filesystem::create_directory(broken.File("lang"));
    // These two files have the same keys as the ones behind kEnglishMissingInGerman and
    // kGermanUnnecessary, which is why the shared expectations can be used for this directory too.
    WriteLng(broken.File("lang/en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help"});
    WriteLng(broken.File("lang/de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0003-0001-0001-0:Extra"});
    TWindow window(kGerman, false);
    // The start must not land on the broken directory itself: its failure would then come from a
    // text set by the program and show a box. A missing directory below it gives a silent start.
    window.Show(DirText(broken) + "nowhere");
    std::string typed = broken.Text();
    window.View.TypeAndPause(typed);  // the pause falls on the broken directory
    EXPECT_TRUE(window.View.Boxes.empty());
    // The pair was found and selected, but reading it failed. The status line puts the place
    // before the message, while the page stays without lines and its caption without a count.
    EXPECT_EQ(window.View.Status, "Not compared: de.lng, line 5: Invalid property type in line 5!");
    EXPECT_EQ(window.Missing(), kNothing);
    EXPECT_EQ(window.View.Captions[0], "Missing Items");
    // The remaining characters arrive without a pause between them, so only the finished path is
    // scanned. Had a box opened on the broken directory, these keys would have gone to it.
    for (const char c : std::string("/lang")) {
        typed += c;
        window.View.Type(typed);
    }
    window.View.Pause();
    EXPECT_EQ(window.View.Directory, broken.Text() + "/lang");
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");
    EXPECT_TRUE(window.View.Boxes.empty());

    // The same failure with the text set by the program is a box as well, with the file on a second line.
    window.View.PickerAnswer = [&](const std::string&) { return std::optional<std::string>(broken.Text()); };
    window.Model.SelDirButtonClick();
    // The fake records the picker in the same list as the messages. Removing that first entry
    // leaves the error box alone for the comparison below.
    window.View.Boxes.erase(window.View.Boxes.begin());  // the picker itself
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{"error: Invalid property type in line 5!\nde.lng, line 5"});
    // Both reports carry the same failure in a different order: the box has the message first and
    // the place on its second line, the status line has the place first and everything on one
    // line.
    EXPECT_EQ(window.View.Status, "Not compared: de.lng, line 5: Invalid property type in line 5!");
}

// A pick compares the chosen pair without scanning the directory again, so the count stays at 1
// through all three picks. Refresh does scan, and with it both boxes return to the preferred
// languages.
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
    // French has only 1-1-1, so of the English keys 1-1-2 and 2-1-1 are missing. With German as
    // the reference afterwards, French lacks both German keys, 1-1-2 and 3-1-1.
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

// Refresh has to go to the disk although the directory text is the same. German now has exactly
// the three English keys and no longer 3-1-1, so both pages change to their placeholders, and the
// new Italian file joins the entries.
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
    // Opening the popup is what makes the model work out the enabled state, so the selection has
    // to be set before this call for it to count.
    EXPECT_FALSE(window.View.CopyEnabledOnPopup());  // lines, none selected
    // The handler checks the selection for itself and does not rely on the disabled menu item:
    // called without a selected line, it leaves the clipboard alone.
    window.Model.CopyItemsClick(TItemPage::Missing);
    EXPECT_EQ(window.View.Clipboard, "");
    window.View.Selected[0] = {1};
    EXPECT_TRUE(window.View.CopyEnabledOnPopup());
    window.Model.CopyItemsClick(TItemPage::Missing);
    EXPECT_EQ(window.View.Clipboard, "0002-0001-0001-0:Help");

    // A placeholder line is copied like any other.
    window.View.Pick(TLanguageBox::Comparison, 1);
    window.View.Selected[0] = {0};
    EXPECT_TRUE(window.View.CopyEnabledOnPopup());
    window.Model.CopyItemsClick(TItemPage::Missing);
    EXPECT_EQ(window.View.Clipboard, "No missing items found.");
}

// Neither box has a selection here, so there is no comparison and the page has no lines. The row
// the window still reports must be checked against the lines the page really has, both for the
// menu and for the copy itself.
TEST(MainFormModel, CopyIsDisabledOnAnEmptyPage)
{
    TempDir dir;
    WriteLng(dir.File("es.lng"), "Espanol", 0x0C0A);  // neither preferred language: no comparison
    TWindow window(0x040C);
    window.Show(DirText(dir));
    EXPECT_EQ(window.Missing(), kNothing);
    window.View.Selected[0] = {0};  // a stale selection the window might still report
    EXPECT_FALSE(window.View.CopyEnabledOnPopup());
    window.Model.CopyItemsClick(TItemPage::Missing);
    EXPECT_EQ(window.View.Clipboard, "");
}

// The first of the two scans fails. Its error must be reported without ending FormShow, or the
// argument's directory would never be opened.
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
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{"error: Invalid property type in line 5!\nde.lng, line 5"});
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
    // The file goes after the scan, so the catalogue still lists it while it can no longer be
    // opened. This works because a pick reads the files from disk anew and does not compare
    // contents kept from the scan.
    std::filesystem::remove(dir.File("fr.lng"));
    window.View.Pick(TLanguageBox::Comparison, 2);
    ASSERT_EQ(window.View.Boxes.size(), 1u);
    const std::string& box = window.View.Boxes[0];
    // The system's reason inside the message differs between platforms, so only the fixed
    // beginning, the file name and the end are compared. The last 8 characters are the period, the
    // line break and the six characters of fr.lng.
    EXPECT_EQ(box.rfind("error: Cannot open file \"", 0), 0u) << box;
    EXPECT_NE(box.find("fr.lng"), std::string::npos) << box;
    // The report's "." after the system's reason, then the file on a line of its own.
    EXPECT_EQ(box.substr(box.size() - 8), ".\nfr.lng") << box;
    EXPECT_EQ(window.View.Status.rfind("Not compared: fr.lng: Cannot open file \"", 0), 0u) << window.View.Status;
    EXPECT_EQ(window.Missing(), kNothing);
    EXPECT_EQ(window.Unnecessary(), kNothing);
    EXPECT_EQ(window.View.Entries[0].size(), 3u);  // the catalogue as the last scan left it
    EXPECT_FALSE(window.View.Busy);

    // A new scan drops the vanished file from the list and compares the preferred pair again. The
    // count of boxes stays at 1, so the earlier failure is not reported twice.
    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.View.Entries[0].size(), 2u);
    EXPECT_EQ(window.Missing(), kEnglishMissingInGerman);
    EXPECT_EQ(window.View.Boxes.size(), 1u);
}

// One emptied side: Reference tells whether the English or the German file loses its entries, Box
// is the warning expected for it.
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
    // Only the signature, the name and the language ID are written, so the file can still be
    // recognised but holds nothing to compare. The bytes are written directly because the file is
    // meant to end after its third line.
    quorvale::test::WriteBytes(
        dir.File(reference ? "en.lng" : "de.lng"),
        quorvale::test::LngBytes({"Localization[V1.0]",
                                  reference ? "0000-0000-0000-0:English" : "0000-0000-0000-0:Deutsch",
                                  reference ? "0000-0000-0001-1:0x0409" : "0000-0000-0001-1:0x0407"}));
    // German is already selected, and picking it again makes the model read both files again.
    // Without this the pages would keep the result from before the file was emptied.
    window.View.Pick(TLanguageBox::Comparison, 0);
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{GetParam().Box});
    // The other file still has entries, yet they are not listed as missing or unnecessary. An
    // empty side gives a warning and placeholders on both pages instead of a list of every key.
    EXPECT_EQ(window.Missing(), kNoMissing);
    EXPECT_EQ(window.Unnecessary(), kNoUnnecessary);
    EXPECT_FALSE(window.View.Busy);
}

// The "(busy)" mark in both texts shows that the warning is raised while the comparison is still
// running, unlike an error, which waits until the busy cursor has ended.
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
    // Until PickerAnswer is set, the fake's picker behaves as cancelled. The recorded box shows
    // that the picker was given the current directory text to start from.
    window.Model.SelDirButtonClick();  // cancelled
    EXPECT_EQ(window.View.Boxes,
              std::vector<std::string>{"picker: Please select the directory containing the language files. | " +
                                       DirText(start)});
    EXPECT_EQ(window.View.Directory, DirText(start));
    EXPECT_EQ(window.View.Scans, 1);

    window.View.PickerAnswer = [&](const std::string&) { return chosen.Text(); };
    window.Model.SelDirButtonClick();
    // The chosen text is taken over as it comes, without a delimiter added to its end.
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
    EXPECT_EQ(window.View.Boxes, std::vector<std::string>{"about: About Quorvale | Quorvale | Version 1.1 | " +
                                                          std::string(kCopyrightLine)});
    EXPECT_EQ(std::string(kCopyrightLine).find('\r'), std::string::npos);  // one line: the label keeps its place
}

// An exception from the window must end as an error box inside the handler. If it left
// AboutButtonClick, the test would stop before its check.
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

// RunReported keeps exceptions inside a handler and passes their text on. A message that already
// ends in "!" stays as it is, one without an end mark gets a period, and a thrown value that is no
// std::exception, such as 42, gets a fixed text. A handler that returns normally causes no report,
// hence three reports from four calls.
TEST(RunReported, ReportsWhatLeavesTheHandlerAsTheErrorReportWordsIt)
{
    std::vector<std::string> reports;
    const TErrorReport report = [&](const std::string& text) { reports.push_back(text); };
    RunReported([] { throw std::runtime_error("Invalid module number in line 8!"); }, report);
    RunReported([] { throw std::runtime_error("'abc' is not a valid integer value"); }, report);
    RunReported([] { throw 42; }, report);
    RunReported([] {}, report);
    EXPECT_EQ(reports, (std::vector<std::string>{"Invalid module number in line 8!",
                                                 "'abc' is not a valid integer value.", "An unknown error occurred."}));
    // A report that fails itself goes no further either.
    RunReported([] { throw std::runtime_error("x"); }, [](const std::string&) { throw std::bad_alloc(); });
}

// The margin is the value times the DPI divided by 96, cut to a whole number. At 100 DPI, 16
// becomes 16.67 and stays 16, where rounding would give 17; 8 becomes 8.33 and gives 8.
TEST(Margin, FollowsTheScreensDpiTruncated)
{
    struct TCase {
        int Dpi, M8, M16;
    };
    for (const TCase c : {TCase{96, 8, 16}, TCase{120, 10, 20}, TCase{144, 12, 24}, TCase{100, 8, 16}}) {
        EXPECT_EQ(Margin(8, c.Dpi), c.M8) << c.Dpi;
        EXPECT_EQ(Margin(16, c.Dpi), c.M16) << c.Dpi;
    }
}

// Unlike Margin, this rounds: 75 at 120 DPI is 93.75 and gives 94, where cutting would give 93. An
// exact half goes up, and 8 at 100 DPI is 8.33 and goes down to 8.
TEST(ScaleToDpi, RoundsToTheNearestPixel)
{
    EXPECT_EQ(ScaleToDpi(75, 96), 75);
    EXPECT_EQ(ScaleToDpi(75, 120), 94);  // 93.75
    EXPECT_EQ(ScaleToDpi(21, 144), 32);  // 31.5 rounds up
    EXPECT_EQ(ScaleToDpi(8, 100), 8);
}

}  // namespace

// What the status line and the tab captions say after a scan of each kind of directory.
struct TSaying {
    const char* Name;
    std::vector<std::pair<const char*, unsigned>> Languages;  // one file each, named after the language
    // When false, the text names an entry of the temporary directory that was never created, so
    // the path cannot exist whatever machine the test runs on.
    bool Exists;
    std::string Status;  // with DIR for the directory's text
    std::vector<std::string> Captions;
};

class MainFormSaying : public testing::TestWithParam<TSaying> {};

TEST_P(MainFormSaying, StatusLineAndCaptions)
{
    const TSaying& c = GetParam();
    TempDir dir;
    // Every file has the key 1-1-1. English adds 1-1-2 and any other language adds 9-1-1, so
    // English against another file gives exactly one missing and one unnecessary item.
    for (const auto& [name, id] : c.Languages)
        WriteLng(
            dir.File(std::string(name) + ".lng"), name, id,
            {"0001-0001-0001-0:" + std::string(name), id == 0x0409 ? "0001-0001-0002-0:Only" : "0009-0001-0001-0:X"});
    TWindow window(kGerman);
    const std::string text = c.Exists ? DirText(dir) : dir.File("missing");
    window.Show(text);
    std::string status = c.Status;
    // The directory's name differs from run to run, so the cases write DIR for it. A status
    // without DIR is compared as it stands.
    if (const size_t at = status.find("DIR"); at != std::string::npos)
        status.replace(at, 3, text);
    EXPECT_EQ(window.View.Status, status);
    // Captions is a plain array in the fake. Copying its kItemPageCount elements into a vector
    // compares all pages at once and prints them when they differ.
    EXPECT_EQ(std::vector<std::string>(window.View.Captions, window.View.Captions + kItemPageCount), c.Captions);
    EXPECT_TRUE(window.View.Boxes.empty());
}

// The captions of pages without a comparison. A count in brackets, even "(0)", says that the page
// was compared, so these plain texts must not be taken for an empty result.
const std::vector<std::string> kPlainCaptions = {"Missing Items", "Unnecessary Items", "Suspicious Items",
                                                 "Outdated Items"};

// The cases follow the ways a scan can end: a pair compared, no directory, a directory without
// usable files, one side without a file, and both. In the last two a language is named by its ID
// in hexadecimal, and only the side that lacks a selection is mentioned.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormSaying,
    testing::Values(
        TSaying{"Compared",
                {{"English", 0x0409}, {"Deutsch", 0x0407}},
                true,
                "English.lng \u2192 Deutsch.lng",
                // No git history here and no baseline: the Outdated Items page counts nothing.
                {"Missing Items (1)", "Unnecessary Items (1)", "Suspicious Items (0)", "Outdated Items"}},
        TSaying{"NoSuchDirectory", {}, false, "No such directory: DIR", kPlainCaptions},
        TSaying{"NoUsableFile", {}, true, "No usable .lng file in DIR", kPlainCaptions},
        TSaying{"NoReference",
                {{"Deutsch", 0x0407}},
                true,
                "No file of the reference language 0x0409: choose one above.",
                kPlainCaptions},
        TSaying{
            "Neither",
            {{"Francais", 0x040C}},
            true,
            "No file of the reference language 0x0409; no file of the comparison language 0x0407: choose one above.",
            kPlainCaptions}),
    [](const testing::TestParamInfo<TSaying>& param) { return std::string(param.param.Name); });

TEST(MainFormModel, APlaceholderCountsNothingAndTheLastErrorStaysUntilTheNextComparison)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
    TWindow window;
    window.Show(DirText(dir));
    window.View.Pick(TLanguageBox::Comparison, 1);  // English against English
    // The page shows one line, the placeholder, but the caption counts items and not lines, so it
    // says 0.
    EXPECT_EQ(window.View.Captions[0], "Missing Items (0)");
    EXPECT_EQ(window.View.Captions[1], "Unnecessary Items (0)");
    EXPECT_EQ(window.View.Status, "en.lng \u2192 en.lng");

    std::filesystem::remove(dir.File("fr.lng"));
    window.View.Pick(TLanguageBox::Comparison, 2);
    EXPECT_EQ(window.View.Status.rfind("Not compared: fr.lng: Cannot open file", 0), 0u) << window.View.Status;
    EXPECT_EQ(window.View.Captions[0], "Missing Items");
    // Opening a menu or copying leaves it in place.
    window.Model.ItemListPopupMenuPopup(TItemPage::Missing);
    // Neither the popup nor the copy may write to the status line. The reason for the failed
    // comparison would otherwise be lost before the user has read it.
    window.Model.CopyAllClick(TItemPage::Unnecessary);
    EXPECT_EQ(window.View.Status.rfind("Not compared: fr.lng", 0), 0u);
    window.View.Pick(TLanguageBox::Comparison, 0);
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");
    // A new comparison that succeeds replaces the error and brings the counts back: Open and Help
    // are missing in German, hence 2.
    EXPECT_EQ(window.View.Captions[0], "Missing Items (2)");
}

TEST(MainFormModel, EveryPageCopiesItsSelectedLinesInOrderAndAll)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    TWindow window;
    window.Show(DirText(dir));
    struct TCase {
        std::vector<int> Selected;
        bool Enabled;
        const char* Copied;  // nullptr: the clipboard is left alone
    };
    // The selected rows are copied in page order, whatever order the window reports them in: {1,
    // 0} gives Open before Help. A repeated row counts once and a row past the end is dropped, so
    // {0, 0, 7} copies one line, while {7} leaves nothing and disables the item.
    const TCase cases[] = {
        {{}, false, nullptr},
        {{1}, true, "0002-0001-0001-0:Help"},
        {{1, 0}, true, "0001-0001-0001-0:Open\n0002-0001-0001-0:Help"},
        {{0, 0, 7}, true, "0001-0001-0001-0:Open"},  // a row twice, and one the page no longer has
        {{7}, false, nullptr},
    };
    for (const TCase& c : cases) {
        // A marker text instead of an empty clipboard, so that a copy of nothing could be told
        // from no copy at all.
        window.View.Clipboard = "before";
        window.View.Selected[0] = c.Selected;
        EXPECT_EQ(window.View.CopyEnabledOnPopup(), c.Enabled);
        // CopyAllEnabled is filled when the popup opens, so this check has to follow
        // CopyEnabledOnPopup. Copying everything needs lines on the page but no selection.
        EXPECT_TRUE(window.View.CopyAllEnabled[0]);
        window.Model.CopyItemsClick(TItemPage::Missing);
        EXPECT_EQ(window.View.Clipboard, c.Copied ? c.Copied : "before");
    }
    window.Model.CopyAllClick(TItemPage::Missing);
    EXPECT_EQ(window.View.Clipboard, "0001-0001-0001-0:Open\n0002-0001-0001-0:Help");
    window.View.Selected[1] = {0};
    EXPECT_TRUE(window.View.CopyEnabledOnPopup(TItemPage::Unnecessary));
    window.Model.CopyItemsClick(TItemPage::Unnecessary);
    EXPECT_EQ(window.View.Clipboard, "0003-0001-0001-0:Extra");

    // A page without lines (no comparison) offers neither.
    window.View.Pick(TLanguageBox::Reference, -1);
    window.View.Selected[2] = {0};
    EXPECT_FALSE(window.View.CopyEnabledOnPopup(TItemPage::Suspicious));
    EXPECT_FALSE(window.View.CopyAllEnabled[2]);
    window.View.Clipboard = "before";
    window.Model.CopyAllClick(TItemPage::Suspicious);
    window.Model.CopyItemsClick(TItemPage::Suspicious);
    EXPECT_EQ(window.View.Clipboard, "before");
}

// The checks are passed to the model as a function, so the test decides which findings arise and
// can see which pairs were handed over. The model's part is to lay them out as lines, tooltips,
// caption and clipboard text.
TEST(MainFormModel, TheSuspiciousPageShowsTheFindingsOfTheComparedPair)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0002-0:Fermer"});
    std::vector<std::pair<std::string, std::string>> checked;  // the language names of each checked pair
    TFakeMainFormView view;
    TMainFormModel model(view, kGerman, [&](const TLocalization& reference, const TLocalization& comparison) {
        checked.emplace_back(reference.LangName, comparison.LangName);
        std::vector<TSuspiciousItem> found;
        if (comparison.LangName == "Deutsch") {
            found.push_back({"0001-0001-0002-0:Schliessen", "accelerator", "the access key is missing", "&Close"});
            // A finding about the file as a whole has no item line and no reference text. Its page
            // line and its copied line are then just the tag and the reason, without the two
            // separating spaces, and its tooltip is empty.
            found.push_back({"", "type", "a file-level finding", ""});
        }
        return found;
    });
    view.Model = &model;
    model.FormShow(TStartup{DirText(dir), {}});
    // The reason first, where a long translation cannot push it out of view; the reference text on hover.
    EXPECT_EQ(view.Lines[2],
              (std::vector<std::string>{"[accelerator] the access key is missing  0001-0001-0002-0:Schliessen",
                                        "[type] a file-level finding"}));
    EXPECT_EQ(view.ToolTips[2], (std::vector<std::string>{"&Close", ""}));
    EXPECT_EQ(view.Captions[2], "Suspicious Items (2)");
    // Copy gives the item line first, as the other pages do.
    view.Selected[2] = {0};
    // The copied text is built from the finding and not taken from the page line, since the two
    // have their parts in opposite order.
    model.CopyItemsClick(TItemPage::Suspicious);
    EXPECT_EQ(view.Clipboard, "0001-0001-0002-0:Schliessen  [accelerator] the access key is missing");
    model.CopyAllClick(TItemPage::Suspicious);
    EXPECT_EQ(view.Clipboard, "0001-0001-0002-0:Schliessen  [accelerator] the access key is missing\n"
                              "[type] a file-level finding");

    view.Pick(TLanguageBox::Comparison, 2);
    EXPECT_EQ(view.Lines[2], std::vector<std::string>{"No suspicious items found."});
    EXPECT_EQ(view.Captions[2], "Suspicious Items (0)");
    // The placeholder belongs to no finding, so it has no tooltip, yet it is copied like a real
    // line.
    EXPECT_EQ(view.ToolTips[2], std::vector<std::string>{});
    view.Selected[2] = {0};
    model.CopyItemsClick(TItemPage::Suspicious);
    EXPECT_EQ(view.Clipboard, "No suspicious items found.");
    // The checks ran once for each comparison, with the reference first. Opening menus and copying
    // did not run them again.
    EXPECT_EQ(checked,
              (std::vector<std::pair<std::string, std::string>>{{"English", "Deutsch"}, {"English", "Francais"}}));

    // No comparison, no findings.
    view.Pick(TLanguageBox::Reference, -1);
    EXPECT_TRUE(view.Lines[2].empty());
    EXPECT_EQ(view.Captions[2], "Suspicious Items");
    // Without a reference there is no pair to check, so the number of calls stays at 2 and the
    // earlier findings leave the page.
    EXPECT_EQ(checked.size(), 2u);
    view.Selected[2] = {0};
    view.Clipboard = "before";
    model.CopyAllClick(TItemPage::Suspicious);
    EXPECT_EQ(view.Clipboard, "before");
}

// A reference text of a page's length makes no tooltip of that size: it ends in "..." after 1000 bytes,
// between two characters (here of two bytes each in UTF-8).
TEST(MainFormModel, ALongReferenceTextIsCutForItsTooltip)
{
    TempDir dir;
    WriteEnglishAndGerman(dir);
    std::string longText = "x";
    std::u16string units = u"x";
    // The text is built twice, in UTF-8 for the expected tooltip and in UTF-16 for the conversion
    // to the code page. It has 1 + 3000 * 2 = 6001 bytes in UTF-8, well over the limit.
    for (int i = 0; i < 3000; ++i) {
        longText += "\xC3\xA9";  // é
        units += u'\u00E9';
    }
    // Findings carry text in the active code page. Where that page cannot hold the character, the
    // round trip changes the text and the comparison below would mean nothing, so the test is
    // skipped.
    if (ActiveCodePage().ToUtf8(ActiveCodePage().ToAnsi(units)) != longText)
        GTEST_SKIP() << "the code page has no \u00E9";
    TFakeMainFormView view;
    TMainFormModel model(view, kGerman, [&](const TLocalization&, const TLocalization&) {
        return std::vector<TSuspiciousItem>{{"", "length", "long", ActiveCodePage().ToAnsi(units)}};
    });
    view.Model = &model;
    model.FormShow(TStartup{DirText(dir), {}});
    ASSERT_EQ(view.ToolTips[2].size(), 1u);
    const std::string& tip = view.ToolTips[2][0];
    // The leading "x" makes the limit fall inside a character: 1 + 499 * 2 = 999 bytes are whole
    // characters, and byte 1000 would be the first half of the next one. The cut therefore steps
    // back to 999 before the "..." is added.
    EXPECT_EQ(tip, longText.substr(0, 999) + "...");
}

// No check function is passed, so the model uses the program's own. The first pair loses its "&",
// the second has %s where the reference has %d, and the third is the same on both sides and gives
// no finding.
TEST(MainFormModel, TheProgramsChecksFillTheSuspiciousPageWithItemLines)
{
    TempDir dir;
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:&Open", "0001-0001-0002-0:%d files", "0001-0001-0003-0:Same", "0001-0001-0004-0:Gone"});
    WriteLng(
        dir.File("de.lng"), "Deutsch", 0x0407,
        {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:%s Dateien", "0001-0001-0003-0:Same", "0001-0001-0005-0:Neu"});
    TWindow window;
    window.Show(DirText(dir));
    const std::vector<std::string>& lines = window.View.Lines[2];
    ASSERT_EQ(lines.size(), 2u);
    // Only the tag at the start and the item line at the end are fixed here. The reason between
    // them may be reworded without breaking this test.
    EXPECT_EQ(lines[0].rfind("[accelerator] ", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("  0001-0001-0001-0:Offnen")) << lines[0];
    EXPECT_EQ(lines[1].rfind("[placeholder] ", 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("  0001-0001-0002-0:%s Dateien")) << lines[1];
    // On hover, the English text each translation was made from.
    EXPECT_EQ(window.View.ToolTips[2], (std::vector<std::string>{"&Open", "%d files"}));
    EXPECT_EQ(window.View.Captions[2], "Suspicious Items (2)");
    // The two lists keep their own pages: neither shows up here.
    EXPECT_EQ(window.Missing(), std::vector<std::string>{"0001-0001-0004-0:Gone"});
    EXPECT_EQ(window.Unnecessary(), std::vector<std::string>{"0001-0001-0005-0:Neu"});
}

TEST(FileLocationText, NamesTheFileAsTheListsShowItAndTheLineWhereKnown)
{
    const std::string path = std::string("some") + kPathDelimiter + "dir" + kPathDelimiter + "german.lng";
    EXPECT_EQ(FileLocationText(path, 12), "german.lng, line 12");
    EXPECT_EQ(FileLocationText(path, 0), "german.lng");
    EXPECT_EQ(FileLocationText("german.lng", 1), "german.lng, line 1");
}

// --- Following the files -----------------------------------------------------------------------------------

// English has four entries; German translates 1-1-2 only, French 1-1-1 only.
void WriteThreeLanguages(const TempDir& dir)
{
    WriteLng(dir.File("en.lng"), "English", 0x0409,
             {"0001-0001-0001-0:Open", "0001-0001-0002-0:Close", "0002-0001-0001-0:Help", "0002-0001-0002-0:About"});
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen"});
    WriteLng(dir.File("fr.lng"), "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir"});
}

// A file saved as many editors do: written whole under another name, then renamed over the old one.
void SaveByRename(const TempDir& dir, const std::string& name, const std::string& langName, unsigned langID,
                  std::vector<std::string> entries)
{
    // The temporary name does not end in .lng. The rename replaces the old file in one step within
    // the same directory, so the watched file becomes another one under the same name.
    WriteLng(dir.File(name + ".tmp"), langName, langID, std::move(entries));
    std::filesystem::rename(dir.File(name + ".tmp"), dir.File(name));
}

// Finds a language by the start of its label, since indices shift when files come and go. Gives -1
// when no entry fits, the same value a box has without a selection; with several matches the first
// one counts.
int IndexOfEntry(const TFakeMainFormView& view, const std::string& prefix)
{
    for (size_t k = 0; k < view.Entries[0].size(); ++k)
        if (view.Entries[0][k].rfind(prefix, 0) == 0)
            return static_cast<int>(k);
    return -1;
}

// FilesChanged only starts the quiet timer, and the reading happens when that timer runs out. A
// burst of three changes therefore costs one scan, made when the files are no longer being
// written.
TEST(MainFormModelFollow, ABurstOfChangesIsTakenOnceTheFilesAreQuiet)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    EXPECT_EQ(window.View.WatchedDirectory, DirText(dir));
    // Besides the directory, only the two compared files are watched, the reference first. The
    // French file is in the directory but not in the pair, so it is not in this list.
    EXPECT_EQ(window.View.WatchedFiles, (std::vector<std::string>{DirText(dir) + "en.lng", DirText(dir) + "de.lng"}));
    EXPECT_EQ(window.View.FollowTimerFor, 0);  // watching works: nothing to look at now and then
    const int scans = window.View.Scans;

    for (int k = 0; k < 3; ++k) {
        WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen"});
        window.Model.FilesChanged();
        EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowQuiet);
        EXPECT_EQ(window.View.Scans, scans);  // nothing read while the burst lasts
    }
    // RunFollowTimer gives the time the timer was set for, so this also proves that it was the
    // quiet period that ran out. The second call returns 0, as no timer is left running.
    EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowQuiet);
    EXPECT_EQ(window.View.Scans, scans + 1);
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0002-0001-0001-0:Help", "0002-0001-0002-0:About"}));
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");
    EXPECT_EQ(window.View.RunFollowTimer(), 0);

    // A change to no localization file (an editor's backup) leaves the comparison alone.
    std::ofstream(dir.File("de.lng~")) << "backup";
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    // The timer runs out here as well, but the model first checks whether any localization file
    // has changed. Without that check each backup an editor writes would cause a scan.
    EXPECT_EQ(window.View.Scans, scans + 1);
    EXPECT_TRUE(window.View.Boxes.empty());
}

TEST(MainFormModelFollow, KeepsThePickedLanguagesTheSelectionAndTheTopLineByKey)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    const int french = IndexOfEntry(window.View, "Francais");
    ASSERT_GE(french, 0);
    window.View.Pick(TLanguageBox::Comparison, french);
    ASSERT_EQ(window.Missing(),
              (std::vector<std::string>{"0001-0001-0002-0:Close", "0002-0001-0001-0:Help", "0002-0001-0002-0:About"}));
    // Given in reverse on purpose of the order: the rows come back as {0, 1}, in page order,
    // because the lines are found again by their keys and not by their old positions.
    window.View.Selected[0] = {2, 1};  // About and Help
    window.View.Top[0] = 1;            // Help at the top

    // Close gets translated: the lines move up one row, the selection and the top line go with them.
    SaveByRename(dir, "fr.lng", "Francais", 0x040C, {"0001-0001-0001-0:Ouvrir", "0001-0001-0002-0:Fermer"});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    // A followed change keeps the user's French, where a refresh would have gone back to German.
    // The index is looked up again since a scan builds the entries anew.
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Francais"));
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0002-0001-0001-0:Help", "0002-0001-0002-0:About"}));
    EXPECT_EQ(window.View.Selected[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(window.View.Top[0], 0);
    EXPECT_EQ(window.View.WatchedFiles.back(), DirText(dir) + "fr.lng");  // watched again after the rename
    EXPECT_EQ(window.View.Status, "en.lng \u2192 fr.lng");

    // Help gets translated too: its line is gone, About stays selected and the page stays where it was.
    window.View.Top[0] = 1;
    SaveByRename(dir, "fr.lng", "Francais", 0x040C,
                 {"0001-0001-0001-0:Ouvrir", "0001-0001-0002-0:Fermer", "0002-0001-0001-0:Aide"});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.Missing(), std::vector<std::string>{"0002-0001-0002-0:About"});
    EXPECT_EQ(window.View.Selected[0], std::vector<int>{0});
    EXPECT_EQ(window.View.Top[0], 0);

    // Refresh is the user's: back to the preferred languages.
    window.Model.RefreshButtonClick();
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Deutsch"));
}

TEST(MainFormModelFollow, LanguagesComeAndGoAndAFileDeletedAndMadeAgainIsFollowed)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    window.View.Pick(TLanguageBox::Comparison, IndexOfEntry(window.View, "Francais"));

    // A file without entries still counts as a language: it is listed, but it does not disturb the
    // pair being compared.
    WriteLng(dir.File("it.lng"), "Italiano", 0x0410, {});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Entries[0].size(), 4u);
    EXPECT_GE(IndexOfEntry(window.View, "Italiano"), 0);
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Francais"));

    // The picked file vanishes: the preferred language stands in, without a box.
    std::filesystem::remove(dir.File("fr.lng"));
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Entries[0].size(), 3u);
    EXPECT_EQ(IndexOfEntry(window.View, "Francais"), -1);
    // The lost pick is replaced by the language that the user's own setting prefers. The file was
    // missing when the scan ran, so nothing tried to open it and there is no error to report.
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Deutsch"));
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");

    // German deleted and made again with new content: the new content is compared.
    std::filesystem::remove(dir.File("de.lng"));
    // Deletion and new file both fall into one quiet period. The model sees only the final state,
    // so German stays selected and is compared with its new content: of the four English keys just
    // 2-0-0-1-0002, About, is missing.
    window.Model.FilesChanged();
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407,
             {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Hilfe"});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Deutsch"));
    EXPECT_EQ(window.Missing(), std::vector<std::string>{"0002-0001-0002-0:About"});
    EXPECT_TRUE(window.View.Boxes.empty());
}

TEST(MainFormModelFollow, AFileCaughtHalfWrittenIsReadOnceMoreThenItsErrorGoesToTheStatusLine)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    // German has only Close at first, so the page lists Open, Help and About, and row 1 is Help.
    // The selection has to survive the failed reading in between for it to return later.
    window.View.Selected[0] = {1};

    // Caught in the middle of an entry line.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen", "0001-0001-00"});
    window.Model.FilesChanged();
    // The first failure is not reported as an error. It sets the longer way round: a note on the
    // status line and a second reading after kFollowRetry, by which time the file may be complete.
    EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowQuiet);
    EXPECT_EQ(window.View.Status, kFollowReadingAgain);
    EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowRetry);

    // Written whole by the time of the second reading: compared, the selection back on its line.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0001-0:Offnen", "0001-0001-0002-0:Schliessen"});
    EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowRetry);
    EXPECT_EQ(window.Missing(), (std::vector<std::string>{"0002-0001-0001-0:Help", "0002-0001-0002-0:About"}));
    EXPECT_EQ(window.View.Selected[0], std::vector<int>{0});  // Help, which was row 1
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");

    // Still broken at the second reading: the error is on the status line, never in a box, and no third.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-7:Schliessen"});
    window.Model.FilesChanged();
    // This run is the first reading and the next one the second. The result of the second is
    // final: no timer is left running, and another attempt needs another change of the files.
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowRetry);
    EXPECT_EQ(window.View.Status, "Not compared: de.lng, line 5: Invalid property type in line 5!");
    EXPECT_EQ(window.View.FollowTimerFor, 0);
    EXPECT_TRUE(window.View.Boxes.empty());
    EXPECT_EQ(window.Missing(), kNothing);

    // An empty file (truncated, not yet written) is no usable file at all: read once more, then said.
    std::filesystem::resize_file(dir.File("de.lng"), 0);
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Status, kFollowReadingAgain);
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Status.rfind("de.lng is left out: it cannot be read as a localization file", 0), 0u)
        << window.View.Status;
    EXPECT_TRUE(window.View.Boxes.empty());

    // Once written, the German file is picked again, as it was before it broke.
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-0002-0:Schliessen"});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    EXPECT_EQ(window.Comparison(), IndexOfEntry(window.View, "Deutsch"));
    EXPECT_EQ(window.View.Status, "en.lng \u2192 de.lng");
}

TEST(MainFormModelFollow, WhereWatchingFailsTheFilesAreLookedAtNowAndThen)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    // Set before Show, because the scan made there is what tries to start the watching and finds
    // that it fails.
    window.View.WatchWorks = false;
    window.Show(DirText(dir));
    const int scans = window.View.Scans;
    EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowPoll);

    // Nothing changed: nothing read, and the next look is set.
    EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowPoll);
    EXPECT_EQ(window.View.Scans, scans);
    EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowPoll);

    WriteLng(dir.File("it.lng"), "Italiano", 0x0410, {});
    // No FilesChanged call is made here. The look itself notices the new file, and as nothing
    // announced the change, the scan is made in the same run of the timer.
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Scans, scans + 1);
    EXPECT_GE(IndexOfEntry(window.View, "Italiano"), 0);
    EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowPoll);

    // A directory that is gone is not looked at.
    window.View.TypeAndPause(DirText(dir) + "nowhere");
    EXPECT_EQ(window.View.FollowTimerFor, 0);
    EXPECT_EQ(window.View.WatchedDirectory, "");
}

// A second reading is pending when the user picks French. If its timer went on running, a result
// for the earlier pair could still replace what the user has just chosen.
TEST(MainFormModelFollow, TheUsersOwnPickCancelsAChangeBeingFollowed)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407, {"0001-0001-00"});
    window.Model.FilesChanged();
    window.View.RunFollowTimer();
    ASSERT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowRetry);
    window.View.Pick(TLanguageBox::Comparison, IndexOfEntry(window.View, "Francais"));
    EXPECT_EQ(window.View.FollowTimerFor, 0);
    EXPECT_EQ(window.View.Status, "en.lng \u2192 fr.lng");
}

// A window goes on handling timers while a box is open, so a follow timer can run out in the
// middle of a handler. The model must then put the change off, since a scan would replace lists
// and selections the waiting handler still works with.
TEST(MainFormModelFollow, AChangeWaitsWhileAHandlersBoxIsOpen)
{
    TempDir dir;
    WriteThreeLanguages(dir);
    TWindow window;
    window.Show(DirText(dir));
    const int scans = window.View.Scans;
    // The folder picker is open when the files change and settle: nothing is read under it.
    window.View.PickerAnswer = [&](const std::string&) {
        WriteLng(dir.File("it.lng"), "Italiano", 0x0410, {});
        window.Model.FilesChanged();
        // Runs inside SelDirButtonClick, which has not returned yet. The timer that ran out is set
        // again for the same quiet period instead of scanning, so the change is kept for later and
        // not lost.
        EXPECT_EQ(window.View.RunFollowTimer(), TMainFormModel::kFollowQuiet);
        EXPECT_EQ(window.View.Scans, scans);
        EXPECT_EQ(window.View.FollowTimerFor, TMainFormModel::kFollowQuiet);
        return std::optional<std::string>();
    };
    window.Model.SelDirButtonClick();
    // The picker was cancelled and the handler has returned, so the timer set inside it may now do
    // its work: one scan, with the Italian file found.
    window.View.RunFollowTimer();
    EXPECT_EQ(window.View.Scans, scans + 1);
    EXPECT_GE(IndexOfEntry(window.View, "Italiano"), 0);
}
