#pragma once
// The live engine instances by handle. Handles are never reused, so a handle that was
// destroyed, or never given out, finds nothing.

#include "engine/aplayer.h"
#include "engine/engine_instance.h"

#include <memory>

APlayerHandle registerEngine(std::shared_ptr<EngineInstance> engine);
std::shared_ptr<EngineInstance> findEngine(APlayerHandle handle);
// Removes the instance and hands it back (null for an unknown handle).
std::shared_ptr<EngineInstance> unregisterEngine(APlayerHandle handle);
