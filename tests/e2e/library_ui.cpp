/*
 * Injects mouse and keyboard input for the tiles and exchanges data with the list view through
 * memory allocated in its process. The tile's position is asked for first, then the pointer goes
 * to its centre, so the window has to be visible and uncovered. Reading a rectangle or a caption
 * follows one pattern: write the request into the remote block, send the message with the remote
 * address, read the answer back. A drop uses the same kind of block but hands it over to the
 * receiver.
 */
#include "e2e/library_ui.h"

#include "e2e/process_helpers.h"
#include "support/dialog_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>

namespace {

// Memory in another process, freed with the object.
class RemoteMemory {
public:
    // The process handle is borrowed and must stay open as long as this object. A failed
    // allocation leaves a null address, on which write() and read() return false.
    RemoteMemory(HANDLE process, size_t size)
        : process_(process), address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteMemory() {
        if (address_ && !kept_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    // A copy would free the same block a second time.
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    void* address() const { return address_; }
    bool write(const void* bytes, size_t size, size_t offset = 0) const {
        return address_ && ::WriteProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }
    bool read(void* bytes, size_t size, size_t offset = 0) const {
        return address_ && ::ReadProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }
    // The other process owns it from now on.
    void keep() { kept_ = true; }

private:
    HANDLE process_;
    void* address_;
    bool kept_ = false;
};

// Stops at the first visible menu by returning FALSE; TRUE goes on to the next window. #32768 is
// the system's window class for menus.
BOOL CALLBACK findVisibleMenu(HWND window, LPARAM found) {
    wchar_t name[16]{};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32768" || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The popup menu open on the screen (a menu window left from an earlier one stays hidden).
HWND visibleMenu() {
    HWND found = nullptr;
    ::EnumWindows(findVisibleMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

RECT tileScreenRect(HANDLE process, HWND list, int position) {
    // The message reads from the left field which rectangle is wanted, so the block has to be
    // written before sending. The answer is in the list's client coordinates.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    RemoteMemory remote(process, sizeof(rect));
    remote.write(&rect, sizeof(rect));
    ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(remote.address()));
    remote.read(&rect, sizeof(rect));
    ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring tileCaption(HANDLE process, HWND list, int position) {
    constexpr size_t kChars = 512;
    RemoteMemory remote(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = 0;
    // The text buffer lies right behind the LVITEMW in the same block. This address is valid in
    // the other process only and must not be followed here.
    item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    remote.write(&item, sizeof(item));
    const LRESULT length = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(position - 1),
                                          reinterpret_cast<LPARAM>(remote.address()));
    std::wstring text(kChars, L'\0');
    remote.read(text.data(), kChars * sizeof(wchar_t), sizeof(LVITEMW));
    // The message returns the length without the terminator, so the 512 characters read are cut to
    // it; nothing found gives an empty string.
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

void moveMouseTo(POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the primary screen, and half the width is added
    // against rounding down. At a width of 1920, x = 0 gives 0, 960 gives 32785 and 1919 gives
    // 65535.
    input.mi.dx = static_cast<LONG>((at.x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>((at.y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
    ::Sleep(20);
}

void mouseButton(bool right, bool down) {
    // A press soon after the last one at the same place would be a double click.
    static ULONGLONG lastPress = 0;
    if (down) {
        const ULONGLONG apart = ::GetDoubleClickTime() + 100;
        const ULONGLONG since = ::GetTickCount64() - lastPress;
        // With a double-click time of 500 ms, presses are kept 600 ms apart: 200 ms after the last
        // one this sleeps 400. Both buttons share the one time.
        if (since < apart) ::Sleep(static_cast<DWORD>(apart - since));
        lastPress = ::GetTickCount64();
    }
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                             : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    ::SendInput(1, &input, sizeof(input));
    ::Sleep(20);
}

bool chooseTileMenuItem(HANDLE process, HWND list, int position, int item) {
    moveMouseTo(centreOf(tileScreenRect(process, list, position)));
    mouseButton(true, true);
    mouseButton(true, false);
    HWND menu = nullptr;
    if (!waitUntil([&] { return (menu = visibleMenu()) != nullptr; }, 20000)) return false;
    // The menu opens with no item selected, so the first Down selects item 1 and three of them
    // reach kRemoveItem.
    for (int i = 0; i < item; ++i) pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    // Waits for hidden, not destroyed, as the menu window may live on. A menu that stays open also
    // gives false.
    return waitUntil([&] { return !::IsWindowVisible(menu); }, 20000);
}

void dragTile(HANDLE process, HWND list, int from, POINT to) {
    const POINT start = centreOf(tileScreenRect(process, list, from));
    moveMouseTo(start);
    mouseButton(false, true);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target: over 30
        // pixels, step 1 moves 2 and step 12 the full 30.
        moveMouseTo(POINT{start.x + (to.x - start.x) * step / kSteps, start.y + (to.y - start.y) * step / kSteps});
    }
    mouseButton(false, false);
}

bool dropFiles(HANDLE process, HWND window, const std::vector<std::wstring>& paths) {
    std::wstring names;
    // The null is appended as a character, so it really enters the string. Two paths become a,
    // null, b, null, and the extra null below ends the list.
    for (const std::wstring& path : paths) names += path + L'\0';
    names += L'\0';
    DROPFILES header{};
    // The offset from the start of the block to the names, which follow the header directly.
    header.pFiles = sizeof(header);
    header.fWide = TRUE;
    const size_t size = sizeof(header) + names.size() * sizeof(wchar_t);
    // A fixed block, as the drop's HDROP: the program locks and frees it as one.
    RemoteMemory remote(process, size);
    if (!remote.write(&header, sizeof(header)) || !remote.write(names.data(), names.size() * sizeof(wchar_t), sizeof(header))) {
        return false;
    }
    if (!::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote.address()), 0)) return false;
    // Only after a successful post: when posting fails, the destructor still frees the block.
    remote.keep();
    return true;
}
