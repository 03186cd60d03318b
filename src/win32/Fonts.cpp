#include "win32/Fonts.h"

#include "model/Dpi.h"
#include "model/MainFormModel.h"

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
    int widest = 0;
    const HDC context = GetDC(control);
    if (context == nullptr)
        return 0;
    const HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    for (const std::string& text : texts) {
        SIZE size{};
        if (!text.empty() && GetTextExtentPoint32A(context, text.data(), static_cast<int>(text.size()), &size))
            widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(context, old);
    ReleaseDC(control, context);
    return widest;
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

TFont CreateDesignFont(int pixelHeight, int dpi, bool bold, const char* family)
{
    LOGFONTA font{};
    const BYTE charset = CodePageCharset();
    if (charset != DEFAULT_CHARSET && FontInstalled(family, charset)) {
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

}  // namespace quorvale::win32
