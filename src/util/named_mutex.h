#pragma once
// Named mutexes that a process holds as a claim on a name ("one of us per session").

#include <windows.h>

// Whether some process holds a mutex of this name (one this process may not open counts:
// it is held all the same).
inline bool mutexNameHeld(const wchar_t* name) {
    const HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, name);
    if (!mutex) return ::GetLastError() == ERROR_ACCESS_DENIED;
    ::CloseHandle(mutex);
    return true;
}
