#include "core/wallpaper_placement.h"

DisplayRect wallpaperVideoRect(const DisplayRect& primaryMonitor, DisplayPoint hostClientOrigin) {
    return DisplayRect{primaryMonitor.left - hostClientOrigin.x, primaryMonitor.top - hostClientOrigin.y,
                       primaryMonitor.right - hostClientOrigin.x, primaryMonitor.bottom - hostClientOrigin.y};
}
