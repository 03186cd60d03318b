// Where the edit pane's controls go under a page's list: one row per label and its field, the label on the
// left, the Save button right of the translation. Sizes are the design's at 96 DPI scaled, and the lines of
// the window's font.
#pragma once

#include "model/FormTable.h"

namespace quorvale::win32 {

// The rows of the pane, top to bottom: English, Was and Changes (an outdated item's), Translation, Checks,
// Suggestions, Second language.
inline constexpr int kPaneRows = 7;
enum TPaneRow : int { kEnglishRow, kWasRow, kChangesRow, kTranslationRow, kFindingsRow, kSuggestionsRow, kSecondRow };

// The least height of the page's list above the pane, and the height it is given when the pane opens and the
// window grows to make room for both (at 96 DPI).
inline constexpr int kLeastListHeight = 48;
inline constexpr int kOpeningListHeight = 96;

// What the layout needs of the window's font at its DPI.
struct TEditPaneMeasures {
    int LabelWidth = 0;        // the widest label's text
    int LineHeight = 0;        // a line of text in the fields
    int SuggestionHeight = 0;  // a suggestion in their list
    int ScrollBarHeight = 0;   // the list's horizontal scroll bar, for a suggestion wider than the list
    int BoxHeight = 0;         // the closed drop-down list of the second language
};

struct TEditPanePlaces {
    model::TPlace List;  // the page's list above the pane
    model::TPlace Labels[kPaneRows];
    model::TPlace Fields[kPaneRows];  // the open list's height for the second language; none for a row not shown
    model::TPlace SaveButton;
    bool Compact = false;  // the fields of several lines took one each to fit
};

// The height of the pane, its gap above included: as designed, or compact (a line for each field, two for
// the suggestions).
int EditPaneHeight(int dpi, const TEditPaneMeasures& measures, bool outdated, bool compact);

// The list and the pane in `area` (where the list stands without the pane): the pane at the bottom, as
// designed where the list keeps kLeastListHeight above it, else compact; the list takes the rest.
TEditPanePlaces EditPanePlaces(const model::TPlace& area, int dpi, const TEditPaneMeasures& measures, bool outdated);

}  // namespace quorvale::win32
