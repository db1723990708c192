#pragma once
// Removing a test's folder with everything in it, however deep, which Wine's
// SHFileOperation cannot do safely (docs/wine.md): every path here is an absolute,
// extended-length one, and links are removed without following them.

#include <string>

// Removes `folder` and everything in it. Does nothing unless `folder` is an absolute
// path below a drive's root ("C:\something" or deeper).
void removeFolderTree(const std::wstring& folder);
