#pragma once
// Removing a test's folder with everything in it, however deep. Wine's SHFileOperation
// cannot: a path inside the tree beyond MAX_PATH comes out empty there, and the delete
// then goes on in the current directory (it emptied the Boost headers through a link in
// the build folder). Every path here is an absolute, extended-length one, and links are
// removed without following them.

#include <string>

// Removes `folder` and everything in it. Does nothing unless `folder` is an absolute
// path below a drive's root ("C:\something" or deeper).
void removeFolderTree(const std::wstring& folder);
