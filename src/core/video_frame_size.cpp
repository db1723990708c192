#include "core/video_frame_size.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

std::uint32_t read32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint64_t read64(const std::uint8_t* at) { return (std::uint64_t{read32(at)} << 32) | read32(at + 4); }

std::uint16_t read16(const std::uint8_t* at) { return static_cast<std::uint16_t>((at[0] << 8) | at[1]); }

// A box within a span of bytes: its type and its body.
struct Box {
    std::string_view type;
    const std::uint8_t* body = nullptr;
    std::size_t bodySize = 0;
};

// The boxes one after another in [data, data + size); stops at the first that does not
// fit what is left.
template <typename Visit>
void forEachBox(const std::uint8_t* data, std::size_t size, Visit&& visit) {
    std::size_t at = 0;
    while (size - at >= 8) {
        std::uint64_t boxSize = read32(data + at);
        std::size_t header = 8;
        if (boxSize == 1) {
            if (size - at < 16) return;
            boxSize = read64(data + at + 8);
            header = 16;
        } else if (boxSize == 0) {
            boxSize = size - at;  // to the end
        }
        if (boxSize < header || boxSize > size - at) return;
        const Box box{std::string_view(reinterpret_cast<const char*>(data + at + 4), 4), data + at + header,
                      static_cast<std::size_t>(boxSize) - header};
        if (!visit(box)) return;
        at += static_cast<std::size_t>(boxSize);
    }
}

// The first box of `type` in the span.
std::optional<Box> findBox(const std::uint8_t* data, std::size_t size, std::string_view type) {
    std::optional<Box> found;
    forEachBox(data, size, [&](const Box& box) {
        if (box.type == type) found = box;
        return !found;
    });
    return found;
}

// Follows a path of box types down from a span.
std::optional<Box> findPath(const Box& from, std::initializer_list<std::string_view> path) {
    Box current = from;
    int depth = 0;
    for (std::string_view type : path) {
        if (++depth > kMaxBoxDepth) return std::nullopt;
        const std::optional<Box> next = findBox(current.body, current.bodySize, type);
        if (!next) return std::nullopt;
        current = *next;
    }
    return current;
}

bool isVideoTrack(const Box& trak) {
    // 'hdlr': version and flags (4), pre-defined (4), handler type (4).
    const std::optional<Box> handler = findPath(trak, {"mdia", "hdlr"});
    return handler && handler->bodySize >= 12 && std::memcmp(handler->body + 8, "vide", 4) == 0;
}

// The largest frame the track's sample descriptions declare.
std::optional<VideoFrameSize> trackFrameSize(const Box& trak) {
    const std::optional<Box> descriptions = findPath(trak, {"mdia", "minf", "stbl", "stsd"});
    // Version and flags (4), entry count (4), then the entries, each a box.
    if (!descriptions || descriptions->bodySize < 8) return std::nullopt;
    std::optional<VideoFrameSize> largest;
    forEachBox(descriptions->body + 8, descriptions->bodySize - 8, [&](const Box& entry) {
        // A visual sample entry: reserved (6), data reference index (2), pre-defined and
        // reserved (16), then width and height (2 each).
        if (entry.bodySize < 28) return true;
        const VideoFrameSize size{read16(entry.body + 24), read16(entry.body + 26)};
        if (size.width > 0 && size.height > 0 &&
            (!largest || std::int64_t{size.width} * size.height > std::int64_t{largest->width} * largest->height)) {
            largest = size;
        }
        return true;
    });
    return largest;
}

// The 'moov' box's whole bytes, found among the top-level boxes.
std::optional<std::vector<std::uint8_t>> readMoov(const FileBytesReader& read) {
    std::uint64_t at = 0;
    for (int box = 0; box < kMaxTopLevelBoxes; ++box) {
        std::uint8_t header[16];
        const std::size_t got = read(at, header, sizeof(header));
        if (got < 8) return std::nullopt;
        std::uint64_t boxSize = read32(header);
        std::uint64_t headerSize = 8;
        if (boxSize == 1) {
            if (got < 16) return std::nullopt;
            boxSize = read64(header + 8);
            headerSize = 16;
        }
        // A box to the end of the file (size 0) can only be the last: not 'moov' of any
        // size we would read.
        if (boxSize < headerSize) return std::nullopt;
        if (std::memcmp(header + 4, "moov", 4) == 0) {
            const std::uint64_t bodySize = boxSize - headerSize;
            if (bodySize > kMaxMoovBytes) return std::nullopt;
            std::vector<std::uint8_t> body(static_cast<std::size_t>(bodySize));
            if (read(at + headerSize, body.data(), body.size()) != body.size()) return std::nullopt;
            return body;
        }
        if (boxSize > UINT64_MAX - at) return std::nullopt;
        at += boxSize;
    }
    return std::nullopt;
}

}  // namespace

std::optional<VideoFrameSize> declaredMp4FrameSize(const FileBytesReader& read) {
    const std::optional<std::vector<std::uint8_t>> moov = readMoov(read);
    if (!moov) return std::nullopt;
    std::optional<VideoFrameSize> largest;
    forEachBox(moov->data(), moov->size(), [&](const Box& box) {
        if (box.type != "trak" || !isVideoTrack(box)) return true;
        const std::optional<VideoFrameSize> size = trackFrameSize(box);
        if (size && (!largest || std::int64_t{size->width} * size->height >
                                     std::int64_t{largest->width} * largest->height)) {
            largest = size;
        }
        return true;
    });
    return largest;
}

bool frameFitsProcess(const VideoFrameSize& size, std::size_t pointerBytes) {
    if (pointerBytes > 4) return true;
    return std::int64_t{size.width} * size.height <= kMostFramePixelsFor32Bit;
}
