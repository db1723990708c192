#pragma once
// Two reasons to hold the wallpaper still: the user paused it, or nobody can see it. The
// engine plays only while neither holds; the play button shows the user's wish alone, so
// a pause of ours never looks like the user's and ends by itself once the desktop shows.

enum class EngineAction { none, play, pause };

class PausePolicy {
public:
    // The user pressed play/pause (panel or hotkey). `enginePaused`: the engine is
    // paused or pausing.
    EngineAction userToggled(bool enginePaused);
    // Whether the wallpaper can be seen changed. `enginePlaying`: the engine plays or
    // is starting to.
    EngineAction visibilityChanged(bool canBeSeen, bool enginePlaying);
    // The engine reports that it plays or that it paused. `resumed`: it plays the video
    // it had before (opened again after it was let go, or in a new shell), where the
    // user's pause still holds; otherwise a video was chosen, which ends the user's pause.
    EngineAction enginePlaying(bool resumed = false);
    void enginePaused();
    // The video was let go while nobody could see it: the engine holds nothing, and the
    // user's play/pause only changes the wish until it is opened again.
    void engineReleased() { autoPaused_ = true; }

    bool userPaused() const { return userPaused_; }
    // The engine is held paused because nobody can see the wallpaper.
    bool autoPaused() const { return autoPaused_; }
    bool hidden() const { return hidden_; }

private:
    bool userPaused_ = false;
    bool autoPaused_ = false;
    bool hidden_ = false;
};
