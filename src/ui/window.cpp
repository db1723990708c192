/*
 * Creates a native window from a description and routes its messages to the owning object.
 * create() passes the object's address through CreateWindowExW; windowProcedure picks it up at
 * WM_NCCREATE, stores it as a window property and lets dispatch() handle what follows. dispatch()
 * does the built-in work for creation and DPI changes first, then looks for a registered command
 * or message handler, and otherwise falls back to defaultProcedure(). At WM_NCDESTROY the link
 * between handle and object is cut again.
 */
#include "ui/window.h"

#include "ui/dpi.h"
#include "ui/font.h"
#include "util/trace.h"
#include "util/window_class.h"

namespace {

constexpr wchar_t kWindowProperty[] = L"ZephyrDesk.Window";

// A class is registered once per name. Later windows with the same class name share the first
// one's icon, background and procedure, so a different look needs a name of its own.
bool registerClass(const std::wstring& name, HBRUSH background, int iconResource, WNDPROC procedure) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Known already: the icon is not loaded again.
    if (::GetClassInfoExW(instance, name.c_str(), &existing)) return true;

    WNDCLASSEXW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hIcon = iconResource ? ::LoadIconW(instance, MAKEINTRESOURCEW(iconResource)) : nullptr;
    wc.hIconSm = wc.hIcon;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Windows accepts a system colour index in place of a brush, raised by one so that index 0
    // differs from a null brush.
    wc.hbrBackground = background ? background : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name.c_str();
    return registerWindowClass(wc);
}

}  // namespace

bool Window::create(const WindowDescription& d) {
    if (!registerClass(d.className, d.background, d.iconResource, &Window::windowProcedure)) return false;
    // Must come before CreateWindowExW: WM_CREATE arrives inside that call, and createControls()
    // reads this list.
    controls_ = d.controls;

    // A child takes its parent's DPI. Before a top-level window exists its DPI is the
    // primary monitor's; WM_DPICHANGED corrects it when the window lands on another monitor.
    const int dpi = (d.style & WS_CHILD) && d.owner ? windowDpi(d.owner) : systemDpi();
    // With WS_VISIBLE left in, CreateWindowExW would show and could activate the window itself,
    // before the choice made below.
    DWORD style = d.style & ~WS_VISIBLE;
    HWND created = ::CreateWindowExW(d.exStyle, d.className.c_str(), d.caption.c_str(), style,
                                     scaleToDpi(d.left, dpi), scaleToDpi(d.top, dpi),
                                     scaleToDpi(d.width, dpi), scaleToDpi(d.height, dpi), d.owner, nullptr,
                                     ::GetModuleHandleW(nullptr), this);
    if (!created) {
        traceLastError(L"CreateWindowEx " + d.className);
        return false;
    }
    // Shown in the background: a window that appears by itself never takes the focus
    // from the one the user is working in.
    if (d.visible) ::ShowWindow(created, SW_SHOWNOACTIVATE);
    return true;
}

int Window::dpi() const { return windowDpi(window_.get()); }
int Window::scaled(int designPixels) const { return scaleToDpi(designPixels, dpi()); }

void Window::setVisible(bool visible) { ::ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE); }

std::wstring Window::caption() const {
    // The extra character is room for the terminating NUL, which GetWindowTextW writes but does
    // not count. For "Abc" the buffer holds 4, the call returns 3, and the text is cut to 3.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window_.get())) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window_.get(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void Window::setCaption(const std::wstring& caption) { ::SetWindowTextW(window_.get(), caption.c_str()); }

RECT Window::bounds() const {
    RECT r{};
    ::GetWindowRect(window_.get(), &r);
    return r;
}

Window* Window::fromHandle(HWND window) {
    // The property marks our own windows; it stays valid when a window procedure is
    // replaced by a subclass, which GWLP_WNDPROC would not.
    DWORD processId = 0;
    // The property's value is a pointer that means something only in the process that set it. A
    // second running copy of the program uses the same property name, so windows of other
    // processes are turned away before the property is read.
    if (!window || !::GetWindowThreadProcessId(window, &processId) || processId != ::GetCurrentProcessId()) {
        return nullptr;
    }
    return static_cast<Window*>(::GetPropW(window, kWindowProperty));
}

LRESULT Window::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window_.get(), message, wParam, lParam);
}

// Runs during WM_CREATE, when window_ is already set. The id travels in the menu parameter, as
// Windows expects for child windows, and is what control(id) later searches for.
void Window::createControls() {
    const int dpi = this->dpi();
    for (const ControlDescription& c : controls_) {
        ::CreateWindowExW(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD,
                          scaleToDpi(c.left, dpi), scaleToDpi(c.top, dpi), scaleToDpi(c.width, dpi),
                          scaleToDpi(c.height, dpi), window_.get(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), ::GetModuleHandleW(nullptr), nullptr);
    }
    applyControlFont();
}

// WM_SETFONT neither copies the font nor passes on its ownership, so controlFont_ holds it while
// the controls draw with it. Called at creation and again after a DPI change, since the font's
// size depends on the DPI.
void Window::applyControlFont() {
    LOGFONTW font = messageFont(dpi());
    controlFont_.reset(::CreateFontIndirectW(&font));
    for (const ControlDescription& c : controls_) {
        ::SendMessageW(control(c.id), WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_.get()), TRUE);
    }
}

// The built-in steps for WM_CREATE and WM_DPICHANGED do not end the dispatch: a handler registered
// for either still runs afterwards, with the controls or the new size and font in place. A
// handler's result is returned as it is, and defaultProcedure() is then not called.
LRESULT Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) createControls();
    if (message == WM_DPICHANGED) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        applyControlFont();
    }
    // lParam is 0 for menu items and accelerators; a control's notification carries its window
    // handle there and goes on to the WM_COMMAND handler. So does a menu command whose id is not
    // registered.
    if (message == WM_COMMAND && lParam == 0) {
        const auto command = commands_.find(LOWORD(wParam));
        if (command != commands_.end()) {
            command->second();
            return 0;
        }
    }
    const auto handler = handlers_.find(message);
    if (handler != handlers_.end()) return handler->second(wParam, lParam);
    return defaultProcedure(message, wParam, lParam);
}

LRESULT CALLBACK Window::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // dispatch() and the methods it calls use window_, so the handle has to be stored before
        // the first message is passed on, not after CreateWindowExW returns.
        self->window_.reset(window);
        ::SetPropW(window, kWindowProperty, self);
    }
    auto* self = static_cast<Window*>(::GetPropW(window, kWindowProperty));
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::RemovePropW(window, kWindowProperty);
        // release() rather than reset(): Windows is already destroying this window, so the handle
        // is given up without destroying it again. WM_NCDESTROY does not reach the registered
        // handlers.
        self->window_.release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->dispatch(message, wParam, lParam);
}
