#pragma once
// Libraries of System32 loaded at run time: the program restricts DLL loading
// (dll_search.h), links none of the optional ones and still starts without them. Loaded
// libraries are never unloaded: their code may still run on threads they started.

#include <windows.h>

// The System32 library `name`; null (GetLastError says why) when the system has none.
HMODULE loadSystemLibrary(const wchar_t* name);

// An entry point of a System32 library; null when the library or the entry point is
// missing.
template <typename Function>
Function systemEntryPoint(const wchar_t* library, const char* name) {
    const HMODULE module = loadSystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}
