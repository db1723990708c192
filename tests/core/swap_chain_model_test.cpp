/*
 * Pins which presentation model each Windows version gets, for an ordinary swap chain and for one
 * used in composition. Both functions take the version as major and minor and are checked against
 * one table.
 */
#include "core/swap_chain_model.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    unsigned major, minor;
    DrawingPath swapChain;
    DrawingPath composition;
};

// The two answers differ only below 6.2: there the ordinary chain falls back to BltDiscard, while
// composition stays with FlipSequential. Minor counts only within its major, since 10.0 ranks
// above 6.3.
TEST(SwapChainModel, FlipModelWhereTheVersionHasItElseTheBltModel) {
    const VersionCase cases[] = {
        {6, 1, DrawingPath::BltDiscard, DrawingPath::FlipSequential},       // Windows 7
        {6, 0, DrawingPath::BltDiscard, DrawingPath::FlipSequential},       // Vista
        {5, 1, DrawingPath::BltDiscard, DrawingPath::FlipSequential},       // XP
        {6, 2, DrawingPath::FlipSequential, DrawingPath::FlipSequential},   // Windows 8
        {6, 3, DrawingPath::FlipSequential, DrawingPath::FlipSequential},   // Windows 8.1
        {10, 0, DrawingPath::FlipDiscard, DrawingPath::FlipDiscard},        // Windows 10 and 11
        {11, 0, DrawingPath::FlipDiscard, DrawingPath::FlipDiscard},        // a later one
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(swapChainPathFor(c.major, c.minor), c.swapChain);
        EXPECT_EQ(compositionSwapEffectFor(c.major, c.minor), c.composition);
    }
}

}  // namespace
