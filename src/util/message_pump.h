#pragma once

#include <windows.h>

// Removes every message waiting in the calling thread's queue and dispatches it,
// WM_QUIT included (it is not posted again). Lets long work on the UI thread keep its
// windows responsive; handlers may run before this returns.
void pumpMessages();

// Handles the calling thread's messages as they come for `milliseconds`, then returns.
void pumpMessagesFor(unsigned long milliseconds);

// Removes from the calling thread's queue the messages `message` with `wParam` posted to
// `window` that wait right behind the one being handled, up to the first `message` with
// another wParam, and returns how many it removed. For input whose repeats are summed up
// rather than carried out one by one: a key held down, or presses that queued up while the
// thread was busy. Sent messages that come meanwhile are handled, as in any PeekMessage.
int takeQueuedRepeats(HWND window, UINT message, WPARAM wParam);
