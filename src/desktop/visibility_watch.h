#pragma once
// Follows whether the wallpaper can be seen, on each of its screens and at all, and says
// when that changes. It listens
// rather than polls: window events of every program (foreground, show and hide,
// minimise, move and size, cloak), the session's lock and switch, and the display's
// power state; a check once a second covers what sends no event (the shell's full-screen
// state) and systems that leave some events out. The same notifications also tell
// whether the session is shown over a remote connection and whether battery saver is
// on, two more reasons to hold the wallpaper still; those are reported on their own.

#include "core/wallpaper_placement.h"
#include "core/wallpaper_visibility.h"
#include "ui/window.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <functional>
#include <vector>

class VisibilityWatch : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZephyrDeskVisibilityWatch";
    // Battery saver (Windows 10 on): data 1 while on. Energy saver, which takes its place
    // from Windows 11 24H2 on: data 0 off, 1 standard, 2 high savings. The headers at
    // hand lack both.
    static constexpr GUID kPowerSavingStatus{
        0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};
    static constexpr GUID kEnergySaverStatus{
        0x550e8400, 0xe29b, 0x41d4, {0xa7, 0x16, 0x44, 0x66, 0x55, 0x44, 0x00, 0x00}};

    VisibilityWatch();
    ~VisibilityWatch() override;

    // Called on this thread when the answer changes; set before start().
    std::function<void(bool canBeSeen)> onChange;
    // Which of the wallpaper's screens can be seen, a flag per screen in the order of
    // setScreens; called when a flag or the number of screens changes.
    std::function<void(const std::vector<bool>& seen)> onScreensSeenChange;
    // The session went remote or came back to the console; battery saver (energy saver
    // from Windows 11 24H2 on) came on or went off. Called on changes only, the first
    // time from start() when the session is remote or the saver on already.
    std::function<void(bool remote)> onRemoteSessionChange;
    std::function<void(bool on)> onBatterySaverChange;

    // Creates the hidden window that receives the notifications and makes the first
    // check (reported only when it differs from "can be seen"). False when the window
    // cannot be made.
    bool start();

    // The monitors the wallpaper plays on (screen coordinates, the primary first), checked
    // at once when started. Until they are set, the primary monitor as it is at each check.
    void setScreens(const std::vector<DisplayRect>& screens);

    bool canBeSeen() const { return canBeSeen_; }
    const std::vector<bool>& screensSeen() const { return seen_; }
    bool remoteSession() const { return remote_; }
    bool batterySaverOn() const { return powerSaving_ || energySaver_; }

    // Checks now and reports a change; the hooks call this through the window.
    void check();

private:
    void onSessionChange(WPARAM event);
    void onPowerBroadcast(WPARAM event, LPARAM setting);
    void setRemote(bool remote);
    void setBatterySaver(bool powerSaving, bool energySaver);

    using UniqueWinEventHook = UniqueHandle<HWINEVENTHOOK, ::UnhookWinEvent>;
    using UniquePowerNotify = UniqueHandle<HPOWERNOTIFY, ::UnregisterPowerSettingNotification>;
    std::vector<UniqueWinEventHook> hooks_;
    std::vector<UniquePowerNotify> powerNotifications_;
    bool sessionRegistered_ = false;
    bool locked_ = false;
    bool switchedAway_ = false;
    bool displayOff_ = false;
    bool canBeSeen_ = true;
    std::vector<DisplayRect> screens_;  // empty: the primary monitor
    std::vector<bool> seen_;
    bool remote_ = false;
    bool powerSaving_ = false;  // battery saver, Windows 10 and 11
    bool energySaver_ = false;  // energy saver, Windows 11 24H2 on
};
