#pragma once
// A top-level window built from a small description, with its messages dispatched to
// handlers that the owning class registers. Geometry is given in pixels at 96 DPI.

#include "util/unique_handle.h"

#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct ControlDescription {
    std::wstring className;  // a system control class such as WC_LISTVIEWW or L"BUTTON"
    std::wstring text;
    int id = 0;
    int left = 0, top = 0, width = 0, height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct WindowDescription {
    std::wstring className;
    std::wstring caption;
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = false;  // shown without taking the focus
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    HBRUSH background = nullptr;
    int iconResource = 0;  // the class's icon, from the program's resources; 0 for none
    std::vector<ControlDescription> controls;
};

class Window {
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and its controls; the WM_CREATE handler runs after the
    // controls exist. Returns false when Windows refused.
    bool create(const WindowDescription& description);

    HWND handle() const { return window_.get(); }
    HWND control(int id) const { return ::GetDlgItem(window_.get(), id); }

    int dpi() const;
    int scaled(int designPixels) const;

    bool visible() const { return ::IsWindowVisible(window_.get()) != FALSE; }
    // Shows the window without activating it, or hides it.
    void setVisible(bool visible);
    std::wstring caption() const;
    void setCaption(const std::wstring& caption);
    RECT bounds() const;  // screen coordinates

    // The Window object behind a handle created by this class, or nullptr.
    static Window* fromHandle(HWND window);

protected:
    void on(UINT message, Handler handler) { handlers_[message] = std::move(handler); }
    void onCommand(UINT id, std::function<void()> handler) { commands_[id] = std::move(handler); }

    // Called for messages without a handler of their own.
    virtual LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void applyControlFont();

    UniqueWindow window_;
    UniqueFont controlFont_;
    std::vector<ControlDescription> controls_;
    std::unordered_map<UINT, Handler> handlers_;
    std::unordered_map<UINT, std::function<void()>> commands_;
};
