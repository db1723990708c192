#pragma once
// Why the wallpaper is held still: the user paused it, or the system asks us to (nobody
// can see it, the session is shown over a remote connection, battery saver is on). The
// engine plays only while none of these holds; the play button shows the user's wish
// alone, so a pause of ours never looks like the user's and ends by itself once its
// reasons are gone.

enum class EngineAction { none, play, pause };

// The system's reasons to hold the wallpaper; any number of them can hold at once.
enum class HoldReason : unsigned {
    hidden = 1,         // covered, locked or dark: nobody can see it
    remoteSession = 2,  // every frame would travel over the wire
    batterySaver = 4,   // the user asked Windows to save energy
};

class PausePolicy {
public:
    // The user pressed play/pause (panel or hotkey). `enginePaused`: the engine is
    // paused or pausing.
    EngineAction userToggled(bool enginePaused);
    // One of the system's reasons began or ended to hold. `enginePlaying`: the engine
    // plays or is starting to.
    EngineAction holdChanged(HoldReason reason, bool holds, bool enginePlaying);
    EngineAction visibilityChanged(bool canBeSeen, bool enginePlaying) {
        return holdChanged(HoldReason::hidden, !canBeSeen, enginePlaying);
    }
    // The engine reports that it plays or that it paused. `resumed`: it plays the video
    // it had before (opened again after it was let go, or in a new shell), where the
    // user's pause still holds; otherwise a video was chosen, which ends the user's pause.
    EngineAction enginePlaying(bool resumed = false);
    void enginePaused();
    // The video was let go while nobody could see it: the engine holds nothing, and the
    // user's play/pause only changes the wish until it is opened again.
    void engineReleased() { autoPaused_ = true; }

    bool userPaused() const { return userPaused_; }
    // The engine is held paused for one of the system's reasons.
    bool autoPaused() const { return autoPaused_; }
    // Some reason of the system holds the wallpaper.
    bool held() const { return reasons_ != 0; }
    bool holds(HoldReason reason) const { return (reasons_ & static_cast<unsigned>(reason)) != 0; }
    // Nobody can see the wallpaper: only then is the video let go after a while (held
    // for another reason, its still picture is what the desktop shows).
    bool hidden() const { return holds(HoldReason::hidden); }

private:
    bool userPaused_ = false;
    bool autoPaused_ = false;
    unsigned reasons_ = 0;
};
