#pragma once
// Reads colours off the screen as the user sees it: the screen DC gives the composed
// desktop. A few dozen points at a time, once per look at the screen, never per frame.
// Tests put a reader of their own in its place (EngineOptions).

#include "core/screen_check.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // The colour at each point (screen coordinates); none where it cannot be read.
    virtual std::vector<std::optional<Colour>> read(const std::vector<POINT>& points) = 0;
};

// The reader of the screen DC.
std::shared_ptr<ScreenReader> screenDcReader();
