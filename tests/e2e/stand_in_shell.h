#pragma once
// The stand-in shell (devshell) for tests that need a wallpaper host but look at
// something else.

#include "e2e/process_helpers.h"

#include <optional>

// Starts devshell in its Windows 7 layout (the one a fresh Wine prefix's version picks)
// and waits for its Progman window; empty when it does not come up.
std::optional<ChildProcess> startStandInShell();
