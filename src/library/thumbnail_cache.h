#pragma once
// Small copies of the covers at the tiles' size, kept in a folder "thumbnails" beside the
// covers, so that the tiles do not read and decode every full-screen cover again at
// every refresh. A copy is named after its cover, the cover's size and time of last
// change, and its own size in pixels: a cover that changed, or a new tile size, finds no
// copy and gets one made anew from the cover, and the copy it replaces goes. The copies
// are 24-bit BMP pictures decoded through WIC like the covers; the covers themselves are
// never changed.

#include "util/unique_handle.h"

#include <string>

inline constexpr wchar_t kThumbnailCacheFolderName[] = L"thumbnails";

// The cover's picture at width × height: its copy in the cache, else decoded from the
// cover and kept in the cache for the next time (where the cache cannot be written it
// is just not kept). No bitmap when the cover is missing or does not decode. Safe on any
// thread that has COM.
UniqueBitmap coverThumbnail(const std::wstring& coverPath, int width, int height);

// Removes every cached copy of the cover (the cover itself is not touched).
void removeCoverThumbnails(const std::wstring& coverPath);

// At start-up: the temporary files that a crash left in the cache beside `coverFolder`.
void cleanUpThumbnailLeftovers(const std::wstring& coverFolder);
