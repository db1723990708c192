#pragma once
// The live engine instances by handle. Handles are never reused, so a handle that was
// destroyed, or never given out, finds nothing.

#include "engine/aplayer.h"
#include "engine/media_engine.h"

#include <memory>

APlayerHandle registerEngine(std::shared_ptr<MediaEngine> engine);
std::shared_ptr<MediaEngine> findEngine(APlayerHandle handle);
// Removes the instance and hands it back (null for an unknown handle).
std::shared_ptr<MediaEngine> unregisterEngine(APlayerHandle handle);
