/*
 * Answers what can be played from one extension list, built at the first call and then shared by
 * the name test and the dialog filter.
 */
#include "library/video_kinds.h"

#include "core/video_kinds.h"
#include "engine/aplayer.h"

const std::vector<std::wstring>& playableVideoExtensions() {
    static const std::vector<std::wstring> extensions = [] {
        std::vector<std::wstring> types;
        // Null-terminated types stand back to back; an empty one ends the list.
        for (const wchar_t* type = APlayer_GetPlayableTypes(); *type; type += types.back().size() + 1) {
            types.emplace_back(type);
        }
        return videoExtensionsFor(types);
    }();
    return extensions;
}

bool isPlayableVideoKind(const std::wstring& path) { return hasVideoExtension(path, playableVideoExtensions()); }

std::wstring playableVideoFilter() { return videoFileFilter(playableVideoExtensions()); }
