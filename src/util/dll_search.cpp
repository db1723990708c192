#include "util/dll_search.h"

#include <windows.h>

void restrictDllSearch() {
    // SetDefaultDllDirectories needs Windows 8 or Windows 7 with KB2533623; without it,
    // at least take the current directory out of the search path.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!setDefaultDllDirectories ||
        !setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) {
        ::SetDllDirectoryW(L"");
    }
}
