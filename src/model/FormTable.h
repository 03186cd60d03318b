// The main window's texts and sizes, one table that both windows (Qt, Win32) read: the captions of its
// controls with their access keys, the page captions, the client size it opens with, its smallest size and
// its margins, and the places of its controls for a client size at a DPI. No GUI library here.
#pragma once

#include "model/Dpi.h"

#include <string>
#include <vector>

namespace quorvale::model {

// Captions; "&" marks the access key (Alt and the letter), "&&" a plain "&". No two controls of the window
// share a key: Close answers Escape, Refresh also F5.
inline constexpr char kDirectoryLabelCaption[] = "&Directory:";
inline constexpr char kReferenceLabelCaption[] = "&Reference language:";
inline constexpr char kComparisonLabelCaption[] = "C&omparison language:";
inline constexpr char kSelDirButtonCaption[] = "...";
inline constexpr char kCloseButtonCaption[] = "Close";
inline constexpr char kRefreshButtonCaption[] = "Re&fresh";
inline constexpr char kAboutButtonCaption[] = "&About...";
// The captions of the window itself, whose access keys must differ.
inline constexpr const char* kMainFormCaptions[] = {
    kDirectoryLabelCaption, kReferenceLabelCaption, kComparisonLabelCaption, kSelDirButtonCaption,
    kCloseButtonCaption,    kRefreshButtonCaption,  kAboutButtonCaption};

// The edit pane under the pages of Missing, Outdated and Suspicious Items (EditPane.h): its labels, each
// naming the control after it, with access keys that clash with none of the window's, and its button.
inline constexpr char kEnglishLabelCaption[] = "&English:";
inline constexpr char kWasLabelCaption[] = "&Was:";          // an outdated item's English when it was translated
inline constexpr char kChangesLabelCaption[] = "C&hanges:";  // from that English to the English now
inline constexpr char kTranslationLabelCaption[] = "&Translation:";
inline constexpr char kFindingsLabelCaption[] = "Chec&ks:";
inline constexpr char kSuggestionsLabelCaption[] = "Su&ggestions:";
inline constexpr char kSecondLanguageLabelCaption[] = "Second &language:";
inline constexpr const char* kEditPaneCaptions[] = {
    kEnglishLabelCaption,  kWasLabelCaption,         kChangesLabelCaption,       kTranslationLabelCaption,
    kFindingsLabelCaption, kSuggestionsLabelCaption, kSecondLanguageLabelCaption};
// The pane's button: it saves the translation into the comparison file, as Ctrl+Enter does anywhere in the
// pane (EditActions.h).
inline constexpr char kSaveButtonCaption[] = "&Save";
// The pane's lines: the second language's first entry, the checks that find nothing, and the suggestions
// while they are looked for and when there are none.
inline constexpr char kNoSecondLanguage[] = "(none)";
inline constexpr char kNoFindings[] = "The checks find nothing.";
inline constexpr char kLookingForSuggestions[] = "Looking for suggestions...";
inline constexpr char kNoSuggestions[] = "No suggestions.";
inline constexpr char kSuggestionsFailed[] = "No suggestions: ";  // then why

// The popup menu of each page, top to bottom: the copy items; on the Outdated Items page the older copy of
// the directory that they are counted against; then export (every page but the Unnecessary Items, which hold
// nothing to translate) and import. No two items of a menu share an access key.
enum class TPageMenuItem { Copy, CopyAll, ChooseBaseline, Separator, Export, Import };
inline constexpr char kCopyItemCaption[] = "&Copy Item";
inline constexpr char kCopyAllCaption[] = "Copy &All";
inline constexpr char kChooseBaselineCaption[] = "Choose &Baseline...";
inline constexpr char kExportMenuCaption[] = "&Export for Translation...";
inline constexpr char kImportMenuCaption[] = "&Import Translations...";
// The items of the menu of the page at `page` (in the order of kPageCaptions).
std::vector<TPageMenuItem> PageMenuItems(int page);
// The caption of an item; empty for the separator.
const char* PageMenuCaption(TPageMenuItem item);

// The items that change the comparison file from the pages' menus (EditActions.h), below the items of
// PageMenuItems after a separator: on the Unnecessary Items page, Remove (the selected lines) and Remove All;
// on every page, Undo, which Ctrl+Z also clicks outside the edit fields. Their access keys clash with none of
// a page's menu. Undo's caption names what it takes back (TEditMenuStates::UndoCaption); this is it while
// there is nothing to take back.
enum class TEditMenuItem { Remove, RemoveAll, Undo };
inline constexpr char kRemoveItemCaption[] = "&Remove Item";
inline constexpr char kRemoveAllCaption[] = "Re&move all unnecessary items";
inline constexpr char kUndoCaption[] = "&Undo";
// The edit items of the menu of the page at `page` (in the order of kPageCaptions).
std::vector<TEditMenuItem> PageEditMenuItems(int page);
// The fixed caption of an item (Undo's while there is nothing to take back).
const char* EditMenuCaption(TEditMenuItem item);

// What the import's question adds below the list of conflicts (the window takes no translation over a
// change made to the file since the export).
inline constexpr char kImportConflictsKept[] =
    "An entry in conflict keeps what the file holds now; your translation of it is not taken.";

// The pages' captions before a comparison gives them a count, in the order of TItemPage, and what the
// Outdated Items' caption ends in while they are counted.
inline constexpr const char* kPageCaptions[] = {"Missing Items", "Unnecessary Items", "Suspicious Items",
                                                "Outdated Items"};
inline constexpr char kCountingCaptionEnd[] = " (counting...)";

// Sizes in pixels at 96 DPI: the client area the window opens with, and its smallest outer size (frame
// included). Both are scaled to the window's DPI.
inline constexpr int kClientWidth = 435;
inline constexpr int kClientHeight = 350;
inline constexpr int kMinimumOuterWidth = 440;
inline constexpr int kMinimumOuterHeight = 250;

// The access key of a caption, upper case: the character after the first single "&"; 0 when it has none.
char AccessKey(const std::string& caption);
// A caption as read without its access key marks: "Re&fresh" reads "Refresh", "&&" reads "&".
std::string WithoutAccessKeys(const std::string& caption);

// A control's place in the client area: left, top, width, height.
struct TPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TPlace&) const = default;
};

// What the layout needs of the window's font at its DPI: the widths of the three labels' texts and the
// height of the status line.
struct TFormMeasures {
    int LabelWidths[3] = {};  // "Directory:", "Reference language:", "Comparison language:"
    int StatusHeight = 0;
};

// Where the window's controls go for a client area at `dpi`. The design's places at 96 DPI scaled; the
// buttons stay at the right edge, the fields and lists widen with the window, a field moves right where a
// label's text (a larger font) needs it, and the pages fill the rest above the status line.
struct TMainFormPlaces {
    TPlace Labels[3];
    TPlace DirectoryEdit;
    TPlace SelDirButton;
    TPlace ComboBox1;  // the height is that of the open list
    TPlace ComboBox2;
    TPlace CloseButton;
    TPlace RefreshButton;
    TPlace AboutButton;
    TPlace PageControl;  // the tabs and the pages under them
    TPlace StatusLine;
};
TMainFormPlaces MainFormPlaces(int clientWidth, int clientHeight, int dpi, const TFormMeasures& measures);

// The smallest client area at `dpi` in which no control overlaps another or leaves the window.
struct TClientSize {
    int Width = 0;
    int Height = 0;
};
TClientSize MinimumClientSize(int dpi, const TFormMeasures& measures);

// The About box. Its design at 96 DPI: client area 265 x 149, the icon at 8, 8, the three labels 217 wide
// at left 40 (the program's name 25 high at top 16, the version 19 high at 48, the copyright 17 high at 80,
// or 33 high at 72 when it holds a carriage return), the bevel along 112 and OK (73 x 23) at 100, 120.
// A label whose text needs more room in the font it is shown in grows to fit it: wider, up to
// kInfoWidestLabel at 96 DPI, with the box widening as much and everything staying centred; taller, with
// what lies below it moving down and the box growing as much. Texts wider still are cut, never wrapped.
inline constexpr int kInfoWidestLabel = 640;

// The size of each label's text in its font at the box's DPI, as the window measures it (all its lines).
struct TInfoMeasures {
    TClientSize Program;
    TClientSize Version;
    TClientSize Copyright;
};

struct TInfoFormPlaces {
    TClientSize Client;
    TPlace IconImage;
    TPlace ProgramLabel;
    TPlace VersionLabel;
    TPlace CopyrightLabel;
    TPlace Bevel1;
    TPlace OKButton;
};
// `twoLineCopyright`: the copyright text holds a carriage return.
TInfoFormPlaces InfoFormPlaces(int dpi, const TInfoMeasures& measures, bool twoLineCopyright);

}  // namespace quorvale::model
