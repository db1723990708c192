#pragma once
// Follows whether the wallpaper can be seen and says when that changes. It listens
// rather than polls: window events of every program (foreground, show and hide,
// minimise, move and size, cloak), the session's lock and switch, and the display's
// power state; a check once a second covers what sends no event (the shell's full-screen
// state) and systems that leave some events out.

#include "core/wallpaper_visibility.h"
#include "ui/window.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <functional>
#include <vector>

class VisibilityWatch : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZephyrDeskVisibilityWatch";

    VisibilityWatch();
    ~VisibilityWatch() override;

    // Called on this thread when the answer changes; set before start().
    std::function<void(bool canBeSeen)> onChange;

    // Creates the hidden window that receives the notifications and makes the first
    // check (reported only when it differs from "can be seen"). False when the window
    // cannot be made.
    bool start();

    bool canBeSeen() const { return canBeSeen_; }

    // Checks now and reports a change; the hooks call this through the window.
    void check();

private:
    void onSessionChange(WPARAM event);
    void onPowerBroadcast(WPARAM event, LPARAM setting);

    using UniqueWinEventHook = UniqueHandle<HWINEVENTHOOK, ::UnhookWinEvent>;
    using UniquePowerNotify = UniqueHandle<HPOWERNOTIFY, ::UnregisterPowerSettingNotification>;
    std::vector<UniqueWinEventHook> hooks_;
    std::vector<UniquePowerNotify> powerNotifications_;
    bool sessionRegistered_ = false;
    bool locked_ = false;
    bool switchedAway_ = false;
    bool displayOff_ = false;
    bool canBeSeen_ = true;
};
