#pragma once
// Waiting on a thread that owns windows: its messages keep being handled meanwhile.

#include <windows.h>

#include <functional>

// Handles this thread's messages until `condition` holds or `timeoutMs` has passed;
// whether the condition held.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);
void pumpFor(DWORD milliseconds);
