#pragma once
// Explorer restarting, played by devshell: every desktop window is destroyed (and with
// them the windows other programs put inside), new ones are made, and the shell's
// "TaskbarCreated" message is broadcast to all top-level windows.

#include <windows.h>

// The message that asks a running devshell's Progman to restart.
UINT shellRestartMessage();

// What `devshell --restart` does: asks the devshell that runs to restart. False when
// none runs.
bool askRunningShellToRestart();

// Tells every top-level window that the shell has made its taskbar again.
void broadcastTaskbarCreated();
