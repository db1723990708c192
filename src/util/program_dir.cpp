/*
 * Finds the running executable's full path and derives its folder by cutting at the last slash.
 */
#include "util/program_dir.h"

#include "util/ansi_text.h"

#include <windows.h>

std::wstring executablePathW() {
    // Long paths are rare but legal; grow the buffer until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A name that does not fit returns the full buffer size, so only a smaller n is complete;
        // 260 characters then grow to 520.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring programDirectoryW() {
    std::wstring path = executablePathW();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring{} : path.substr(0, slash);
}

std::string programDirectory() { return narrowToAnsi(programDirectoryW()); }
