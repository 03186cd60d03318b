/*
 * Reads access keys out of captions, chooses the items of the page menus, and computes where the
 * controls of the main window and the About box go. The layout functions keep no state: they take
 * a DPI and the text sizes that the window measured, and return rectangles, so they can be called
 * again after a resize or a DPI change. MainFormPlaces and MinimumClientSize share FieldsLeft and
 * ComboBoxLeft, so a wide label that pushes a field to the right also raises the smallest width.
 */
#include "model/FormTable.h"

#include <algorithm>
#include <cctype>

namespace quorvale::model {

char AccessKey(const std::string& caption)
{
    // Stops one short of the end, so a "&" that closes the caption marks no key.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            // Steps over the second "&" too, or it would be taken for a mark of its own: "A&&B&c"
            // gives C, not B.
            ++i;
            continue;
        }
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // may hold.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

std::string WithoutAccessKeys(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Drops the mark and takes the next character unread, which is how "&&" becomes "&". A "&"
        // at the very end has nothing to mark and stays in the text.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

std::vector<TPageMenuItem> PageMenuItems(int page)
{
    // Positions in kPageCaptions; they must change along with that order.
    constexpr int kUnnecessary = 1;
    constexpr int kOutdated = 3;
    std::vector<TPageMenuItem> items = {TPageMenuItem::Copy, TPageMenuItem::CopyAll};
    if (page == kOutdated)
        items.push_back(TPageMenuItem::ChooseBaseline);
    items.push_back(TPageMenuItem::Separator);
    if (page != kUnnecessary)
        items.push_back(TPageMenuItem::Export);
    items.push_back(TPageMenuItem::Import);
    return items;
}

const char* PageMenuCaption(TPageMenuItem item)
{
    switch (item) {
    case TPageMenuItem::Copy: return kCopyItemCaption;
    case TPageMenuItem::CopyAll: return kCopyAllCaption;
    case TPageMenuItem::ChooseBaseline: return kChooseBaselineCaption;
    case TPageMenuItem::Export: return kExportMenuCaption;
    case TPageMenuItem::Import: return kImportMenuCaption;
    case TPageMenuItem::Separator: break;
    }
    // Reached by the separator, which has no text.
    return "";
}

std::vector<TEditMenuItem> PageEditMenuItems(int page)
{
    constexpr int kUnnecessary = 1;
    if (page == kUnnecessary)
        return {TEditMenuItem::Remove, TEditMenuItem::RemoveAll, TEditMenuItem::Undo};
    return {TEditMenuItem::Undo};
}

const char* EditMenuCaption(TEditMenuItem item)
{
    switch (item) {
    case TEditMenuItem::Remove: return kRemoveItemCaption;
    case TEditMenuItem::RemoveAll: return kRemoveAllCaption;
    case TEditMenuItem::Undo: return kUndoCaption;
    }
    return "";
}

namespace {

// The design's places at 96 DPI.
constexpr int kLabelLeft = 8;
// Each label stands 3 below the top of its field (8, 40 and 64), so moving a row means changing
// both.
constexpr int kLabelTops[3] = {11, 43, 67};
constexpr int kDirectoryEditLeft = 64;
constexpr int kComboBoxLeft = 128;
constexpr int kLabelGap = 6;    // between a label's text and its field, where the text needs more room
constexpr int kColumnGap = 15;  // between the fields and the buttons
constexpr int kFieldHeight = 21;
constexpr int kSelDirWidth = 23;
constexpr int kComboTops[2] = {40, 64};
constexpr int kOpenListHeight = 250;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonTops[3] = {8, 36, 64};  // Close, Refresh, About
constexpr int kPagesTop = 96;
constexpr int kNarrowestField = 100;  // the least a field may shrink to
constexpr int kLowestPages = 60;      // the least height of the pages

// A field starts at its design place or just past its label's text, whichever is further right. At
// 96 DPI the directory field stays at 64 until its label is wider than 50, since 8 + 50 + 6 = 64.
int FieldsLeft(int dpi, int designLeft, int labelWidth)
{
    return std::max(ScaleToDpi(designLeft, dpi), ScaleToDpi(kLabelLeft, dpi) + labelWidth + ScaleToDpi(kLabelGap, dpi));
}

// The wider of the two language labels decides for both lists, which keeps them aligned.
int ComboBoxLeft(int dpi, const TFormMeasures& measures)
{
    return FieldsLeft(dpi, kComboBoxLeft, std::max(measures.LabelWidths[1], measures.LabelWidths[2]));
}

}  // namespace

TMainFormPlaces MainFormPlaces(int clientWidth, int clientHeight, int dpi, const TFormMeasures& measures)
{
    const auto s = [dpi](int value) { return ScaleToDpi(value, dpi); };
    const int m4 = Margin(4, dpi);
    const int m8 = Margin(8, dpi);
    const int m16 = Margin(16, dpi);
    TMainFormPlaces places;
    // The status line's height serves as the labels' height too, as it is the only text height
    // measured.
    for (int i = 0; i < 3; ++i)
        places.Labels[i] = TPlace{s(kLabelLeft), s(kLabelTops[i]), measures.LabelWidths[i], measures.StatusHeight};

    const int buttonWidth = s(kButtonWidth);
    const int buttonLeft = clientWidth - buttonWidth - m8;
    TPlace* buttons[3] = {&places.CloseButton, &places.RefreshButton, &places.AboutButton};
    for (int i = 0; i < 3; ++i)
        *buttons[i] = TPlace{buttonLeft, s(kButtonTops[i]), buttonWidth, s(kButtonHeight)};

    // Worked out from the right: the buttons hold to the window's edge, and the fields end a gap
    // before them.
    const int fieldsRight = buttonLeft - s(kColumnGap);
    const int editLeft = FieldsLeft(dpi, kDirectoryEditLeft, measures.LabelWidths[0]);
    // In a narrow window the button stops at the edit's left side, so the edit shrinks to width 0
    // and never gets a negative one.
    const int selDirLeft = std::max(editLeft, fieldsRight - s(kSelDirWidth));
    places.SelDirButton = TPlace{selDirLeft, s(8), s(kSelDirWidth), s(kFieldHeight)};
    places.DirectoryEdit = TPlace{editLeft, s(8), selDirLeft - editLeft, s(kFieldHeight)};
    const int comboLeft = ComboBoxLeft(dpi, measures);
    places.ComboBox1 = TPlace{comboLeft, s(kComboTops[0]), std::max(0, fieldsRight - comboLeft), s(kOpenListHeight)};
    places.ComboBox2 = TPlace{comboLeft, s(kComboTops[1]), std::max(0, fieldsRight - comboLeft), s(kOpenListHeight)};

    // The status line along the bottom, m8 above the edge; the pages end m4 above it.
    const int statusTop = clientHeight - m8 - measures.StatusHeight;
    places.StatusLine = TPlace{s(kLabelLeft), statusTop, clientWidth - m16, measures.StatusHeight};
    // In a low window the pages shrink to height 0 rather than below it.
    places.PageControl =
        TPlace{s(kLabelLeft), s(kPagesTop), clientWidth - m16, std::max(0, statusTop - m4 - s(kPagesTop))};
    return places;
}

TClientSize MinimumClientSize(int dpi, const TFormMeasures& measures)
{
    const auto s = [dpi](int value) { return ScaleToDpi(value, dpi); };
    // The directory row also holds the "..." button, so its width is added there before the rows
    // are compared; the narrowest field is then left for the edit as well as for the lists.
    const int fieldsLeft = std::max(ComboBoxLeft(dpi, measures),
                                    FieldsLeft(dpi, kDirectoryEditLeft, measures.LabelWidths[0]) + s(kSelDirWidth));
    TClientSize size;
    // Adds up the same pieces that MainFormPlaces lays out from left to right. A new gap or
    // control there belongs in this sum too.
    size.Width = fieldsLeft + s(kNarrowestField) + s(kColumnGap) + s(kButtonWidth) + Margin(8, dpi);
    size.Height = s(kPagesTop) + s(kLowestPages) + Margin(4, dpi) + measures.StatusHeight + Margin(8, dpi);
    return size;
}

TInfoFormPlaces InfoFormPlaces(int dpi, const TInfoMeasures& measures, bool twoLineCopyright)
{
    const auto s = [dpi](int value) { return ScaleToDpi(value, dpi); };
    const int designWidth = s(217);
    const int widest = std::max(designWidth, s(kInfoWidestLabel));
    const TClientSize* texts[3] = {&measures.Program, &measures.Version, &measures.Copyright};
    // Starts at the design width, so short texts never narrow the box. At 96 DPI a text 300 wide
    // makes all three labels 300 and `wider` 83; one 700 wide is held at 640.
    int labelWidth = designWidth;
    for (const TClientSize* text : texts)
        labelWidth = std::min(widest, std::max(labelWidth, text->Width));
    const int wider = labelWidth - designWidth;

    // Top to bottom: each label at its design top plus what the labels above it grew by.
    const int designTops[3] = {16, 48, twoLineCopyright ? 72 : 80};
    const int designHeights[3] = {25, 19, twoLineCopyright ? 33 : 17};
    TInfoFormPlaces places;
    TPlace* labels[3] = {&places.ProgramLabel, &places.VersionLabel, &places.CopyrightLabel};
    int lower = 0;
    for (int i = 0; i < 3; ++i) {
        const int height = std::max(s(designHeights[i]), texts[i]->Height);
        *labels[i] = TPlace{s(40), s(designTops[i]) + lower, labelWidth, height};
        lower += height - s(designHeights[i]);
    }
    places.Client = TClientSize{s(265) + wider, s(149) + lower};
    places.IconImage = TPlace{s(8), s(8), s(32), s(32)};
    places.Bevel1 = TPlace{0, s(112) + lower, places.Client.Width, s(2)};
    // Half of the extra width keeps OK in the middle: 83 more moves it from 100 to 141.
    places.OKButton = TPlace{s(100) + wider / 2, s(120) + lower, s(73), s(23)};
    return places;
}

}  // namespace quorvale::model
