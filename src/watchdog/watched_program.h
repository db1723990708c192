#pragma once
// The program as its watchdog knows it: the file beside the watchdog, and its running
// process.

#include "util/unique_handle.h"

#include <windows.h>

#include <string>

// The full path of the program beside the watchdog.
std::wstring programPath();

// Whether `process` runs the program beside the watchdog (the very file, whatever the
// spelling of its path).
bool runsTheProgram(HANDLE process);

// Starts the program beside the watchdog, from its own folder, by its full quoted path:
// never a program named from outside, since the watchdog runs with administrator rights.
// Empty when it cannot be started (a trace line).
UniqueKernelHandle startProgram();

// Whether a program of this session holds the single-instance name (a copy the user
// started while the watchdog waited to start one).
bool programRunsInSession();

// The exit code of an ended process.
DWORD exitCodeOf(HANDLE process);

// Ends `process` with kUnansweringExitCode and waits a while until it is gone.
void endUnansweringProgram(HANDLE process);
