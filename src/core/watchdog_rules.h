#pragma once
// What the watchdog does when the program it watches has ended, and how often it may start
// it again. An exit the user asked for is never undone; a program that keeps ending by
// itself (crashing at start, say) is started again a few times and then left alone.

#include <cstdint>
#include <vector>

// The program's windows have not answered for this long: it hangs, and the watchdog ends it.
inline constexpr std::uint64_t kUnansweredLimitMs = 10000;
// Between the end of the program and its start again (the user's wallpaper shows meanwhile).
inline constexpr std::uint64_t kRestartDelayMs = 2000;

// At most `limit` starts within any `windowMs` (3 in 10 minutes).
class RestartBudget {
public:
    explicit RestartBudget(unsigned limit = 3, std::uint64_t windowMs = 10 * 60 * 1000)
        : limit_(limit), windowMs_(windowMs) {}

    // Whether a start at `nowMs` (a tick count) stays within the budget.
    bool allows(std::uint64_t nowMs) const;
    void spend(std::uint64_t nowMs);

    unsigned limit() const { return limit_; }
    std::uint64_t windowMs() const { return windowMs_; }

private:
    unsigned limit_;
    std::uint64_t windowMs_;
    std::vector<std::uint64_t> starts_;  // oldest first
};

// How the program ended, as the watchdog sees it once its process is gone.
struct ProgramEnd {
    bool exitBegun = false;      // it had begun its exit command (menu, hotkey, session end,
                                 // installer), or the session ends

    bool exitCodeZero = false;   // its exit command ends the process with code 0, having
                                 // shown the user's wallpaper again
};

enum class NextStep {
    stop,     // the user's exit: the watchdog ends too
    restart,  // start the program again after kRestartDelayMs
    giveUp,   // it ended by itself too often: leave the user's wallpaper and end
};

struct AfterProgramEnd {
    bool restoreWallpaper = false;  // have the shell paint the user's own wallpaper at once
    NextStep next = NextStep::stop;
};

// `budgetAllows`: RestartBudget::allows at the moment of the end.
AfterProgramEnd afterProgramEnd(const ProgramEnd& end, bool budgetAllows);
