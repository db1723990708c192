#pragma once
// The numbers of the running Windows version, as ntdll reports them: unlike
// GetVersionExA they are not bent by the manifest or a compatibility mode.

#include <windows.h>

struct WindowsVersion {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;  // the high bits flag a free or checked build
};

// All zero when ntdll does not tell.
WindowsVersion windowsVersion();
