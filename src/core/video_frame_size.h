#pragma once
// The frame size a video file declares before anything of it is decoded, and whether a
// frame that size fits the process that would play it.
//
// MP4 files (ISO base media, also .m4v and .mov) declare each track's coded frame in the
// sample description of its 'moov' box; the decoder allocates its buffers for that size.
// The parse is bounded whatever the bytes say: at most kMaxTopLevelBoxes boxes before
// 'moov', a 'moov' of at most kMaxMoovBytes read whole, boxes nested kMaxBoxDepth deep,
// every length checked against what is left. Anything else gives no size (the player
// then decides as before).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

struct VideoFrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const VideoFrameSize&) const = default;
};

// Reads up to `count` bytes at `offset` into `into`; returns how many it read (fewer at
// the end of the file or on an error).
using FileBytesReader = std::function<std::size_t(std::uint64_t offset, std::uint8_t* into, std::size_t count)>;

inline constexpr int kMaxTopLevelBoxes = 64;
inline constexpr std::uint64_t kMaxMoovBytes = 32ull * 1024 * 1024;
inline constexpr int kMaxBoxDepth = 8;

// The largest coded frame of the file's video tracks; nothing when the file is no MP4,
// has no video track or its header cannot be read within the bounds above.
std::optional<VideoFrameSize> declaredMp4FrameSize(const FileBytesReader& read);

// The most pixels a frame may have for a 32-bit process to play it: DCI 4K (4096 x 2160,
// which takes in UHD's 3840 x 2160 and either in portrait). Under Wine a 4K file already
// takes most of the 4 GB address space and 8K ends the process (docs/wine.md); the next
// common size, 5K (5120 x 2880), has two thirds more pixels than DCI 4K.
inline constexpr std::int64_t kMostFramePixelsFor32Bit = 4096ll * 2160;

// Whether a process with pointers of `pointerBytes` bytes can play frames of `size`.
bool frameFitsProcess(const VideoFrameSize& size, std::size_t pointerBytes);
