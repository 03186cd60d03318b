// The fixture of the Win32 window's tests: the window made on a directory with a user's language, its
// controls read back (a list's lines, a control's place, the clipboard), its messages dispatched as the
// program's loop does, and the message boxes answered and noted.
#pragma once

#include "TestFiles.h"
#include "WindowsSupport.h"
#include "win32/FolderPicker.h"
#include "win32/MainWindow.h"
#include "win32/MessageBoxes.h"
#include "win32/MessageLoop.h"
#include "win32/WinText.h"

#include "model/FormTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace quorvale::test {

using namespace quorvale::win32;

inline constexpr uint16_t kGerman = 0x0407;

inline std::string DirText(const TempDir& dir) { return dir.Text() + "\\"; }

using TLines = std::vector<std::string>;

inline TLines ComboTexts(HWND combo)
{
    TLines texts;
    const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1,
                         '\0');
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.pop_back();
        texts.push_back(text);
    }
    return texts;
}

// A list's lines in the ANSI code page, read through the Unicode message: Wine's ANSI form of LB_GETTEXT
// copies through a buffer of 512 UTF-16 units, which a longer line overruns.
inline TLines ListLines(HWND list)
{
    TLines lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
        const auto length =
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        const int bytes =
            WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string ansi(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), bytes, nullptr,
                            nullptr);
        lines.push_back(ansi);
    }
    return lines;
}

// A control's place in its parent's client area: left, top, width, height.
inline std::vector<long> Place(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

// The clipboard's text as the window put it there (Unicode), in the ANSI code page of the tests.
inline std::string ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return "(clipboard closed)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

inline void PutOnClipboard(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// Dispatches what is queued, as the program's message loop does: the window's own keys first.
inline void PumpMessages(TMainForm& form)
{
    const HWND mainWindow = form.Handle();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchLoopMessage(mainWindow, message, [&form](const MSG& m) { return form.PreTranslateMessage(m); });
}

class Win32Window : public testing::Test {
protected:
    void SetUp() override
    {
        test::UseSystemCodePage();
        SetMessageBoxAnswer([this](HWND owner, const std::string& text, UINT type) {
            const char* kind = (type & MB_ICONMASK) == MB_ICONWARNING ? "warning"
                               : (type & MB_ICONMASK) == MB_ICONERROR ? "error"
                                                                      : "other";
            const bool busy = Form && Form->Busy();
            const bool owned = Form && owner == Form->Handle();
            Boxes.push_back(std::string(kind) + ": " + text + (busy ? " (busy)" : "") + (owned ? "" : " (not owned)"));
            return BoxAnswer;
        });
    }
    void TearDown() override
    {
        Form.reset();
        SetMessageBoxAnswer({});
        SetModalHook({});
    }

    void Show(const std::string& programDirectory, std::vector<std::string> arguments = {}, uint16_t user = kGerman)
    {
        Form = std::make_unique<TMainForm>(model::TStartup{programDirectory, std::move(arguments)}, user);
        Form->Show(SW_SHOWNOACTIVATE);
    }
    HWND Control(int id) const { return Form->Control(id); }
    TLines Missing() const { return ListLines(Control(kMissingItemsListBox)); }
    TLines Unnecessary() const { return ListLines(Control(kUnnecessaryItemsListBox)); }
    int Selected(int combo) const { return static_cast<int>(SendMessageA(Control(combo), CB_GETCURSEL, 0, 0)); }
    std::string DirectoryText() const { return WindowTextA(Control(kDirectoryEdit)); }

    // A user's pick in a drop-down list: the selection, then the notification that the list sends for it.
    void Pick(int combo, int index)
    {
        SendMessageA(Control(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Control(combo)));
    }
    void Click(int button) { SendMessageA(Control(button), BM_CLICK, 0, 0); }
    // The popup menu of a page about to open, as TrackPopupMenu announces it; whether an item is then enabled.
    bool EnabledOnPopup(model::TItemPage page, int item)
    {
        SendMessageA(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Form->PopupMenu(page)), 0);
        return (GetMenuState(Form->PopupMenu(page), static_cast<UINT>(item), MF_BYCOMMAND) & MF_GRAYED) == 0;
    }
    bool CopyEnabledOnPopup() { return EnabledOnPopup(model::TItemPage::Missing, kCopyMissingMenuItem); }
    // A click on a popup menu's item.
    void MenuClick(int item) { SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(item, 0), 0); }
    std::string StatusText() const { return WindowTextA(Control(kStatusLine)); }
    std::string Caption(int page) const
    {
        char text[64] = {};
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = text;
        tab.cchTextMax = sizeof text;
        SendMessageA(Control(kPageControl), TCM_GETITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&tab));
        return text;
    }

    std::unique_ptr<TMainForm> Form;
    TLines Boxes;
    int BoxAnswer = IDOK;  // the button that every box is answered with
};

// Dispatches messages, as the program's loop does, until `done` holds or `rounds` rounds of 20 ms have passed
// (about two seconds by default; ten for what the system reports on its own).
template <class Done>
bool PumpUntil(TMainForm& form, Done done, int rounds = 100)
{
    for (int round = 0; round < rounds; ++round) {
        PumpMessages(form);
        if (done())
            return true;
        Sleep(20);
    }
    return false;
}

}  // namespace quorvale::test
