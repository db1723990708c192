#include "core/pause_policy.h"

EngineAction PausePolicy::userToggled(bool enginePaused) {
    if (autoPaused_) {
        // The engine stays held while a reason holds; the wish applies once none does.
        userPaused_ = !userPaused_;
        return EngineAction::none;
    }
    userPaused_ = !enginePaused;
    return enginePaused ? EngineAction::play : EngineAction::pause;
}

EngineAction PausePolicy::holdChanged(HoldReason reason, bool holds, bool enginePlaying) {
    const auto bit = static_cast<unsigned>(reason);
    reasons_ = holds ? reasons_ | bit : reasons_ & ~bit;
    if (held()) {
        if (autoPaused_ || userPaused_ || !enginePlaying) return EngineAction::none;
        autoPaused_ = true;
        return EngineAction::pause;
    }
    if (!autoPaused_) return EngineAction::none;
    autoPaused_ = false;
    return userPaused_ ? EngineAction::none : EngineAction::play;
}

EngineAction PausePolicy::enginePlaying(bool resumed) {
    // Whatever else made it play (a video chosen, the next one after an end) ended the
    // user's pause.
    if (!resumed) userPaused_ = false;
    autoPaused_ = held();
    return held() || userPaused_ ? EngineAction::pause : EngineAction::none;
}

void PausePolicy::enginePaused() {
    // A pause we did not make is the user's (or stands for it, as after the shell restarted).
    if (!autoPaused_) userPaused_ = true;
}
