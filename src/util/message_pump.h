#pragma once

// Removes every message waiting in the calling thread's queue and dispatches it,
// WM_QUIT included (it is not posted again). Lets long work on the UI thread keep its
// windows responsive; handlers may run before this returns.
void pumpMessages();

// Handles the calling thread's messages as they come for `milliseconds`, then returns.
void pumpMessagesFor(unsigned long milliseconds);
