/*
 * Loads a picture file into memory and decodes encoded picture bytes into a bitmap handle that is
 * passed on as an integer.
 */
#include "playback/aplayer_logo.h"

#include "playback/media_com_apartment.h"
#include "ui/unique_handle.h"
#include "util/ansi_text.h"
#include "util/image_decode.h"

INT_PTR logoFromImageBytes(const std::uint8_t* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    // The imaging component is a COM object; the caller's thread may not have joined an
    // apartment yet.
    ComApartment apartment;
    UniqueBitmap bitmap = decodeImage(std::vector<std::uint8_t>(bytes, bytes + count));
    // Ownership leaves with the value, so the caller has to delete the bitmap.
    return reinterpret_cast<INT_PTR>(bitmap.release());
}

std::vector<std::uint8_t> readImageFile(const std::string& ansiPath, std::size_t limit) {
    UniqueFile file(::CreateFileW(widenAnsi(ansiPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // Checked before the buffer is allocated; a file of exactly `limit` bytes still passes.
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > limit) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and returns no bytes, as a failure does; a short read discards
    // everything.
    if (!bytes.empty() &&
        (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        return {};
    }
    return bytes;
}
