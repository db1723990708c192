/*
 * Copies picture data out of the executable's resources and decodes it to a bitmap of the wanted
 * size.
 */
#include "ui/resource_image.h"

#include "util/image_decode.h"
#include "util/trace.h"

#include <windows.h>

std::vector<std::uint8_t> resourceBytes(int id) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    // Each step runs only if the one before it succeeded, so a single null check covers them all.
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(::LockResource(loaded)) : nullptr;
    if (!bytes) {
        traceLastError(L"loading picture resource " + std::to_wstring(id));
        return {};
    }
    // Resource memory belongs to the module and needs no release; the caller gets its own copy.
    return std::vector<std::uint8_t>(bytes, bytes + ::SizeofResource(module, found));
}

UniqueBitmap loadResourceImage(int id, int width, int height) { return decodeImage(resourceBytes(id), width, height); }
