#pragma once
// The standard open-file dialog, asked for one existing or typed file name, or several.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr wchar_t kOpenFileDialogTitle[] = L"打开文件";
inline constexpr wchar_t kAllFilesFilter[] = L"所有文件(*.*)|*.*";

// The full path the user chose or typed (the file need not exist), or "" when the
// dialog was cancelled or failed. The dialog is the wide one: its texts and the path
// read right whatever the system's code page. `filter` lists "description|pattern" pairs
// separated by "|"; `initialFolder` defaults to the working directory. Windows leaves the
// working directory at the chosen file's folder; unless `keepWorkingDirectory` is set it
// is put back afterwards, after a cancel as well.
std::wstring showOpenFileDialog(HWND owner, const std::optional<std::wstring>& initialFolder = std::nullopt,
                               std::wstring_view title = kOpenFileDialogTitle,
                               std::wstring_view filter = kAllFilesFilter, bool keepWorkingDirectory = false);

// The same dialog letting the user choose several files: their full paths, none after a
// cancel.
std::vector<std::wstring> showOpenFilesDialog(HWND owner, const std::optional<std::wstring>& initialFolder,
                                              std::wstring_view title, std::wstring_view filter,
                                              bool keepWorkingDirectory);
