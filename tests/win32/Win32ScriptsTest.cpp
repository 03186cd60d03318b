// The window with UTF-8 as the process's ANSI code page, as the program's manifest asks of Windows 10 1903
// and later (Wine follows it too): every script reads in the lists, and the window draws it with the
// system's message font and its fallbacks. The suite runs in the test program linked with the program's
// manifest; with the system's code page it has nothing to show and is skipped.
#include "TestFiles.h"
#include "WindowsSupport.h"
#include "win32/MainWindow.h"
#include "win32/MessageBoxes.h"
#include "win32/WinText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quorvale;
using namespace quorvale::win32;
using quorvale::test::TempDir;
using quorvale::test::WriteLng;

namespace {

class Win32Scripts : public testing::Test {
protected:
    void SetUp() override
    {
        if (GetACP() != CP_UTF8)
            GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not UTF-8";
        test::UseSystemCodePage();
        SetMessageBoxAnswer([this](HWND, const std::string& text, UINT) {
            Boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        Form.reset();
        SetMessageBoxAnswer({});
    }

    std::vector<std::string> ComboTexts(int id) const
    {
        std::vector<std::string> texts;
        const HWND combo = Form->Control(id);
        const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)),
                              L'\0');
            text.resize(static_cast<size_t>(
                SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                                  nullptr, nullptr);
            std::string utf8(static_cast<size_t>(bytes), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                                nullptr);
            texts.push_back(utf8);
        }
        return texts;
    }

    std::unique_ptr<TMainForm> Form;
    std::vector<std::string> Boxes;
};

// Russian, Greek and Japanese read as they are written, each told apart by its name, not "???".
TEST_F(Win32Scripts, EveryScriptReadsInTheLanguageLists)
{
    TempDir dir;
    WriteLng(dir.File("english.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(dir.File("russian.lng"), "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", 0x0419,
             {"0001-0001-0001-0:\u041E\u0442\u043A\u0440\u044B\u0442\u044C"});
    WriteLng(dir.File("greek.lng"), "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", 0x0408);
    WriteLng(dir.File("japanese.lng"), "\u65E5\u672C\u8A9E", 0x0411, {"0002-0001-0001-0:\u958B\u304F"});
    Form = std::make_unique<TMainForm>(model::TStartup{dir.Text() + "\\", {}}, uint16_t{0x0411});
    Form->Show(SW_SHOWNOACTIVATE);

    const std::vector<std::string> entries = ComboTexts(kComboBox1);
    for (const char* expected :
         {"English (0x0409, english.lng)", "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC (0x0408, greek.lng)",
          "\u0420\u0443\u0441\u0441\u043A\u0438\u0439 (0x0419, russian.lng)",
          "\u65E5\u672C\u8A9E (0x0411, japanese.lng)"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << expected;
    for (const std::string& entry : entries)
        EXPECT_EQ(entry.find('?'), std::string::npos) << entry;
    // English against Japanese: the line that only Japanese has, in Japanese.
    EXPECT_NE(WindowTextA(Form->Control(kStatusLine)).find("japanese.lng"), std::string::npos);
    EXPECT_TRUE(Boxes.empty());
}

// The ANSI code page of the user's locale, in which programs that read 8-bit text read the clipboard's.
UINT UserCodePage()
{
    UINT codePage = 0;
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    return codePage;
}

// The clipboard's text in one of its formats: as UTF-16 (CF_UNICODETEXT), or as the 8-bit text that a
// program of the user's code page reads (CF_TEXT), converted from that code page.
std::wstring ClipboardAs(UINT format)
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return L"(clipboard closed)";
    if (const HANDLE data = GetClipboardData(format)) {
        if (format == CF_UNICODETEXT) {
            if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)))
                text = units;
        } else if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            const UINT codePage = UserCodePage();
            text.resize(static_cast<size_t>(MultiByteToWideChar(codePage, 0, bytes, -1, nullptr, 0)));
            MultiByteToWideChar(codePage, 0, bytes, -1, text.data(), static_cast<int>(text.size()));
            text.resize(text.empty() ? 0 : text.size() - 1);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Copied lines arrive in other programs as they were written, whatever script: as Unicode text, from which
// Windows makes the 8-bit text of the user's own code page ("Überflüssig" in 1252).
TEST_F(Win32Scripts, CopiedLinesKeepTheirLettersOnTheClipboard)
{
    TempDir dir;
    WriteLng(dir.File("english.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(dir.File("russian.lng"), "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", 0x0419,
             {"0002-0001-0001-0:\u00DCberfl\u00FCssig", "0003-0001-0001-0:\u041B\u0438\u0448\u043D\u0438\u0439",
              "0004-0001-0001-0:\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
              "0005-0001-0001-0:\u65E5\u672C\u8A9E"});
    Form = std::make_unique<TMainForm>(model::TStartup{dir.Text() + "\\", {}}, uint16_t{0x0419});
    Form->Show(SW_SHOWNOACTIVATE);
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kCopyAllUnnecessaryMenuItem, 0), 0);
    EXPECT_EQ(ClipboardAs(CF_UNICODETEXT), L"0002-0001-0001-0:\u00DCberfl\u00FCssig\r\n"
                                           L"0003-0001-0001-0:\u041B\u0438\u0448\u043D\u0438\u0439\r\n"
                                           L"0004-0001-0001-0:\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC\r\n"
                                           L"0005-0001-0001-0:\u65E5\u672C\u8A9E");
    // A line of the user's script, as a program of the user's code page reads it: German under 1252,
    // Japanese under 932.
    const UINT userCodePage = UserCodePage();
    ASSERT_TRUE(userCodePage == 1252 || userCodePage == 932) << userCodePage;
    const int line = userCodePage == 1252 ? 0 : 3;
    SendMessageA(Form->Control(kUnnecessaryItemsListBox), LB_SETSEL, TRUE, line);
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(kCopyUnnecessaryMenuItem, 0), 0);
    EXPECT_EQ(ClipboardAs(CF_TEXT),
              line == 0 ? L"0002-0001-0001-0:\u00DCberfl\u00FCssig" : L"0005-0001-0001-0:\u65E5\u672C\u8A9E");
    EXPECT_TRUE(Boxes.empty());
}

// Not "MS Sans Serif", which has none of these scripts: the system's message font.
TEST_F(Win32Scripts, TheWindowUsesTheMessageFont)
{
    TempDir dir;
    Form = std::make_unique<TMainForm>(model::TStartup{dir.Text() + "\\", {}}, uint16_t{0x0409});
    Form->Show(SW_SHOWNOACTIVATE);
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Form->Control(kComboBox1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName);
    EXPECT_EQ(font.lfHeight, -11);
}

// The pixels that `text` leaves in the window's font, black on white.
std::vector<uint32_t> Drawn(HFONT font, const std::wstring& text)
{
    constexpr int kWidth = 160, kHeight = 40;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC context = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ oldBitmap = SelectObject(context, bitmap);
    const HGDIOBJ oldFont = SelectObject(context, font);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(context, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(context, RGB(0, 0, 0));
    SetBkMode(context, TRANSPARENT);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &all, DT_LEFT | DT_TOP | DT_NOPREFIX);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> drawn(pixels, pixels + kWidth * kHeight);
    SelectObject(context, oldFont);
    SelectObject(context, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(context);
    return drawn;
}

// Whether text in `font` shows `letter` as a letter: neither as the box of a letter that no font has nor as
// nothing.
bool DrawsLetter(HFONT font, wchar_t letter)
{
    const std::vector<uint32_t> drawn = Drawn(font, std::wstring(1, letter));
    return drawn != Drawn(font, L"\uE000") && drawn != Drawn(font, L"");
}

// The letters of `utf8` that `font` shows as missing ones; empty when it shows them all.
std::string UndrawnLetters(HFONT font, const std::string& utf8)
{
    std::string undrawn;
    for (const wchar_t letter : test::Wide(utf8))
        if (letter >= 0x80 && !DrawsLetter(font, letter))
            undrawn += WideToUtf8(std::wstring(1, letter).c_str());
    return undrawn;
}

// Greek, which the system's message font lacks under Wine, and every other script: each entry of the language
// lists is drawn in a font that has its letters, and so are the lines of a page and the tooltip of an entry.
// Japanese where the test run has a Japanese font.
TEST_F(Win32Scripts, LettersThatTheMessageFontLacksAreDrawnInAFontThatHasThem)
{
    const bool japanese = std::getenv("QUORVALE_TEST_CJK_FONT") != nullptr;
    TempDir dir;
    WriteLng(dir.File("english.lng"), "English", 0x0409, {"0001-0001-0001-0:Open"});
    WriteLng(dir.File("greek.lng"), "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", 0x0408,
             {"0001-0001-0001-0:\u0386\u03BD\u03BF\u03B9\u03B3\u03BC\u03B1",
              "0002-0001-0001-0:\u03A0\u03B5\u03C1\u03B9\u03C4\u03C4\u03CC"});
    WriteLng(dir.File("russian.lng"), "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", 0x0419);
    WriteLng(dir.File("arabic.lng"), "\u0627\u0644\u0639\u0631\u0628\u064A\u0629", 0x0401);
    if (japanese)
        WriteLng(dir.File("japanese.lng"), "\u65E5\u672C\u8A9E", 0x0411);
    Form = std::make_unique<TMainForm>(model::TStartup{dir.Text() + "\\", {}}, uint16_t{0x0408});
    Form->Show(SW_SHOWNOACTIVATE);

    const std::vector<std::string> entries = ComboTexts(kComboBox2);
    ASSERT_EQ(entries.size(), japanese ? 5u : 4u);
    for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
        const HFONT font = Form->EntryFont(model::TLanguageBox::Comparison, index);
        ASSERT_NE(font, nullptr) << entries[static_cast<size_t>(index)];
        EXPECT_EQ(UndrawnLetters(font, entries[static_cast<size_t>(index)]), "") << entries[static_cast<size_t>(index)];
    }
    // Greek is the comparison language: its entries are the unnecessary items.
    const HWND list = Form->Control(kUnnecessaryItemsListBox);
    const auto listFont = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
    EXPECT_EQ(UndrawnLetters(listFont, "\u03A0\u03B5\u03C1\u03B9\u03C4\u03C4\u03CC"), "");
    // The tooltip of the closed list, showing the Greek entry.
    NMTTDISPINFOA info{};
    info.hdr = NMHDR{Form->ToolTip(), reinterpret_cast<UINT_PTR>(Form->Control(kComboBox2)), TTN_GETDISPINFOA};
    info.uFlags = TTF_IDISHWND;
    SendMessageA(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(std::string(info.lpszText), "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC (0x0408, greek.lng)");
    const auto tipFont = reinterpret_cast<HFONT>(SendMessageA(Form->ToolTip(), WM_GETFONT, 0, 0));
    EXPECT_EQ(UndrawnLetters(tipFont, info.lpszText), "");
    // The labels and buttons keep the window's own font.
    EXPECT_EQ(SendMessageA(Form->Control(kRefreshButton), WM_GETFONT, 0, 0),
              SendMessageA(Form->Control(kLabel1), WM_GETFONT, 0, 0));
    EXPECT_TRUE(Boxes.empty());
}

// With a Japanese font on the system (the test script copies one into the Wine prefix and says so in
// QUORVALE_TEST_CJK_FONT), Japanese and Cyrillic are drawn as letters, not as the boxes of missing ones.
TEST_F(Win32Scripts, JapaneseAndCyrillicAreDrawnWithTheFontsFallbacks)
{
    if (std::getenv("QUORVALE_TEST_CJK_FONT") == nullptr)
        GTEST_SKIP() << "no Japanese font was installed for this run";
    TempDir dir;
    Form = std::make_unique<TMainForm>(model::TStartup{dir.Text() + "\\", {}}, uint16_t{0x0409});
    Form->Show(SW_SHOWNOACTIVATE);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(Form->Control(kComboBox1), WM_GETFONT, 0, 0));
    // Private-use characters, which no font has: what a missing letter looks like.
    const std::vector<uint32_t> missing = Drawn(font, L"\uE000\uE001\uE002");
    const std::vector<uint32_t> blank = Drawn(font, L"");
    for (const wchar_t* text : {L"\u65E5\u672C\u8A9E", L"\u0416\u0418\u042F"}) {
        const std::vector<uint32_t> drawn = Drawn(font, text);
        EXPECT_NE(drawn, blank) << "nothing drawn";
        EXPECT_NE(drawn, missing) << "drawn as missing letters";
    }
}

}  // namespace
