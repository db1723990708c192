/*
 * Translates between the program's strings and the NUL-separated buffers of the open-file dialog,
 * building the filter and taking the choice apart.
 */
#include "core/file_dialog_filter.h"

#include <algorithm>

std::wstring fileDialogFilterBuffer(std::wstring_view filter) {
    std::wstring buffer;
    buffer.reserve(filter.size() + 2);
    for (wchar_t c : filter) buffer.push_back(c == L'|' ? L'\0' : c);
    buffer.push_back(L'\0');
    buffer.push_back(L'\0');
    return buffer;
}

std::vector<std::wstring> fileDialogChoice(std::wstring_view buffer) {
    std::vector<std::wstring> pieces;
    for (size_t at = 0; at < buffer.size() && buffer[at] != L'\0';) {
        // Without a closing NUL, find returns npos and the piece ends with the buffer.
        const size_t end = std::min(buffer.find(L'\0', at), buffer.size());
        pieces.emplace_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    if (pieces.size() <= 1) return pieces;
    std::wstring folder = pieces.front();
    // A drive's root already ends in a backslash; the loop yields no empty piece, so back() is
    // valid.
    if (folder.back() != L'\\') folder += L'\\';
    std::vector<std::wstring> paths;
    for (size_t i = 1; i < pieces.size(); ++i) paths.push_back(folder + pieces[i]);
    return paths;
}
