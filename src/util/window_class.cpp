/*
 * Registers a window class under the program's own module, counting an existing class as success
 * and tracing any other refusal.
 */
#include "util/window_class.h"

#include "util/trace.h"

#include <string>

bool registerWindowClass(WNDCLASSEXW windowClass) {
    windowClass.cbSize = sizeof(windowClass);
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    if (::RegisterClassExW(&windowClass) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    traceLastError(std::wstring(L"registering the window class ") + windowClass.lpszClassName);
    return false;
}
