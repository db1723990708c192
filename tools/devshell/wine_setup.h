#pragma once
// Adjustments for running under Wine, which is what devshell exists for.

// Under Wine's X11 driver a full-screen popup is a "managed" window: it is stacked by
// the X window manager rather than by its Z order, and without a window manager (Xvfb)
// every hide waits two seconds for one. The shell's windows are unmanaged on Windows
// too, so devshell asks Wine, for its own executable only, to manage no window.
// Must run before the first window is created; does nothing outside Wine.
void keepWineFromManagingWindows();
