#include "core/frame_tally.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameTally, TellsFramesAndTheirRateFromTheFirstFrameToTheLast) {
    struct Case {
        std::vector<std::uint64_t> drawnAtMs;
        const char* note;
    };
    const Case cases[] = {
        {{}, ""},
        {{500}, ""},                // one frame has no rate
        {{500, 500}, ""},           // nor do two at the same moment
        {{1000, 1040, 1080, 1120, 1160}, "video frames drawn: 5 in 0.2 s, 25.0 a second"},
        {{0, 33, 67, 100}, "video frames drawn: 4 in 0.1 s, 30.0 a second"},
    };
    for (const Case& c : cases) {
        FrameTally tally;
        for (std::uint64_t ms : c.drawnAtMs) tally.drew(ms);
        EXPECT_EQ(tally.note(), c.note) << c.drawnAtMs.size() << " frames";
    }
}

TEST(FrameTally, ATraceGivesTheRateOfItsLastNote) {
    FrameTally tally;
    for (std::uint64_t ms = 0; ms <= 10000; ms += 50) tally.drew(ms);
    const std::string trace = "2027-01-03 18:00:00 [12] opening the file failed: 0x80004005\r\n"
                              "2027-01-03 18:00:01 [12] video frames drawn: 3 in 1.0 s, 2.0 a second\r\n"
                              "2027-01-03 18:00:12 [12] " + tally.note() + "\r\n";
    EXPECT_EQ(framesPerSecondInTrace(trace), 20.0);
    EXPECT_EQ(framesPerSecondInTrace("2027-01-03 18:00:00 [12] " + tally.note()), 20.0);  // no line end yet
}

TEST(FrameTally, ATraceWithoutAWholeNoteGivesNoRate) {
    for (const char* trace : {"", "opening the file failed: 0x80004005\r\n", "video frames drawn: 12 in 1.0 s",
                              "video frames drawn: 12 in 1.0 s\r\nnext line, 3 a second", "video frames drawn: 12, x"}) {
        EXPECT_EQ(framesPerSecondInTrace(trace), std::nullopt) << trace;
    }
}

}  // namespace
