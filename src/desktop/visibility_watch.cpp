/*
 * Several sources feed one decision: window events, session messages and display power broadcasts
 * all end in check(), which gathers the facts anew and reports only differences. Window events
 * take a detour through a short timer, while session and display messages first update a flag that
 * check() reads. Remote sessions and battery saver bypass check() and go straight to their own
 * callbacks. start() has to create the window first, because the timers and registrations are
 * bound to its handle. Hook callbacks and timers arrive through the message loop of the thread
 * that called start(), so that thread must keep pumping messages.
 */
#include "desktop/visibility_watch.h"

#include "desktop/desktop_cover_facts.h"
#include "desktop/wallpaper_screens.h"
#include "util/trace.h"

#include <wtsapi32.h>

namespace {

enum : UINT_PTR { kSafetyTimer = 1, kEventTimer = 2 };
// Window events come in bursts (a window moved or restored sends dozens); one check
// after the burst settles is enough.
constexpr UINT kEventSettleMs = 100;
constexpr UINT kSafetyPeriodMs = 1000;

constexpr DWORD kDisplayOff = 0;  // GUID_CONSOLE_DISPLAY_STATE / GUID_MONITOR_POWER_ON data

// The event hook carries no context: the watcher's window is found among this thread's
// windows by its class.
BOOL CALLBACK findWatchWindow(HWND window, LPARAM found) {
    wchar_t name[64]{};
    // The buffer holds 63 characters and the terminator; a longer class name is cut short, which
    // cannot make it equal to the much shorter kClassName.
    if (::GetClassNameW(window, name, static_cast<int>(std::size(name))) &&
        std::wstring_view(name) == VisibilityWatch::kClassName) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK onWindowEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // Location changes are also sent for the caret, the mouse pointer and parts inside a window;
    // only events about a window itself pass.
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !window) return;
    if (::GetAncestor(window, GA_ROOT) != window) return;  // only top-level windows cover anything
    HWND watch = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), findWatchWindow, reinterpret_cast<LPARAM>(&watch));
    // Setting a timer that is already running restarts it, so events at 0, 60 and 120 ms lead to
    // one check at about 220 ms. Should the events never pause, the safety timer still checks.
    if (watch) ::SetTimer(watch, kEventTimer, kEventSettleMs, nullptr);
}

// Windows 8 and later cloak windows (other virtual desktops, suspended apps); older
// systems never send these.
constexpr DWORD kEventObjectCloaked = 0x8017;
constexpr DWORD kEventObjectUncloaked = 0x8018;

// The events after which a window may cover the desktop or stop covering it.
constexpr std::pair<DWORD, DWORD> kWatchedEvents[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE},  // destroy, show, hide
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
    {kEventObjectCloaked, kEventObjectUncloaked},
};

}  // namespace

VisibilityWatch::VisibilityWatch() {
    on(WM_TIMER, [this](WPARAM timer, LPARAM) {
        // A window timer repeats until killed. The event timer is wanted once per burst; the
        // safety timer goes on.
        if (timer == kEventTimer) ::KillTimer(handle(), kEventTimer);
        check();
        return 0;
    });
    on(WM_WTSSESSION_CHANGE, [this](WPARAM event, LPARAM) {
        onSessionChange(event);
        return 0;
    });
    on(WM_POWERBROADCAST, [this](WPARAM event, LPARAM setting) {
        onPowerBroadcast(event, setting);
        return TRUE;
    });
}

VisibilityWatch::~VisibilityWatch() {
    // This runs before the Window base is destroyed, while handle() can still be used. The hooks
    // and power notifications are released afterwards by their own members.
    if (sessionRegistered_) ::WTSUnRegisterSessionNotification(handle());
}

bool VisibilityWatch::start() {
    WindowDescription description;
    description.className = kClassName;
    description.style = WS_POPUP;
    description.exStyle = WS_EX_TOOLWINDOW;
    description.visible = false;
    if (!create(description)) return false;

    for (const auto& [first, last] : kWatchedEvents) {
        // Process and thread 0 mean every program on the desktop; the skip flag keeps this
        // program's own windows from triggering checks. A range that cannot be hooked is traced
        // and the others still work, with the safety timer filling the gap.
        UniqueWinEventHook hook(::SetWinEventHook(first, last, nullptr, onWindowEvent, 0, 0,
                                                  WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
        if (hook) hooks_.push_back(std::move(hook));
        else traceLastError(L"hooking window events " + std::to_wstring(first));
    }
    sessionRegistered_ = ::WTSRegisterSessionNotification(handle(), NOTIFY_FOR_THIS_SESSION) != FALSE;
    if (!sessionRegistered_) traceLastError(L"registering for session changes");
    // The console display state exists from Windows 8 on; Windows 7 reports the monitor's.
    for (const GUID* setting : {&GUID_CONSOLE_DISPLAY_STATE, &GUID_MONITOR_POWER_ON}) {
        UniquePowerNotify notify(::RegisterPowerSettingNotification(handle(), setting, DEVICE_NOTIFY_WINDOW_HANDLE));
        if (notify) powerNotifications_.push_back(std::move(notify));
    }
    // The list holds nothing but display registrations at this point, so empty means that both
    // were refused. The test has to stay ahead of the battery saver loop.
    if (powerNotifications_.empty()) traceLastError(L"registering for display power changes");
    // Each setting's current value arrives right after registering; systems without the
    // setting refuse it quietly.
    for (const GUID* setting : {&kPowerSavingStatus, &kEnergySaverStatus}) {
        UniquePowerNotify notify(::RegisterPowerSettingNotification(handle(), setting, DEVICE_NOTIFY_WINDOW_HANDLE));
        if (notify) powerNotifications_.push_back(std::move(notify));
    }
    // Session messages tell only of later changes, so the state at the start is read here.
    setRemote(::GetSystemMetrics(SM_REMOTESESSION) != 0);
    ::SetTimer(handle(), kSafetyTimer, kSafetyPeriodMs, nullptr);
    check();
    return true;
}

void VisibilityWatch::setScreens(const std::vector<DisplayRect>& screens) {
    screens_ = screens;
    // Before start() the screens are only stored; the first check there picks them up.
    if (handle()) check();
}

void VisibilityWatch::check() {
    VisibilityFacts facts;
    for (const DisplayRect& r : screens_.empty() ? currentWallpaperScreens(false) : screens_) {
        facts.screens.push_back(ScreenRect{r.left, r.top, r.right, r.bottom});
    }
    facts.windows = otherProgramWindows(::GetCurrentProcessId());
    facts.shell = shellNotificationState();
    // The two flags are separate because they end separately: after lock, disconnect and
    // reconnect, switchedAway_ is false again but locked_ still hides the wallpaper until the
    // unlock.
    facts.sessionLocked = locked_ || switchedAway_;
    facts.displayOff = displayOff_;
    // The leading colons are needed: the member screensSeen() would otherwise hide the free
    // function.
    const std::vector<bool> seen = ::screensSeen(facts);
    // Comparing the vectors covers their length too, so going from one screen to two is a change
    // even if the first flag stays. As seen_ starts empty, the first check with a screen reports.
    // The new value is stored before the call, so a callback that asks screensSeen() gets it.
    if (seen != seen_) {
        seen_ = seen;
        if (onScreensSeenChange) onScreensSeenChange(seen_);
    }
    const bool any = anyScreenSeen(seen);
    // Covering one of two screens changes the flags above but not this answer, so onChange stays
    // silent until the last visible screen is covered.
    if (any == canBeSeen_) return;
    canBeSeen_ = any;
    if (onChange) onChange(any);
}

void VisibilityWatch::onSessionChange(WPARAM event) {
    switch (event) {
    case WTS_SESSION_LOCK:
        locked_ = true;
        break;
    case WTS_SESSION_UNLOCK:
        locked_ = false;
        break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT:
        switchedAway_ = true;
        break;
    case WTS_CONSOLE_CONNECT:
        switchedAway_ = false;
        setRemote(false);
        break;
    case WTS_REMOTE_CONNECT:
        switchedAway_ = false;
        setRemote(true);
        break;
    default:
        // Other session events, such as logon, alter none of the facts and need no check.
        return;
    }
    check();
}

void VisibilityWatch::setRemote(bool remote) {
    if (remote == remote_) return;
    remote_ = remote;
    if (onRemoteSessionChange) onRemoteSessionChange(remote);
}

void VisibilityWatch::setBatterySaver(bool powerSaving, bool energySaver) {
    // Two settings make up one answer: if energy saver comes on while powerSaving_ is already
    // true, batterySaverOn() stays true and nothing is reported.
    const bool wasOn = batterySaverOn();
    powerSaving_ = powerSaving;
    energySaver_ = energySaver;
    if (batterySaverOn() != wasOn && onBatterySaverChange) onBatterySaverChange(batterySaverOn());
}

void VisibilityWatch::onPowerBroadcast(WPARAM event, LPARAM setting) {
    if (event != PBT_POWERSETTINGCHANGE || !setting) return;
    const auto& change = *reinterpret_cast<const POWERBROADCAST_SETTING*>(setting);
    // The data is a byte array of varying length; a shorter one must not be read as a DWORD.
    if (change.DataLength < sizeof(DWORD)) return;
    const DWORD value = *reinterpret_cast<const DWORD*>(change.Data);
    if (IsEqualGUID(change.PowerSetting, kPowerSavingStatus)) {
        setBatterySaver(value != 0, energySaver_);
        return;
    }
    if (IsEqualGUID(change.PowerSetting, kEnergySaverStatus)) {
        // Both levels of energy saver, 1 and 2, count as on; the other setting's flag is passed
        // through unchanged.
        setBatterySaver(powerSaving_, value != 0);
        return;
    }
    const bool displaySetting = IsEqualGUID(change.PowerSetting, GUID_CONSOLE_DISPLAY_STATE) ||
                                IsEqualGUID(change.PowerSetting, GUID_MONITOR_POWER_ON);
    if (!displaySetting) return;
    // Dimmed (2) still shows the picture.
    displayOff_ = value == kDisplayOff;
    check();
}
