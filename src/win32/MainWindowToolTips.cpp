// The main window's tooltips: the whole entry of a closed language list and the tooltip of a page's line,
// asked of the window when they show.
#include "win32/MainWindow.h"

#include "win32/WinText.h"

#include <commctrl.h>

namespace quorvale::win32 {

// One tooltip control for them all; a long text wraps at half the screen's width.
void TMainForm::CreateToolTip()
{
    FToolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (FToolTip == nullptr)
        return;
    SendMessageA(FToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
    SendMessageA(FToolTip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
    for (const int id : {kComboBox1, kComboBox2})
        AddToolTip(Control(id));
}

// The text of a control's tooltip is asked of the window (TTN_GETDISPINFO) when it shows.
void TMainForm::AddToolTip(HWND control)
{
    if (FToolTip == nullptr)
        return;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = FHandle;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(FToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tooltip of a closed language list: its whole entry, which the list cuts at its width; the window's
// own text, not read back from the list. Of a page's list: the tooltip of the line under the mouse, where
// the model gave it one.
const std::string& TMainForm::ToolTipText(HWND control)
{
    FToolTipText.clear();
    for (int page = 0; page < model::kItemPageCount; ++page) {
        const std::vector<std::string>& tips = FItemToolTips[page];
        if (control == Control(kPageLists[page]) && control == FHoverList && FHoverLine >= 0 &&
            static_cast<size_t>(FHoverLine) < tips.size())
            FToolTipText = tips[static_cast<size_t>(FHoverLine)];
    }
    const HWND combo = control;
    for (const model::TLanguageBox box : {model::TLanguageBox::Reference, model::TLanguageBox::Comparison}) {
        if (combo != LanguageBox(box))
            continue;
        const std::vector<std::string>& entries = FEntries[box == model::TLanguageBox::Reference ? 0 : 1];
        const int index = LanguageSelection(box);
        if (index >= 0 && static_cast<size_t>(index) < entries.size())
            FToolTipText = entries[static_cast<size_t>(index)];
    }
    return FToolTipText;
}

// TTN_GETDISPINFOA or TTN_GETDISPINFOW: the tooltip's text, which stays valid until the next one is asked, in
// the font that draws it.
void TMainForm::AnswerToolTip(NMHDR* header)
{
    if (FToolTip != nullptr) {
        const HFONT font = FontForText(AnsiToUtf8(ToolTipText(reinterpret_cast<HWND>(header->idFrom))));
        if (reinterpret_cast<HFONT>(SendMessageA(FToolTip, WM_GETFONT, 0, 0)) != font)
            SendMessageA(FToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->lpszText = const_cast<char*>(ToolTipText(reinterpret_cast<HWND>(header->idFrom)).c_str());
    } else if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const std::string& text = ToolTipText(reinterpret_cast<HWND>(header->idFrom));
        const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        FToolTipWide.assign(static_cast<size_t>(units), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), FToolTipWide.data(), units);
        info->lpszText = FToolTipWide.data();
    }
}

}  // namespace quorvale::win32
