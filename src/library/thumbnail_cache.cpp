/*
 * Gives a cover's picture at a requested size, from a BMP copy in a cache folder beside the cover
 * when a matching one exists. The copy's name carries the cover's size and write time, so a
 * changed cover finds no copy and is decoded anew. coverThumbnail() then stores the result and
 * drops the cover's other copies. Failing to store costs only speed, as the decoded bitmap is
 * returned all the same.
 */
#include "library/thumbnail_cache.h"

#include "core/bmp_layout.h"
#include "util/file_io.h"
#include "util/image_decode.h"
#include "util/trace.h"

#include <windows.h>

#include <cstring>
#include <optional>

namespace {

struct CoverPlace {
    std::wstring folder, name;
};

CoverPlace placeOf(const std::wstring& coverPath) {
    const size_t slash = coverPath.find_last_of(L"\\/");
    // An empty folder would put the cache at the root of the drive once "\" is added; "." keeps it
    // in the working directory.
    if (slash == std::wstring::npos) return {L".", coverPath};
    return {coverPath.substr(0, slash), coverPath.substr(slash + 1)};
}

std::wstring cacheFolderOf(const std::wstring& folder) { return folder + L"\\" + kThumbnailCacheFolderName; }

// The name of the copy for the cover as it is now, or nothing when it is not there.
std::optional<std::wstring> copyName(const std::wstring& coverPath, const CoverPlace& place, int width, int height) {
    WIN32_FILE_ATTRIBUTE_DATA cover{};
    if (!::GetFileAttributesExW(extendedLengthPath(coverPath).c_str(), GetFileExInfoStandard, &cover) ||
        (cover.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    const unsigned long long size = (static_cast<unsigned long long>(cover.nFileSizeHigh) << 32) | cover.nFileSizeLow;
    const unsigned long long time =
        (static_cast<unsigned long long>(cover.ftLastWriteTime.dwHighDateTime) << 32) | cover.ftLastWriteTime.dwLowDateTime;
    // A cover 12.jpg of 5000 bytes with write time 133, asked for at 160 by 120, gives
    // "12.jpg.5000-133.160x120.bmp".
    return place.name + L"." + std::to_wstring(size) + L"-" + std::to_wstring(time) + L"." + std::to_wstring(width) +
           L"x" + std::to_wstring(height) + L".bmp";
}

// Every copy of the cover in its cache folder but `keep`.
void removeCopies(const CoverPlace& place, const std::wstring& keep) {
    const std::wstring folder = cacheFolderOf(place.folder);
    WIN32_FIND_DATAW entry{};
    // For 12.jpg the pattern is "12.jpg.*.bmp", which leaves out the copies of 13.jpg but takes in
    // those of 12.jpg in other sizes.
    UniqueFindHandle search(::FindFirstFileW((folder + L"\\" + place.name + L".*.bmp").c_str(), &entry));
    if (!search) return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && keep != entry.cFileName) {
            removeFile(folder + L"\\" + entry.cFileName);
        }
    } while (::FindNextFileW(search.get(), &entry));
}

// The thumbnail as the bytes of a 24-bit BMP file; empty when its pixels cannot be read.
std::string bmpFileOf(HBITMAP thumbnail) {
    DIBSECTION dib{};
    // GetObject fills the whole DIBSECTION only for a DIB section; a plain bitmap gives the
    // shorter BITMAP and no pixels to read. The copying below steps four bytes a pixel, hence the
    // 32 bits.
    if (::GetObjectW(thumbnail, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32) {
        return {};
    }
    const int width = dib.dsBm.bmWidth, height = dib.dsBm.bmHeight;
    const std::optional<BmpLayout> layout = bmp24Layout(width, height);
    if (!layout) return {};
    std::string file(layout->fileSize, '\0');
    const auto headers = bmp24Headers(width, height, *layout);
    std::memcpy(file.data(), headers.data(), headers.size());
    // The thumbnail is top-down; the file stores its bottom row first.
    const bool topDown = dib.dsBmih.biHeight < 0;
    for (int row = 0; row < height; ++row) {
        // In a top-down picture of height 3, rows 0, 1 and 2 take source rows 2, 1 and 0.
        const int source = topDown ? height - 1 - row : row;
        const auto* in = static_cast<const unsigned char*>(dib.dsBm.bmBits) + static_cast<size_t>(source) * dib.dsBm.bmWidthBytes;
        char* out = file.data() + kBmpHeadersSize + static_cast<size_t>(row) * layout->rowLength;
        // Drops each pixel's fourth byte: pixel 2 goes from bytes 8 to 10 into bytes 6 to 8.
        // Padding at the end of a row stays zero from the fill above.
        for (int x = 0; x < width; ++x) std::memcpy(out + x * 3, in + x * 4, 3);
    }
    return file;
}

}  // namespace

UniqueBitmap coverThumbnail(const std::wstring& coverPath, int width, int height) {
    const CoverPlace place = placeOf(coverPath);
    const std::optional<std::wstring> name = copyName(coverPath, place, width, height);
    if (!name) return {};
    const std::wstring folder = cacheFolderOf(place.folder), copy = folder + L"\\" + *name;
    const FileContents kept = readFileContents(copy);
    if (kept.status == FileReadStatus::read) {
        // A copy that does not decode is passed over and made again from the cover.
        if (UniqueBitmap thumbnail = decodeImage(kept.bytes.data(), kept.bytes.size(), width, height)) return thumbnail;
    }

    const std::string cover = readWholeFile(extendedLengthPath(coverPath));
    UniqueBitmap thumbnail = decodeImage(cover.data(), cover.size(), width, height);
    if (!thumbnail) return thumbnail;
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        traceLastError(L"creating the thumbnail cache " + folder);
        return thumbnail;
    }
    const std::string file = bmpFileOf(thumbnail.get());
    // The other copies go only once the new one is in place, so a failed write leaves them.
    if (!file.empty() && replaceFile(copy, file) == 0) removeCopies(place, *name);
    return thumbnail;
}

// No file found has an empty name, so the empty `keep` spares none of the copies.
void removeCoverThumbnails(const std::wstring& coverPath) { removeCopies(placeOf(coverPath), L""); }

void cleanUpThumbnailLeftovers(const std::wstring& coverFolder) {
    // A leftover copy is removed and not completed as a cover may be, since it can be made again
    // from the cover.
    sweepLeftoverTempFiles(
        cacheFolderOf(coverFolder), [](const std::wstring& name) { return name.size() > 4 && name.substr(name.size() - 4) == L".bmp"; },
        [](const std::wstring& tempPath, const std::wstring&) {
            if (removeFile(tempPath)) traceNote(L"removed what an earlier run left: " + tempPath);
        });
}
