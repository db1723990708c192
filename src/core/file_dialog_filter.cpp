/*
 * Swaps each bar for a NUL and appends two more, even to an empty filter.
 */
#include "core/file_dialog_filter.h"

std::wstring fileDialogFilterBuffer(std::wstring_view filter) {
    std::wstring buffer;
    buffer.reserve(filter.size() + 2);
    for (wchar_t c : filter) buffer.push_back(c == L'|' ? L'\0' : c);
    buffer.push_back(L'\0');
    buffer.push_back(L'\0');
    return buffer;
}
