#pragma once
// The Windows test programs run many cases in one process, while the program keeps some
// state per process (its globals, the playback controller, its hotkeys and the trace's
// file). Linked into a test program, this puts that state back before and after every
// case, so that a case runs as it would in a process of its own, in any order.

#include <functional>

// Adds `reset` to what runs before and after every case (state of the test program's own
// that outlives a case).
void addStateReset(std::function<void()> reset);
