// The layout of the main window: its controls placed for its client area at its DPI, its font anew at another
// DPI, and its smallest size.
#include "win32/MainWindow.h"

#include "model/FormTable.h"
#include "win32/Dpi.h"
#include "win32/Fonts.h"

#include <commctrl.h>

#include <algorithm>

namespace quorvale::win32 {

namespace {

// The size of a caption in a font, in pixels, as a label draws it (an "&" marks the access key).
SIZE TextSize(HFONT font, const char* text)
{
    RECT place{0, 0, 0, 0};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    DrawTextA(screen, text, -1, &place, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return SIZE{place.right - place.left, place.bottom - place.top};
}

// A control moved or sized is drawn anew as a whole: the bits that the system would copy along are those of
// its old place, which the window's own growing may not have drawn yet (a button showing a piece of a list's
// text until the mouse passes over it).
void Place(HWND control, const model::TPlace& place)
{
    RECT now{};
    GetWindowRect(control, &now);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&now), 2);
    if (now.left == place.Left && now.top == place.Top && now.right - now.left == place.Width &&
        now.bottom - now.top == place.Height)
        return;
    SetWindowPos(control, nullptr, place.Left, place.Top, place.Width, place.Height,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOCOPYBITS);
}

}  // namespace

void TMainForm::SetScreenDpi(int dpi)
{
    FScreenDpi = dpi;
    if (FHandle == nullptr || !FFont)
        return;  // the controls are made at this DPI
    // The font at the new DPI for every control, then the old one goes.
    TFont font = CreateDesignFont(kDesignFontHeight, dpi);
    for (HWND child = GetWindow(FHandle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    FFont = std::move(font);
    FFamilyFonts.clear();
    ApplyTextFonts();
    FitOpenLists();
    // The pane's suggestions in lines of the new height, their fonts anew; the changes' marks, which the
    // rich edit control's new font took away.
    SendMessageW(Control(kSuggestionsList), LB_SETITEMHEIGHT, 0, SuggestionHeight());
    FSuggestionFonts.clear();
    for (const model::TPaneSuggestion& suggestion : FSuggestions)
        FSuggestionFonts.push_back(FontForText(suggestion.Line));
    if (FSuggestions.empty() && !FSuggestionsNote.empty())
        FSuggestionFonts.push_back(FontForText(FSuggestionsNote));
    FitSuggestionWidths();
    ShowChanges();
    FormResize();
}

// What the layout needs of the window's font: its labels' widths and its line height.
model::TFormMeasures TMainForm::Measures() const
{
    model::TFormMeasures measures;
    const char* labels[3] = {model::kDirectoryLabelCaption, model::kReferenceLabelCaption,
                             model::kComparisonLabelCaption};
    for (int i = 0; i < 3; ++i)
        measures.LabelWidths[i] = TextSize(FFont.get(), labels[i]).cx;
    measures.StatusHeight =
        TextSize(reinterpret_cast<HFONT>(SendMessageA(Control(kStatusLine), WM_GETFONT, 0, 0)), "Ag").cy;
    return measures;
}

// Places every control for the client area (the table's places at the window's DPI): the buttons at the
// right edge, the fields and the pages as wide as the window leaves them, the status line along the bottom.
void TMainForm::FormResize()
{
    if (FHandle == nullptr)
        return;
    RECT client;
    GetClientRect(FHandle, &client);
    const model::TMainFormPlaces places = model::MainFormPlaces(client.right, client.bottom, FScreenDpi, Measures());
    const std::pair<int, const model::TPlace*> controls[] = {{kLabel1, &places.Labels[0]},
                                                             {kLabel2, &places.Labels[1]},
                                                             {kLabel3, &places.Labels[2]},
                                                             {kDirectoryEdit, &places.DirectoryEdit},
                                                             {kSelDirButton, &places.SelDirButton},
                                                             {kComboBox1, &places.ComboBox1},
                                                             {kComboBox2, &places.ComboBox2},
                                                             {kCloseButton, &places.CloseButton},
                                                             {kRefreshButton, &places.RefreshButton},
                                                             {kAboutButton, &places.AboutButton},
                                                             {kStatusLine, &places.StatusLine}};
    for (const auto& [id, place] : controls)
        Place(Control(id), *place);

    // The tabs take the top of the pages' place, their height (their rows at this width); the lists the rest.
    const HWND pages = Control(kPageControl);
    Place(pages, places.PageControl);
    RECT area{0, 0, places.PageControl.Width, places.PageControl.Height};
    SendMessageA(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const int tabsHeight = std::clamp(static_cast<int>(area.top), 0, places.PageControl.Height);
    Place(pages, model::TPlace{places.PageControl.Left, places.PageControl.Top, places.PageControl.Width, tabsHeight});
    const model::TPlace lists{places.PageControl.Left, places.PageControl.Top + tabsHeight, places.PageControl.Width,
                              places.PageControl.Height - tabsHeight};
    if (FPaneShown) {
        PlaceEditPane(lists);
    } else {
        for (const int id : kPageLists)
            Place(Control(id), lists);
    }
}

// What the edit pane's layout needs of the window's font: the widest of its labels, its lines, and the
// height of a closed drop-down list in it.
TEditPaneMeasures TMainForm::PaneMeasures() const
{
    TEditPaneMeasures measures;
    for (const char* caption : model::kEditPaneCaptions)
        measures.LabelWidth = std::max(measures.LabelWidth, static_cast<int>(TextSize(FFont.get(), caption).cx));
    measures.LineHeight = TextSize(FFont.get(), "Ag").cy;
    measures.SuggestionHeight = SuggestionHeight();
    measures.ScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    RECT box{};
    GetWindowRect(Control(kSecondLanguageBox), &box);
    measures.BoxHeight = box.bottom - box.top;
    return measures;
}

// The page's list above the pane, which takes the bottom of the lists' place.
void TMainForm::PlaceEditPane(const model::TPlace& lists)
{
    const TEditPanePlaces places = EditPanePlaces(lists, FScreenDpi, PaneMeasures(), FPaneOutdated);
    for (const int id : kPageLists)
        Place(Control(id), places.List);
    for (int row = 0; row < kPaneRows; ++row) {
        if (places.Fields[row].Width == 0 && places.Fields[row].Height == 0)
            continue;  // a row that the item has not
        Place(Control(kPaneLabels[row]), places.Labels[row]);
        Place(Control(kPaneFields[row]), places.Fields[row]);
    }
    Place(Control(kSaveButton), places.SaveButton);
    FitScrollBars();
}

// When the pane first opens, the window grows (within its monitor's work area) so that the list keeps
// kOpeningListHeight above the pane of an outdated item, its tallest; from then on its size is the user's.
void TMainForm::OpenEditPane()
{
    if (IsIconic(FHandle) || IsZoomed(FHandle))
        return;
    RECT list{};
    GetWindowRect(Control(kMissingItemsListBox), &list);
    const int needed =
        EditPaneHeight(FScreenDpi, PaneMeasures(), true, false) + model::ScaleToDpi(kOpeningListHeight, FScreenDpi);
    const int grow = needed - (list.bottom - list.top);
    if (grow <= 0)
        return;
    RECT outer{};
    GetWindowRect(FHandle, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(FHandle, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const int height = std::min<int>(outer.bottom - outer.top + grow, work.bottom - work.top);
    const int top = std::max<int>(work.top, std::min<int>(outer.top, work.bottom - height));
    SetWindowPos(FHandle, nullptr, outer.left, top, outer.right - outer.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window may not become smaller than the table's smallest size (frame included, at 96 DPI) with its
// client area scaled to the window's DPI, nor than the client area in which its controls fit.
POINT TMainForm::MinimumTrackSize() const
{
    const HWND window = FHandle;
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    const SIZE designFrame = OuterSize(0, 0, style, exStyle, 96);
    const model::TClientSize fit = model::MinimumClientSize(FScreenDpi, Measures());
    const int width = std::max(model::ScaleToDpi(model::kMinimumOuterWidth - designFrame.cx, FScreenDpi), fit.Width);
    int height = std::max(model::ScaleToDpi(model::kMinimumOuterHeight - designFrame.cy, FScreenDpi), fit.Height);
    // The edit pane, compact, with the least of the list above it.
    if (FPaneShown)
        height = std::max(height, fit.Height + EditPaneHeight(FScreenDpi, PaneMeasures(), FPaneOutdated, true) +
                                      model::ScaleToDpi(kLeastListHeight, FScreenDpi));
    // The frame that the window has now (Windows scales it with the DPI where it can).
    SIZE frame = OuterSize(0, 0, style, exStyle, FScreenDpi);
    RECT outer, client;
    if (!IsIconic(window) && GetWindowRect(window, &outer) && GetClientRect(window, &client) && client.right > 0 &&
        client.bottom > 0)
        frame = SIZE{(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
    return POINT{width + frame.cx, height + frame.cy};
}

}  // namespace quorvale::win32
