// The screen copied into a BMP file image, checked against a window of known colours.

#include "aplayer_test_support.h"
#include "core/bmp_layout.h"
#include "library/screen_capture.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The three channels differ within each colour, so swapped bytes would be noticed. shown() repeats
// these numbers and has to change with them.
constexpr COLORREF kTopColour = RGB(200, 30, 40);
constexpr COLORREF kBottomColour = RGB(20, 60, 220);

// A topmost window at the screen's top-left corner: the upper half one colour, the
// lower half another.
class TwoColourWindow {
public:
    TwoColourWindow(int width, int height) {
        // Each window registers the class again. After the first time that call fails because the
        // name is taken, and the class already registered is used.
        WNDCLASSW wc{};
        wc.lpfnWndProc = procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZephyrTestTwoColours";
        ::RegisterClassW(&wc);
        window_.reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                        0, 0, width, height, nullptr, nullptr, wc.hInstance, nullptr));
        ::UpdateWindow(window_.get());
    }

    bool shown() const {
        // Looks at the screen itself, since a created window need not be painted yet, and keeps
        // messages flowing so that WM_PAINT can arrive.
        return pumpUntil([] { return isNear(screenPixel(0, 0), Rgb{200, 30, 40}, 2); }, 5000);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT) return ::DefWindowProcW(window, message, wParam, lParam);
        PAINTSTRUCT ps{};
        // BeginPaint also marks the window as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = ::BeginPaint(window, &ps);
        RECT client{};
        ::GetClientRect(window, &client);
        RECT top = client, bottom = client;
        // A height of 30 gives 15: rows 0 to 14 on top and 15 to 29 below. FillRect leaves out a
        // rectangle's bottom edge, so the halves do not overlap.
        top.bottom = bottom.top = client.bottom / 2;
        UniqueBrush topBrush(::CreateSolidBrush(kTopColour)), bottomBrush(::CreateSolidBrush(kBottomColour));
        ::FillRect(dc, &top, topBrush.get());
        ::FillRect(dc, &bottom, bottomBrush.get());
        ::EndPaint(window, &ps);
        return 0;
    }

    UniqueWindow window_;
};

std::uint32_t read32(const std::vector<std::uint8_t>& file, size_t at) {
    std::uint32_t value = 0;
    // Copied byte by byte because offsets such as 18 and 22 are not aligned for a 32-bit read.
    std::memcpy(&value, &file[at], 4);
    return value;
}

TEST(CaptureScreenBitmap, StoresTheScreenUprightBottomRowFirstWithPaddedRows) {
    // Widths with 0, 3, 2 and 1 padding bytes per row.
    for (const int width : {40, 41, 42, 43}) {
        const int height = 30;
        TwoColourWindow window(width, height);
        ASSERT_TRUE(window.shown());

        const std::vector<std::uint8_t> file = captureScreenBitmap(width, height);
        const BmpLayout layout = *bmp24Layout(width, height);
        // Stops the test on a wrong size, because the loops below index the file by the layout.
        ASSERT_EQ(file.size(), layout.fileSize) << width;
        const auto headers = bmp24Headers(width, height, layout);
        EXPECT_TRUE(std::equal(headers.begin(), headers.end(), file.begin())) << width;

        for (int row = 0; row < height; ++row) {
            // Stored rows run from the bottom of the screen up.
            const COLORREF expected = row < height / 2 ? kBottomColour : kTopColour;
            const std::uint8_t* p = &file[kBmpHeadersSize + row * layout.rowLength];
            for (int x = 0; x < width; ++x, p += 3) {
                // BMP stores blue, green, red, so red is the third byte.
                ASSERT_EQ(RGB(p[2], p[1], p[0]), expected) << "width " << width << ", stored row " << row << ", x " << x;
            }
            // Width 41 has 41 * 3 = 123 bytes of pixels and rows of 124, so byte 123 alone is
            // padding.
            for (std::uint32_t pad = width * 3; pad < layout.rowLength; ++pad) {
                ASSERT_EQ(file[kBmpHeadersSize + row * layout.rowLength + pad], 0) << "width " << width;
            }
        }
    }
}

TEST(CaptureScreenBitmap, TheWholeScreenGivesAFileOfTheScreensSize) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    const std::vector<std::uint8_t> file = captureScreenBitmap(width, height);
    ASSERT_EQ(file.size(), bmp24Layout(width, height)->fileSize);
    // The file header takes 14 bytes and the next header's size field 4, which puts the width at
    // 18 and the height at 22. A positive height means the bottom row comes first.
    EXPECT_EQ(read32(file, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(read32(file, 22), static_cast<std::uint32_t>(height));
}

TEST(CaptureScreenBitmap, SizesWithoutPixelsGiveOnlyTheHeadersAndImpossibleOnesNothing) {
    // Zero is a valid size with no pixel rows; a negative one gives no file at all.
    EXPECT_EQ(captureScreenBitmap(0, 10).size(), kBmpHeadersSize);
    EXPECT_EQ(captureScreenBitmap(10, 0).size(), kBmpHeadersSize);
    EXPECT_TRUE(captureScreenBitmap(-1, 10).empty());
}

}  // namespace
