#include "core/drawing_path_walk.h"

#include <gtest/gtest.h>

namespace {

using P = DrawingPath;
using V = ScreenVerdict;
using S = WalkStep;

const std::vector<DrawingPath> kShellOf24H2{P::Composition, P::FlipDiscard, P::BltDiscard, P::WindowDcCopy,
                                            P::TopLevelDcCopy};

// What happens to the current path, in turn: a verdict of the screen, or "cannot be made".
struct Event {
    std::optional<ScreenVerdict> verdict;  // none: its output cannot be made
    bool partlyShown;
    WalkStep step;
    DrawingPath pathAfter;
    bool checkingAfter;
};

Event judged(V verdict, S step, P after, bool checking) { return {verdict, false, step, after, checking}; }
// Not shown, though some points showed the frame.
Event partly(S step, P after, bool checking) { return {V::NotShown, true, step, after, checking}; }
Event unmade(S step, P after, bool checking) { return {std::nullopt, false, step, after, checking}; }

TEST(DrawingPathWalk, WalksTheChainUntilTheScreenShowsAPath) {
    struct Case {
        const char* name;
        std::vector<DrawingPath> paths;
        bool otherLayering;
        std::vector<Event> events;
    } cases[] = {
        {"the first choice shows", kShellOf24H2, false, {judged(V::Shown, S::Kept, P::Composition, false)}},
        {"a copy that does not show after Direct3D drew is tried again in a window made anew, after the other copies",
         {P::FlipDiscard, P::WindowDcCopy, P::TopLevelDcCopy},
         false,
         {judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true), judged(V::NotShown, S::MovedOn, P::TopLevelDcCopy, true),
          judged(V::NotShown, S::FreshWindow, P::WindowDcCopy, true), judged(V::Shown, S::Kept, P::WindowDcCopy, false)}},
        {"no fresh window for a copy that showed in part, and it is kept when nothing shows wholly",
         {P::FlipDiscard, P::WindowDcCopy, P::TopLevelDcCopy},
         false,
         {judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true), partly(S::MovedOn, P::TopLevelDcCopy, true),
          partly(S::FellBack, P::WindowDcCopy, false)}},
        {"no fresh window where no Direct3D path drew",
         {P::Composition, P::WindowDcCopy},
         false,
         {unmade(S::MovedOn, P::WindowDcCopy, true), judged(V::NotShown, S::FellBack, P::WindowDcCopy, false)}},
        {"as under Wine in the 24H2 desktop: Direct3D fails, the copies follow",
         kShellOf24H2,
         false,
         {unmade(S::MovedOn, P::FlipDiscard, true), judged(V::NotShown, S::MovedOn, P::BltDiscard, true),
          judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true),
          judged(V::NotShown, S::MovedOn, P::TopLevelDcCopy, true),
          judged(V::Shown, S::Kept, P::TopLevelDcCopy, false)}},
        {"unclear is tried again, then told",
         kShellOf24H2,
         false,
         {judged(V::Unclear, S::TryAgainLater, P::Composition, true),
          judged(V::NotShown, S::MovedOn, P::FlipDiscard, true), judged(V::Unclear, S::TryAgainLater, P::FlipDiscard, true),
          judged(V::Shown, S::Kept, P::FlipDiscard, false)}},
        {"never clear: the first choice stays",
         {P::FlipDiscard, P::BltDiscard, P::WindowDcCopy},
         false,
         {judged(V::NotShown, S::MovedOn, P::BltDiscard, true), judged(V::Unclear, S::TryAgainLater, P::BltDiscard, true),
          judged(V::Unclear, S::TryAgainLater, P::BltDiscard, true),
          judged(V::Unclear, S::TryAgainLater, P::BltDiscard, true),
          judged(V::Unclear, S::TryAgainLater, P::BltDiscard, true), judged(V::Unclear, S::FellBack, P::FlipDiscard, false)}},
        {"none shows: the first choice stays",
         {P::BltDiscard, P::WindowDcCopy},
         false,
         {judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true), judged(V::NotShown, S::FreshWindow, P::WindowDcCopy, true),
          judged(V::NotShown, S::FellBack, P::BltDiscard, false)}},
        {"the fallback skips a first choice that cannot be made",
         {P::Composition, P::FlipDiscard, P::WindowDcCopy},
         false,
         {unmade(S::MovedOn, P::FlipDiscard, true), judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true),
          judged(V::NotShown, S::FreshWindow, P::WindowDcCopy, true), judged(V::NotShown, S::FellBack, P::FlipDiscard, false)}},
        {"none shows on the 24H2 desktop: a fresh window, the other layering, and then the first choice",
         {P::Composition, P::FlipDiscard, P::WindowDcCopy},
         true,
         {unmade(S::MovedOn, P::FlipDiscard, true), judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true),
          judged(V::NotShown, S::FreshWindow, P::WindowDcCopy, true),
          judged(V::NotShown, S::OtherLayering, P::Composition, true), judged(V::NotShown, S::MovedOn, P::FlipDiscard, true),
          judged(V::NotShown, S::MovedOn, P::WindowDcCopy, true), judged(V::NotShown, S::FreshWindow, P::WindowDcCopy, true),
          judged(V::NotShown, S::FellBack, P::Composition, false)}},
        {"the other layering lets a path show",
         {P::Composition, P::FlipDiscard},
         true,
         {judged(V::NotShown, S::MovedOn, P::FlipDiscard, true), judged(V::NotShown, S::OtherLayering, P::Composition, true),
          judged(V::Shown, S::Kept, P::Composition, false)}},
    };
    for (const Case& c : cases) {
        DrawingPathWalk walk;
        walk.restart(c.paths, c.otherLayering);
        EXPECT_EQ(walk.path(), c.paths.front()) << c.name;
        EXPECT_TRUE(walk.checking()) << c.name;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            const WalkStep step = e.verdict ? walk.judged(*e.verdict, e.partlyShown) : walk.cannotBeMade();
            EXPECT_EQ(step, e.step) << c.name << ", event " << i;
            EXPECT_EQ(walk.path(), e.pathAfter) << c.name << ", event " << i;
            EXPECT_EQ(walk.checking(), e.checkingAfter) << c.name << ", event " << i;
        }
    }
}

TEST(DrawingPathWalk, APassedPathIsKeptUntilAttachedAnewAndCheckedAgainWhenAsked) {
    DrawingPathWalk walk;
    walk.restart({P::FlipDiscard, P::BltDiscard, P::WindowDcCopy}, false);
    ASSERT_EQ(walk.judged(V::NotShown), S::MovedOn);
    ASSERT_EQ(walk.judged(V::Shown), S::Kept);
    // Kept: later verdicts (none are asked for) change nothing.
    EXPECT_EQ(walk.judged(V::NotShown), S::Kept);
    EXPECT_EQ(walk.path(), P::BltDiscard);

    // A display change: checked again; no longer shown, the paths after it follow.
    walk.checkAgain();
    EXPECT_TRUE(walk.checking());
    EXPECT_EQ(walk.path(), P::BltDiscard);
    EXPECT_EQ(walk.judged(V::NotShown), S::MovedOn);
    EXPECT_EQ(walk.path(), P::WindowDcCopy);
    EXPECT_EQ(walk.judged(V::Shown), S::Kept);

    // Attached anew: from the first choice again.
    walk.restart({P::FlipDiscard, P::BltDiscard, P::WindowDcCopy}, false);
    EXPECT_EQ(walk.path(), P::FlipDiscard);
    EXPECT_TRUE(walk.checking());
}

}  // namespace
