#pragma once
// An engine instance made with other timings or another player than the defaults, for
// tests: it is used through the APlayer_ functions like any other.

#include "core/engine_timings.h"
#include "engine/aplayer.h"
#include "engine/outputs/screen_reader.h"
#include "engine/players/video_player.h"
#include "util/windows_version.h"

#include <memory>
#include <optional>

struct EngineOptions {
    EngineTimings timings;
    PlayerChoice player = PlayerChoice::Automatic;
    // What the looks at the screen read (null: the screen DC), and the Windows whose
    // drawing paths the windows try (null: the running one).
    std::shared_ptr<ScreenReader> screenReader;
    std::optional<WindowsVersion> windowsVersion;
};

APlayerHandle createEngineWith(const EngineOptions& options, HWND parent, int x, int y, int width, int height,
                               APlayerNotify notify);
