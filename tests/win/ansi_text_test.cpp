// Texts narrowed to the system's ANSI code page for the files: a text that does not fit
// is told apart instead of being stored with "?" or look-alikes in it.

#include "util/ansi_text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(AnsiText, OnlyTextsTheCodePageHoldsNarrowExactly) {
    const struct {
        const wchar_t* text;
        bool fits;
    } cases[] = {
        {L"", true},
        {L"C:\\videos\\sunset 1.mp4", true},
        {L"C:\\videos\\\u0E27\u0E34\u0E14.mp4", false},  // Thai: in neither Western nor Chinese code pages
        {L"C:\\videos\\\u0100.mp4", false},              // Ā: Windows would give a best-fit "A"
        {L"?", true},                                   // a real "?" is no lost character
    };
    for (const auto& c : cases) {
        const std::optional<std::string> bytes = narrowToAnsiExactly(c.text);
        EXPECT_EQ(bytes.has_value(), c.fits) << ::GetACP() << " " << narrowToAnsi(c.text);
        if (bytes) {
            EXPECT_EQ(widenAnsi(*bytes), c.text);
        }
    }
    // A character of the code page fits, whichever that is.
    const std::wstring own = widenAnsi("\xC4\xE3");  // "你" in GBK, "Äã" in Windows-1252
    EXPECT_EQ(narrowToAnsiExactly(own), std::optional<std::string>("\xC4\xE3"));
}

}  // namespace
