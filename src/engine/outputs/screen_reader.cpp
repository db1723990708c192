/*
 * Reads single pixels from the screen's DC, through one reader shared by the whole process. The
 * reader keeps no state: each read opens the DC anew.
 */
#include "engine/outputs/screen_reader.h"

#include "util/unique_handle.h"

namespace {

class ScreenDcReader final : public ScreenReader {
public:
    std::vector<std::optional<Colour>> read(const std::vector<POINT>& points) override {
        std::vector<std::optional<Colour>> colours(points.size());
        const WindowDc screen(nullptr);
        if (!screen.get()) return colours;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const COLORREF pixel = ::GetPixel(screen.get(), points[i].x, points[i].y);
            // A point that GetPixel cannot read, such as one outside the DC's clipping region,
            // stays empty.
            if (pixel != CLR_INVALID) colours[i] = Colour{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
        }
        return colours;
    }
};

}  // namespace

std::shared_ptr<ScreenReader> screenDcReader() {
    static const std::shared_ptr<ScreenReader> reader = std::make_shared<ScreenDcReader>();
    return reader;
}
