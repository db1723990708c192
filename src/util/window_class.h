#pragma once
// Registering a window class of this program's module, the one way every window of the
// program does it.

#include <windows.h>

// Registers `windowClass` (size and module are filled in here) unless a class of that
// name is registered already, as it is for every object of a kind after the first. A
// refusal goes to the diagnostic trace; false then.
bool registerWindowClass(WNDCLASSEXW windowClass);
