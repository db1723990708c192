/*
 * Takes a snapshot of the desktop for the visibility decision. EnumWindows runs collect before it
 * returns, handing it a Collection on the caller's stack that names the process to leave out and
 * the vector to fill. The shell's state is a separate query, folded into the few cases that matter
 * for visibility.
 */
#include "desktop/desktop_cover_facts.h"

#include <shellapi.h>

namespace {

struct Collection {
    DWORD ownProcessId;
    std::vector<OtherWindow>* windows;
};

BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    const auto& collection = *reinterpret_cast<const Collection*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == collection.ownProcessId || !::IsWindowVisible(window) || isShellDesktopWindow(window)) {
        return TRUE;
    }
    collection.windows->push_back(windowCoverFacts(window));
    // FALSE would end the enumeration here and lose the remaining windows.
    return TRUE;
}

}  // namespace

std::vector<OtherWindow> otherProgramWindows(DWORD ownProcessId) {
    std::vector<OtherWindow> windows;
    Collection collection{ownProcessId, &windows};
    ::EnumWindows(collect, reinterpret_cast<LPARAM>(&collection));
    return windows;
}

ShellNotificationState shellNotificationState() {
    QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
    // A failed query counts as normal, so it cannot by itself hide the wallpaper.
    if (FAILED(::SHQueryUserNotificationState(&state))) return ShellNotificationState::normal;
    switch (state) {
    case QUNS_BUSY:
        return ShellNotificationState::fullScreenApp;
    case QUNS_RUNNING_D3D_FULL_SCREEN:
        return ShellNotificationState::direct3dFullScreen;
    case QUNS_PRESENTATION_MODE:
        return ShellNotificationState::presentationMode;
    default:
        return ShellNotificationState::normal;
    }
}
