#include "win32/Fonts.h"

#include "model/Dpi.h"
#include "model/MainFormModel.h"
#include "win32/WinText.h"

#include <algorithm>
#include <cstdint>

namespace quorvale::win32 {

namespace {

int CALLBACK FoundFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

int WidestText(HWND control, const std::vector<std::string>& texts)
{
    const HDC context = GetDC(control);
    if (context == nullptr)
        return 0;
    const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, TextWidth(context, text));
    SelectObject(context, old);
    ReleaseDC(control, context);
    return widest;
}

// GDI's 8-bit functions read the system's code page, not the process's (UTF-8, where the manifest asks for
// it): texts are measured and drawn as UTF-16.
int TextWidth(HDC context, const std::string& ansi)
{
    if (ansi.empty())
        return 0;
    const std::wstring wide = AnsiToWide(ansi);
    SIZE size{};
    if (!GetTextExtentPoint32W(context, wide.data(), static_cast<int>(wide.size()), &size))
        return 0;
    return static_cast<int>(size.cx);
}

BYTE CodePageCharset()
{
    CHARSETINFO info{};
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 ||
        !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE))
        return DEFAULT_CHARSET;
    return static_cast<BYTE>(info.ciCharset);
}

bool FontInstalled(const char* family, BYTE charset)
{
    LOGFONTA wanted{};
    wanted.lfCharSet = charset;
    lstrcpynA(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

TFont CreateDesignFont(int pixelHeight, int dpi, bool bold, const char* family, TFontTexts texts)
{
    LOGFONTA font{};
    const BYTE charset = CodePageCharset();
    if (texts == TFontTexts::Ascii || (charset != DEFAULT_CHARSET && FontInstalled(family, charset))) {
        lstrcpynA(font.lfFaceName, family, LF_FACESIZE);
    } else {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        lstrcpynA(font.lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
    }
    font.lfHeight = -model::ScaleToDpi(pixelHeight, dpi);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    return TFont(CreateFontIndirectA(&font));
}

TFont CreateFamilyFont(const std::wstring& family, int pixelHeight, int dpi)
{
    LOGFONTW font{};
    lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
    font.lfHeight = -model::ScaleToDpi(pixelHeight, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    return TFont(CreateFontIndirectW(&font));
}

void AddCharacters(const std::string& utf8, TCharacterSet& set)
{
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (length == 4 || i + length > utf8.size()) {  // beyond the plane, or cut short
            i += length;
            continue;
        }
        unsigned code = lead & (length == 3 ? 0x0Fu : 0x1Fu);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        if (code >= 0x80 && (code < 0xD800 || code > 0xDFFF))
            set.set(code);
        i += length;
    }
}

std::wstring Characters(const TCharacterSet& set)
{
    std::wstring characters;
    if (set.none())
        return characters;
    for (size_t code = 0x80; code < set.size(); ++code)
        if (set[code])
            characters += static_cast<wchar_t>(code);
    return characters;
}

std::wstring MissingCharacters(HFONT font, const std::wstring& characters)
{
    if (characters.empty())
        return {};
    std::vector<WORD> glyphs(characters.size());
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    const DWORD found = GetGlyphIndicesW(screen, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                                         GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    if (found == GDI_ERROR)
        return {};
    std::wstring missing;
    for (size_t k = 0; k < characters.size(); ++k)
        if (glyphs[k] == 0xFFFF)
            missing += characters[k];
    return missing;
}

namespace {

int CALLBACK AddScalableFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM families)
{
    // Scalable outlines only (TrueType, OpenType); "@" names the same family turned for vertical text.
    if ((type & TRUETYPE_FONTTYPE) != 0 && font->lfFaceName[0] != L'@')
        reinterpret_cast<std::vector<std::wstring>*>(families)->emplace_back(font->lfFaceName);
    return 1;
}

// The pixels of one text drawn black on white in a font, for telling a drawn letter from a missing one.
class TDrawing {
public:
    TDrawing()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSize;
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        FContext = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FContext, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
        FOld = SelectObject(FContext, FBitmap);
        SetTextColor(FContext, RGB(0, 0, 0));
        SetBkMode(FContext, TRANSPARENT);
    }
    ~TDrawing()
    {
        SelectObject(FContext, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FContext);
    }
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    std::vector<uint32_t> Draw(HFONT font, const wchar_t* text, int length)
    {
        RECT all{0, 0, kSize, kSize};
        FillRect(FContext, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const HGDIOBJ old = SelectObject(FContext, font);
        ExtTextOutW(FContext, 2, 2, 0, nullptr, text, static_cast<UINT>(length), nullptr);
        SelectObject(FContext, old);
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(FBits);
        return std::vector<uint32_t>(pixels, pixels + kSize * kSize);
    }

private:
    static constexpr int kSize = 96;
    HDC FContext = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    void* FBits = nullptr;
};

}  // namespace

std::wstring UndrawnCharacters(HFONT font, const std::wstring& characters)
{
    const std::wstring missing = MissingCharacters(font, characters);
    if (missing.empty())
        return {};
    // A private-use letter, which no font has, shows what a missing one looks like.
    TDrawing drawing;
    const std::vector<uint32_t> box = drawing.Draw(font, L"\uE000", 1);
    const std::vector<uint32_t> blank = drawing.Draw(font, L"", 0);
    std::wstring undrawn;
    for (const wchar_t letter : missing) {
        const std::vector<uint32_t> drawn = drawing.Draw(font, &letter, 1);
        if (drawn == box || drawn == blank)
            undrawn += letter;
    }
    return undrawn;
}

std::wstring FallbackFamily(HFONT font, const std::wstring& characters)
{
    const size_t designUndrawn = UndrawnCharacters(font, characters).size();
    if (designUndrawn == 0)
        return {};
    // Windows's own fonts for its user interface in each script, then every other installed one.
    static const wchar_t* const kPreferred[] = {L"Segoe UI",
                                                L"Tahoma",
                                                L"Microsoft Sans Serif",
                                                L"Arial",
                                                L"Nirmala UI",
                                                L"Yu Gothic UI",
                                                L"Meiryo UI",
                                                L"MS UI Gothic",
                                                L"Microsoft YaHei UI",
                                                L"Malgun Gothic",
                                                L"Microsoft JhengHei UI",
                                                L"Leelawadee UI",
                                                L"Ebrima",
                                                L"Gadugi",
                                                L"Segoe UI Historic",
                                                L"Segoe UI Symbol"};
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const HDC screen = GetDC(nullptr);
    std::vector<std::wstring> installed;
    EnumFontFamiliesExW(screen, &wanted, AddScalableFamily, reinterpret_cast<LPARAM>(&installed), 0);
    std::vector<std::wstring> candidates;
    for (const wchar_t* family : kPreferred)
        if (std::find(installed.begin(), installed.end(), family) != installed.end())
            candidates.emplace_back(family);
    for (const std::wstring& family : installed)
        if (std::find(candidates.begin(), candidates.end(), family) == candidates.end())
            candidates.push_back(family);

    // By the glyphs of their own first (quick); of the best few, what they draw with their linked fonts.
    struct TCandidate {
        std::wstring Family;
        size_t Missing;
    };
    std::vector<TCandidate> scored;
    for (const std::wstring& family : candidates) {
        const TFont candidate = CreateFamilyFont(family, kDesignFontHeight, 96);
        const HGDIOBJ old = SelectObject(screen, candidate.get());
        // The realised face: a family that the system only stands in for has no glyphs of its own.
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        SelectObject(screen, old);
        if (family == face)
            scored.push_back({family, MissingCharacters(candidate.get(), characters).size()});
        if (!scored.empty() && scored.back().Family == family && scored.back().Missing == 0)
            break;
    }
    ReleaseDC(nullptr, screen);
    std::stable_sort(scored.begin(), scored.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.Missing < b.Missing; });
    constexpr size_t kDrawnCandidates = 8;
    std::wstring best;
    size_t bestUndrawn = designUndrawn;
    for (size_t k = 0; k < scored.size() && k < kDrawnCandidates; ++k) {
        const TFont candidate = CreateFamilyFont(scored[k].Family, kDesignFontHeight, 96);
        const size_t undrawn = UndrawnCharacters(candidate.get(), characters).size();
        if (undrawn < bestUndrawn) {
            best = scored[k].Family;
            bestUndrawn = undrawn;
            if (undrawn == 0)
                break;
        }
    }
    return best;
}

}  // namespace quorvale::win32
