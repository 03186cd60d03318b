#include "win32/EditPaneLayout.h"

#include "model/Dpi.h"

#include <algorithm>

namespace quorvale::win32 {

namespace {

// At 96 DPI.
constexpr int kPaneGap = 6;     // between the list and the pane
constexpr int kRowGap = 4;      // between two rows
constexpr int kLabelGap = 6;    // between a label's text and its field
constexpr int kLabelDrop = 3;   // a label's text stands this much lower than its field's top
constexpr int kFieldFrame = 8;  // a field's frame and margins around its lines
constexpr int kListFrame = 4;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kFieldHeight = 21;  // the design's height of a field of one line
constexpr int kOpenListHeight = 250;

// The lines of each row's field, as designed and compact (the suggestions: how many; 0: a drop-down list).
constexpr int kDesignLines[kPaneRows] = {2, 1, 2, 2, 3, 2, 0};
constexpr int kCompactLines[kPaneRows] = {1, 1, 1, 1, 1, 1, 0};

bool RowShown(int row, bool outdated) { return outdated || (row != kWasRow && row != kChangesRow); }

int RowHeight(int row, int dpi, const TEditPaneMeasures& measures, bool compact)
{
    const auto s = [dpi](int value) { return model::ScaleToDpi(value, dpi); };
    const int lines = (compact ? kCompactLines : kDesignLines)[row];
    switch (row) {
    case kSuggestionsRow: return lines * measures.SuggestionHeight + measures.ScrollBarHeight + s(kListFrame);
    case kSecondRow: return std::max(measures.BoxHeight, s(kFieldHeight));
    case kTranslationRow: return std::max(lines * measures.LineHeight + s(kFieldFrame), s(kButtonHeight));
    default: return std::max(lines * measures.LineHeight + s(kFieldFrame), lines == 1 ? s(kFieldHeight) : 0);
    }
}

}  // namespace

int EditPaneHeight(int dpi, const TEditPaneMeasures& measures, bool outdated, bool compact)
{
    int height = model::ScaleToDpi(kPaneGap, dpi) - model::ScaleToDpi(kRowGap, dpi);
    for (int row = 0; row < kPaneRows; ++row)
        if (RowShown(row, outdated))
            height += model::ScaleToDpi(kRowGap, dpi) + RowHeight(row, dpi, measures, compact);
    return height;
}

TEditPanePlaces EditPanePlaces(const model::TPlace& area, int dpi, const TEditPaneMeasures& measures, bool outdated)
{
    const auto s = [dpi](int value) { return model::ScaleToDpi(value, dpi); };
    TEditPanePlaces places;
    places.Compact = area.Height - EditPaneHeight(dpi, measures, outdated, false) < s(kLeastListHeight);
    const int paneHeight = EditPaneHeight(dpi, measures, outdated, places.Compact);
    places.List = area;
    places.List.Height = std::max(s(kLeastListHeight), area.Height - paneHeight);

    const int fieldLeft = area.Left + measures.LabelWidth + s(kLabelGap);
    const int fieldWidth = std::max(0, area.Left + area.Width - fieldLeft);
    int top = places.List.Top + places.List.Height + s(kPaneGap);
    for (int row = 0; row < kPaneRows; ++row) {
        if (!RowShown(row, outdated))
            continue;
        const int height = RowHeight(row, dpi, measures, places.Compact);
        places.Labels[row] = model::TPlace{area.Left, top + s(kLabelDrop), measures.LabelWidth, measures.LineHeight};
        model::TPlace& field = places.Fields[row];
        field = model::TPlace{fieldLeft, top, fieldWidth, height};
        if (row == kSecondRow)
            field.Height = s(kOpenListHeight);
        if (row == kTranslationRow) {
            const int buttonWidth = s(kButtonWidth);
            field.Width = std::max(0, fieldWidth - buttonWidth - s(kLabelGap));
            places.SaveButton = model::TPlace{fieldLeft + fieldWidth - buttonWidth, top, buttonWidth, s(kButtonHeight)};
        }
        top += height + s(kRowGap);
    }
    return places;
}

}  // namespace quorvale::win32
