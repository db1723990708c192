/*
 * Opens the file with full sharing and lends the header parser a function that reads any range by
 * offset.
 */
#include "engine/sessions/video_file_header.h"

#include "util/unique_handle.h"

#include <windows.h>

#include <algorithm>

std::optional<VideoFrameSize> declaredFrameSize(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;  // the player says why it cannot open it
    return declaredMp4FrameSize([&](std::uint64_t offset, std::uint8_t* into, std::size_t count) -> std::size_t {
        OVERLAPPED at{};
        std::size_t total = 0;
        // Reads at most 1 MiB at a time until count is met; at the end of the file or on an error
        // the parser gets the shorter total.
        while (total < count) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 20));
            DWORD read = 0;
            const std::uint64_t from = offset + total;
            // The 64-bit offset is split in two: 4294967296 becomes Offset 0 and OffsetHigh 1.
            at.Offset = static_cast<DWORD>(from);
            at.OffsetHigh = static_cast<DWORD>(from >> 32);
            if (!::ReadFile(file.get(), into + total, chunk, &read, &at) || read == 0) break;
            total += read;
        }
        return total;
    });
}
