/*
 * Checks how the frame size is read from an MP4's headers, and whether a frame of that size fits a
 * process of a given pointer width. Small helpers assemble files in memory, box inside box, and
 * sizeOf hands them to the parser through a read callback. One test covers sound layouts, one
 * damaged headers that must give no size, and one the size limit.
 */
#include "core/video_frame_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Bytes = std::string;

// Most significant byte first, as MP4 stores its numbers: 512 becomes 00 00 02 00. Each cast keeps
// only the low eight bits.
Bytes be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

Bytes be16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

// The size field counts its own 8-byte header, so an empty body gives 8. `type` must be four
// characters long or everything after it shifts.
Bytes box(const char* type, const Bytes& body) { return be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body; }

// A track as an MP4 writer lays it out, with one sample description of `width` x `height`.
Bytes track(const char* handler, int width, int height) {
    const Bytes hdlr = box("hdlr", Bytes(8, '\0') + handler + Bytes(12, '\0') + "name" + '\0');
    // Width and height sit 24 bytes into the body: 6 reserved, 2 for the index, 16 more. They are
    // 16-bit fields, so 65535 is the largest side this helper can write.
    const Bytes entry = box("avc1", Bytes(6, '\0') + be16(1) + Bytes(16, '\0') + be16(static_cast<std::uint16_t>(width)) +
                                        be16(static_cast<std::uint16_t>(height)) + Bytes(50, '\0'));
    const Bytes stsd = box("stsd", Bytes(4, '\0') + be32(1) + entry);
    const Bytes stbl = box("stbl", stsd + box("stts", Bytes(8, '\0')));
    const Bytes minf = box("minf", box("vmhd", Bytes(12, '\0')) + stbl);
    return box("trak", box("tkhd", Bytes(84, '\0')) + box("mdia", box("mdhd", Bytes(24, '\0')) + hdlr + minf));
}

Bytes movie(const Bytes& tracks) { return box("moov", box("mvhd", Bytes(100, '\0')) + tracks); }

const Bytes kFileType = box("ftyp", "isom" + be32(512) + "isomavc1");
const Bytes kMediaData = box("mdat", Bytes(300, 'x'));

std::optional<VideoFrameSize> sizeOf(const Bytes& file) {
    // The reader's contract: it returns how many bytes it copied, fewer near the end and 0 at or
    // past it. That early return also keeps the subtraction below from wrapping.
    return declaredMp4FrameSize([&](std::uint64_t offset, std::uint8_t* into, std::size_t count) -> std::size_t {
        if (offset >= file.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(count, file.size() - offset);
        std::memcpy(into, file.data() + offset, n);
        return n;
    });
}

TEST(VideoFrameSize, TheVideoTracksFrameIsReadWhereverTheIndexLies) {
    const struct {
        const char* name;
        Bytes file;
        std::optional<VideoFrameSize> size;
    } cases[] = {
        {"8K, index first", kFileType + movie(track("vide", 7680, 4320)) + kMediaData, VideoFrameSize{7680, 4320}},
        {"4K, index at the end", kFileType + kMediaData + movie(track("vide", 3840, 2160)), VideoFrameSize{3840, 2160}},
        {"a sound track before the video track", kFileType + movie(track("soun", 0, 0) + track("vide", 1920, 1080)),
         VideoFrameSize{1920, 1080}},
        {"two video tracks: the larger", kFileType + movie(track("vide", 640, 360) + track("vide", 4096, 2160)),
         VideoFrameSize{4096, 2160}},
        {"a 64-bit media data box before the index",
         kFileType + be32(1) + "mdat" + Bytes(4, '\0') + be32(16 + 10) + Bytes(10, 'x') +
             movie(track("vide", 7680, 4320)),
         VideoFrameSize{7680, 4320}},
        {"sound only", kFileType + movie(track("soun", 0, 0)), std::nullopt},
        {"no index", kFileType + kMediaData, std::nullopt},
        {"not an MP4", "This is not a video file, only text under a video name.\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeOf(c.file), c.size) << c.name;
}

// Whatever the bytes claim, the parse stays within them and within its bounds.
TEST(VideoFrameSize, DamagedOrHostileHeadersGiveNoSizeAndNoHarm) {
    const Bytes good = kFileType + movie(track("vide", 7680, 4320));
    // Cuts the 16-byte stts box and the last 14 bytes of the avc1 entry. Width and height are
    // still there, but the enclosing boxes now claim more than the file holds.
    Bytes truncated = good.substr(0, good.size() - 30);
    Bytes moovTooLong = good;
    moovTooLong.replace(kFileType.size(), 4, be32(0x7FFFFFF0));  // more than the file holds
    Bytes hugeMoov = kFileType + be32(1) + "moov" + be32(0) + be32(0x40000000);  // 1 GB claimed
    Bytes boxTooShort = kFileType + be32(4) + "free" + good;                    // smaller than a header
    // A size of 0 means that the box runs to the end of the file. The index inside is intact, yet
    // no size is expected from this form.
    Bytes toTheEnd = kFileType + be32(0) + "moov" + good.substr(kFileType.size() + 8);
    // The 64-bit size is 2^64 - 16. Added to the box's offset of 24 it wraps round to 8, back
    // inside the first box, so an unchecked sum could send the parser in circles.
    Bytes wrapAround = kFileType + be32(1) + "free" + be32(0xFFFFFFFF) + be32(0xFFFFFFF0) + good;
    Bytes manyBoxes;
    // One box more than the limit, so the valid index that follows must not be reached.
    for (int i = 0; i < kMaxTopLevelBoxes + 1; ++i) manyBoxes += box("free", "");
    manyBoxes += movie(track("vide", 7680, 4320));
    // A track whose sample description claims more entries and bytes than it has.
    Bytes lyingEntries = kFileType + movie(box("trak", box("mdia", box("hdlr", Bytes(8, '\0') + "vide" + Bytes(12, '\0')) +
                                                                         box("minf", box("stbl", box("stsd", Bytes(4, '\0') + be32(0xFFFFFFFF) + be32(0xFFFF) + "avc1"))))));
    // Boxes nested far deeper than any MP4's.
    Bytes deep = box("vide", "");
    // Each pass wraps the last result once more. All the sizes are correct, so only a limit on
    // depth or on the path followed can matter here.
    for (int i = 0; i < 200; ++i) deep = box("mdia", deep);
    Bytes nested = kFileType + movie(box("trak", deep));
    const struct {
        const char* name;
        const Bytes& file;
    } cases[] = {
        {"cut short", truncated},       {"index longer than the file", moovTooLong}, {"index of 1 GB", hugeMoov},
        {"box smaller than its header", boxTooShort}, {"index to the end of the file", toTheEnd},
        {"offsets that wrap around", wrapAround},     {"too many boxes before the index", manyBoxes},
        {"entries that are not there", lyingEntries}, {"nested without end", nested},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeOf(c.file), std::nullopt) << c.name;
}

// The limit lies between 4096 x 2160 (8,847,360 pixels), which fits with 4-byte pointers, and 4096
// x 2176 (8,912,896), which does not. Turning the frame upright changes nothing, and 65535 x 65535
// would overflow a signed 32-bit product. With 8-byte pointers every size listed fits.
TEST(VideoFrameSize, AFrameAbove4KDoesNotFitA32BitProcess) {
    const struct {
        VideoFrameSize size;
        bool fits32;
    } cases[] = {
        {{1920, 1080}, true},  {{3840, 2160}, true},  {{4096, 2160}, true}, {{2160, 4096}, true},
        {{4096, 2176}, false}, {{5120, 2880}, false}, {{7680, 4320}, false}, {{65535, 65535}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frameFitsProcess(c.size, 4), c.fits32) << c.size.width << "x" << c.size.height;
        EXPECT_TRUE(frameFitsProcess(c.size, 8)) << c.size.width << "x" << c.size.height;
    }
}

}  // namespace
