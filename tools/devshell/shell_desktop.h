#pragma once
// The desktop windows of the Windows shell, as far as a wallpaper program sees them:
// "Progman" ("Program Manager") covering every monitor at the bottom of the Z
// order, the icon layer "SHELLDLL_DefView" > "SysListView32", and the "WorkerW"
// windows that message 0x052C makes the shell create, arranged as the chosen Windows
// version arranges them. Wine has none of these windows.

#include "event_log.h"
#include "options.h"

#include <windows.h>

class ShellDesktop {
public:
    ShellDesktop(const DevShellOptions& options, EventLog& log) : options_(options), log_(log) {}
    ~ShellDesktop();
    ShellDesktop(const ShellDesktop&) = delete;
    ShellDesktop& operator=(const ShellDesktop&) = delete;

    // Registers the window classes and creates Progman with the icon layer. Progman gets
    // its title "Program Manager" last, so once FindWindow finds it by class and title
    // the desktop is complete, and 0x052C is answered as soon as the message loop runs.
    bool create(HINSTANCE instance);

    // Explorer restarting: destroys every desktop window, makes them anew (the workers
    // again on request) and broadcasts "TaskbarCreated". Ends the message loop if the
    // new windows cannot be made.
    void restart();

private:
    enum class Role { ProgramManager, DefView, IconView, IconWorker, WallpaperWorker };

    struct ShellWindow {
        ShellDesktop* shell;
        Role role;
        HWND handle = nullptr;
        bool tracked = false;  // visibility changes are logged from then on
        bool visible = false;
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(ShellWindow& self, UINT message, WPARAM wParam, LPARAM lParam);

    bool createDesktopWindows();
    void destroyDesktopWindows();
    void armExitTimer();
    bool createWindow(ShellWindow& target, const wchar_t* className, const wchar_t* title, DWORD style, HWND parent);
    void createWorkers();
    void keepTopLevelOrder();
    void raiseWindowsAbove(const ShellWindow& shown);
    void startTracking(ShellWindow& worker);
    void noteVisibility(ShellWindow& worker);
    void paint(ShellWindow& self);
    bool isTopLevel(const ShellWindow& window) const;

    DevShellOptions options_;
    EventLog& log_;
    HINSTANCE instance_ = nullptr;
    ShellWindow programManager_{this, Role::ProgramManager};
    ShellWindow defView_{this, Role::DefView};
    ShellWindow iconView_{this, Role::IconView};
    ShellWindow iconWorker_{this, Role::IconWorker};
    ShellWindow wallpaperWorker_{this, Role::WallpaperWorker};
    bool workersCreated_ = false;
    bool restacking_ = false;
    bool restarting_ = false;
    ULONGLONG startedAt_ = 0;
};
