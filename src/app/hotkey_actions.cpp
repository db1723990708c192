#include "app/hotkey_actions.h"

#include "app/exit_program.h"
#include "app/main_window.h"
#include "playback/playback_controller.h"
#include "system/hotkeys.h"
#include "ui/window.h"
#include "util/message_pump.h"

namespace {

struct HotkeyBinding {
    ProgramHotkey id;
    UINT virtualKey;
};

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT;
constexpr HotkeyBinding kBindings[] = {
    {kShowHideHotkey, VK_INSERT},
    {kPlayPauseHotkey, VK_F10},
    {kExitHotkey, VK_END},
};

}  // namespace

void registerProgramHotkeys(HWND mainWindow) {
    for (const HotkeyBinding& binding : kBindings) {
        registerHotkey(mainWindow, kModifiers, binding.virtualKey, &onHotkey, binding.id);
    }
}

LRESULT CALLBACK onHotkey(HWND window, UINT, WPARAM wParam, LPARAM) {
    switch (static_cast<int>(wParam)) {
    case kShowHideHotkey:
        // Presses queued behind this one count with it, and the window changes once, to
        // where the last of them leaves it: a change of the window can take a while (under
        // Wine without a window manager each hide takes two seconds), and a hundred of
        // them one by one would hold up everything queued after them, the wallpaper's
        // reports among them.
        if (takeQueuedRepeats(window, WM_HOTKEY, wParam) % 2 != 0) break;
        // Asked for, the window comes to the front; shown, it hides.
        if (auto* mainWindow = dynamic_cast<MainWindow*>(Window::fromHandle(window))) {
            if (mainWindow->visible()) mainWindow->setVisible(false);
            else mainWindow->bringToFront();
        }
        break;
    case kPlayPauseHotkey:
        togglePlayPause();
        break;
    case kExitHotkey:
        // As the menu's exit command, with what MainWindow does before the end.
        if (auto* mainWindow = dynamic_cast<MainWindow*>(Window::fromHandle(window)); mainWindow && mainWindow->onExitCommand) {
            mainWindow->onExitCommand();
        } else {
            exitProgram();
        }
        break;
    default:
        break;
    }
    return 0;
}
