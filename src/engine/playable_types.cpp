/*
 * Joins the playable MIME types, then the registered extensions, into one list built on the first
 * call; later calls return the same pointer.
 */
#include "engine/aplayer.h"
#include "engine/media/media_foundation.h"
#include "util/trace.h"

#include <string>

const wchar_t* WINAPI APlayer_GetPlayableTypes() {
    static const std::wstring list = [] {
        std::wstring joined;
        for (const std::wstring& type : supportedMimeTypes()) joined += type + L'\0';
        for (const std::wstring& extension : registeredExtensions()) joined += extension + L'\0';
        if (joined.empty()) traceNote(L"Media Foundation names no kind of file it can play");
        // An empty string ends the list: entries a and b give a\0b\0\0.
        joined += L'\0';
        return joined;
    }();
    return list.c_str();
}
