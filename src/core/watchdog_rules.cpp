#include "core/watchdog_rules.h"

#include <algorithm>

bool RestartBudget::allows(std::uint64_t nowMs) const {
    // Starts older than the window no longer count.
    const auto recent = std::count_if(starts_.begin(), starts_.end(),
                                      [&](std::uint64_t start) { return nowMs - start < windowMs_; });
    return static_cast<unsigned>(recent) < limit_;
}

void RestartBudget::spend(std::uint64_t nowMs) {
    std::erase_if(starts_, [&](std::uint64_t start) { return nowMs - start >= windowMs_; });
    starts_.push_back(nowMs);
}

AfterProgramEnd afterProgramEnd(const ProgramEnd& end, bool budgetAllows) {
    if (end.exitBegun) {
        // Its exit finished with the wallpaper shown again, or broke off on the way (a
        // crash or a hang in the shut-down): then the last frame may still show.
        return AfterProgramEnd{!end.exitCodeZero, NextStep::stop};
    }
    return AfterProgramEnd{true, budgetAllows ? NextStep::restart : NextStep::giveUp};
}
