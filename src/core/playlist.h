#pragma once
// Stepping through the library: indexes count from 1, 0 means "no video". The library
// plays in record order and wraps around at both ends.

#include "core/playback_pass.h"

// The index after current, back to 1 past the last; 0 for an empty library.
int nextIndex(int current, int count);

// The index before current, the last one before the first; 0 for an empty library or
// when nothing has been played yet (current 0).
int previousIndex(int current, int count);

// nextIndex or previousIndex.
int stepIndex(int current, int count, StepDirection direction);
