/*
 * Builds fonts at a given DPI on top of the user's message font. createPointFont starts from
 * messageFont and replaces its size, and its face only when isFontInstalled finds the wanted one.
 */
#include "ui/font.h"

#include "ui/dpi.h"
#include "util/trace.h"

#include <cwchar>

namespace {

int CALLBACK noteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

constexpr int kPointsPerInch = 72;

}  // namespace

LOGFONTW messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        traceLastError(L"reading the message font");
        LOGFONTW fallback{};
        // A negative height asks for the character height without internal leading: 9 points at 96
        // DPI give -12.
        fallback.lfHeight = -MulDiv(9, dpi, kPointsPerInch);
        fallback.lfCharSet = DEFAULT_CHARSET;
        return fallback;
    }
    // The metrics come at the system DPI, so -12 at 96 becomes -18 for a window at 144.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi());
    return metrics.lfMessageFont;
}

bool isFontInstalled(const wchar_t* face) {
    LOGFONTW query{};
    // Looks in all character sets, so a face counts whichever scripts it covers.
    query.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &query, noteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

UniqueFont createPointFont(const wchar_t* face, int points, int dpi) {
    LOGFONTW font = messageFont(dpi);
    font.lfHeight = -MulDiv(points, dpi, kPointsPerInch);
    // Zero lets the font mapper choose the width that fits the new height.
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (isFontInstalled(face)) std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    UniqueFont created(::CreateFontIndirectW(&font));
    if (!created) traceLastError(L"creating a font");
    return created;
}
