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
    // The engine reports that it plays (a new video, a resume) or that it paused.
    EngineAction enginePlaying();
    void enginePaused();

    bool userPaused() const { return userPaused_; }
    // The engine is held paused because nobody can see the wallpaper.
    bool autoPaused() const { return autoPaused_; }

private:
    bool userPaused_ = false;
    bool autoPaused_ = false;
    bool hidden_ = false;
};
