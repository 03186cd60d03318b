// The fonts of the files' texts in the main window: each text in the design font, or where that does not
// draw its letters, in a family that does; the language lists drawn entry by entry in the font of each.
#include "win32/MainWindow.h"

#include "model/Dpi.h"
#include "win32/Fonts.h"
#include "win32/WinText.h"

namespace quorvale::win32 {

HFONT TMainForm::FontFor(const std::wstring& characters)
{
    auto family = FFamilies.find(characters);
    if (family == FFamilies.end())
        family = FFamilies.emplace(characters, FallbackFamily(FFont.get(), characters)).first;
    if (family->second.empty())
        return FFont.get();
    TFont& font = FFamilyFonts[family->second];
    if (!font)
        font = CreateFamilyFont(family->second, kDesignFontHeight, FScreenDpi);
    return font.get();
}

HFONT TMainForm::FontForText(const std::string& utf8)
{
    TCharacterSet characters;
    AddCharacters(utf8, characters);
    return FontFor(Characters(characters));
}

void TMainForm::NoteTexts(int control, const TCharacterSet& characters)
{
    std::wstring& texts = FControlTexts[control];
    texts = Characters(characters);
    if (control == kComboBox1 || control == kComboBox2)
        return;  // drawn entry by entry
    const HFONT font = FontFor(texts);
    const HWND window = Control(control);
    if (reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)) == font)
        return;
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // A list measures its lines anew in it; the status line may be of another height.
    for (int page = 0; page < model::kItemPageCount; ++page)
        if (control == kPageLists[page] && FModel) {
            std::vector<std::string> shown;
            for (const std::string& line : FModel->Lines(static_cast<model::TItemPage>(page)))
                shown.push_back(Utf8ToAnsi(line));
            FitLineWidths(page, shown);
        }
    FormResize();
}

// Every text's font anew, as at another DPI: the controls', and the language lists' entries and item height.
void TMainForm::ApplyTextFonts()
{
    for (const auto& [control, characters] : FControlTexts)
        if (control != kComboBox1 && control != kComboBox2)
            SendMessageA(Control(control), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(characters)), TRUE);
    for (int box = 0; box < kEntryLists; ++box) {
        FEntryFonts[box].clear();
        for (const std::string& entry : FEntries[box])
            FEntryFonts[box].push_back(FontForText(AnsiToUtf8(entry)));
        const HWND combo = EntryList(box);
        MEASUREITEMSTRUCT item{};
        MeasureEntry(item);
        SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), static_cast<LPARAM>(item.itemHeight));
        SendMessageA(combo, CB_SETITEMHEIGHT, 0, static_cast<LPARAM>(item.itemHeight));
        InvalidateRect(combo, nullptr, TRUE);
    }
    for (int page = 0; page < model::kItemPageCount; ++page)
        if (FModel) {
            std::vector<std::string> shown;
            for (const std::string& line : FModel->Lines(static_cast<model::TItemPage>(page)))
                shown.push_back(Utf8ToAnsi(line));
            FitLineWidths(page, shown);
        }
}

// The height of a line of the design font.
int TMainForm::DesignLineHeight() const
{
    TEXTMETRICA metrics{};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, FFont.get());
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return static_cast<int>(metrics.tmHeight);
}

// An entry of a language list is one line of the design font: the lists keep the height they have without
// being drawn by the window.
void TMainForm::MeasureEntry(MEASUREITEMSTRUCT& item) const { item.itemHeight = static_cast<UINT>(DesignLineHeight()); }

// An entry of a list that the window draws, in its own font: in the open list, and in the closed list's field.
void TMainForm::DrawEntry(const DRAWITEMSTRUCT& item)
{
    const int box = EntryListOf(item.CtlID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < FEntries[box].size()) {
        const std::string& entry = FEntries[box][item.itemID];
        const HFONT font = item.itemID < FEntryFonts[box].size() ? FEntryFonts[box][item.itemID] : FFont.get();
        const HGDIOBJ old = SelectObject(item.hDC, font);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                           : selected ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_WINDOWTEXT));
        RECT text = item.rcItem;
        text.left += model::ScaleToDpi(2, FScreenDpi);
        const std::wstring wide = AnsiToWide(entry);  // GDI's 8-bit functions read the system's code page
        DrawTextW(item.hDC, wide.c_str(), static_cast<int>(wide.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(item.hDC, old);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace quorvale::win32
