#include "library/display_name.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstring>

std::string displayNameOf(const std::string& path) {
    // The shell's own path functions know the code page's lead bytes, so a trail byte
    // that looks like "\" or "." is not taken for a separator.
    const char* name = ::PathFindFileNameA(path.c_str());
    const size_t nameLength = std::strlen(name);
    if (nameLength == 0 || name[nameLength - 1] == '\\') return {};
    const char* extension = ::PathFindExtensionA(name);
    return std::string(name, nameLength - std::strlen(extension));
}
