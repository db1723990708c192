#pragma once
// An engine instance made with other timings or another player than the defaults, for
// tests: it is used through the APlayer_ functions like any other.

#include "core/engine_timings.h"
#include "engine/aplayer.h"
#include "engine/players/video_player.h"

struct EngineOptions {
    EngineTimings timings;
    PlayerChoice player = PlayerChoice::Automatic;
};

APlayerHandle createEngineWith(const EngineOptions& options, HWND parent, int x, int y, int width, int height,
                               APlayerNotify notify);
