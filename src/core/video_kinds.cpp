/*
 * Picks the playable extensions from a fixed table by matching it against the kinds the system
 * reports, then uses such a list to build a dialog filter and to test file names. Comparisons are
 * made in lower case: reported kinds and file names are converted, while the table and the
 * extension lists handed in must already be lower case.
 */
#include "core/video_kinds.h"

#include <algorithm>
#include <cwctype>

namespace {

struct VideoKind {
    const wchar_t* extension;
    std::vector<const wchar_t*> mimeTypes;  // none: always there
};

const std::vector<VideoKind>& videoKinds() {
    // The table's order is the order of the resulting extensions, and so of the patterns in the
    // dialog filter.
    static const std::vector<VideoKind> kinds = {
        {L".mp4", {}},
        {L".m4v", {}},
        {L".mov", {}},
        {L".wmv", {L"video/x-ms-wmv", L"video/x-ms-asf"}},
        {L".avi", {L"video/avi", L"video/msvideo", L"video/x-msvideo"}},
        {L".mkv", {L"video/x-matroska", L"video/mkv"}},
        {L".webm", {L"video/webm"}},
        {L".3gp", {L"video/3gpp"}},
        {L".ts", {L"video/mp2t", L"video/vnd.dlna.mpeg-tts"}},
    };
    return kinds;
}

std::wstring lowerCase(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

}  // namespace

std::vector<std::wstring> videoExtensionsFor(const std::vector<std::wstring>& reportedKinds) {
    std::vector<std::wstring> reported;
    for (const std::wstring& kind : reportedKinds) reported.push_back(lowerCase(kind));
    const auto isReported = [&](const wchar_t* kind) {
        return std::find(reported.begin(), reported.end(), kind) != reported.end();
    };
    std::vector<std::wstring> extensions;
    for (const VideoKind& kind : videoKinds()) {
        // One match is enough, whether on the extension or on any of the MIME types; an empty MIME
        // list passes without a report.
        const bool supported = kind.mimeTypes.empty() || isReported(kind.extension) ||
                               std::any_of(kind.mimeTypes.begin(), kind.mimeTypes.end(), isReported);
        if (supported) extensions.emplace_back(kind.extension);
    }
    return extensions;
}

std::wstring videoFileFilter(const std::vector<std::wstring>& extensions) {
    std::wstring patterns;
    for (const std::wstring& extension : extensions) {
        if (!patterns.empty()) patterns += L';';
        // {".mp4", ".mkv"} becomes "*.mp4;*.mkv".
        patterns += L'*' + extension;
    }
    return L"所有视频文件|" + patterns + L"|MP4 视频文件|*.mp4";
}

bool hasVideoExtension(std::wstring_view fileName, const std::vector<std::wstring>& extensions) {
    const std::wstring name = lowerCase(fileName);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::wstring& extension) {
        // The name must be longer than the extension, so a file called just ".mp4" does not count;
        // the same test keeps the subtraction from wrapping below zero.
        return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(),
                                                              extension) == 0;
    });
}
