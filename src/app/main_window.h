#pragma once
// The program's start window: the library as tiles under the program's own title bar,
// a popup menu with "add video" and "exit program". It starts hidden, and a close
// request only hides it.

#include "ui/icon_list_view.h"
#include "ui/popup_menu.h"
#include "ui/window.h"

#include <functional>

class MainWindow : public Window {
public:
    enum : UINT { kAddVideoCommand = 1001, kExitCommand = 1002 };
    static constexpr int kListId = 100;
    static constexpr wchar_t kClassName[] = L"ZephyrDeskMainWindow";

    // onCreated runs once the window and its list exist, inside the creation.
    explicit MainWindow(std::function<void(MainWindow&)> onCreated = {});

    bool create();

    IconListView& list() { return list_; }
    const PopupMenu& menu() const { return menu_; }

    // The command of the menu item "add video"; set by whoever implements it.
    void setAddVideoCommand(std::function<void()> command) { addVideo_ = std::move(command); }

    void toggleVisibility() { setVisible(!visible()); }

    // MainWindow of the calling thread, or nullptr before it exists.
    static MainWindow* ofCurrentThread();

private:
    void onMainWindowCreated();
    void onMainWindowCloseRequest();
    void onMainWindowResized();
    void onListMenuRequest();
    LRESULT onNotify(const NMHDR& notification);
    void paint();

    std::function<void(MainWindow&)> onCreated_;
    std::function<void()> addVideo_;
    IconListView list_;
    PopupMenu menu_;
};
