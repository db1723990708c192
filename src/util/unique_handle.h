#pragma once
// One owner for every Windows handle: the deleter is part of the type, so a handle
// cannot be closed with the wrong function or twice.

#include <windows.h>
#include <commctrl.h>

#include <utility>

// Handles whose "none" value is INVALID_HANDLE_VALUE (files, searches) say so with
// the third argument; all others use the null handle.
template <typename Handle, auto Close, bool MinusOneIsInvalid = false>
class UniqueHandle {
    static Handle invalid() {
        if constexpr (MinusOneIsInvalid) return reinterpret_cast<Handle>(static_cast<INT_PTR>(-1));
        else return Handle{};
    }


public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != invalid(); }
    Handle release() { return std::exchange(handle_, invalid()); }
    void reset(Handle h = invalid()) {
        if (handle_ != invalid()) Close(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = invalid();
};

namespace handle_detail {
inline void closeFindHandle(HANDLE h) { ::FindClose(h); }
inline void destroyImageList(HIMAGELIST h) { ::ImageList_Destroy(h); }
inline void regCloseKey(HKEY h) { ::RegCloseKey(h); }
inline void deleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void freeLibrary(HMODULE h) { ::FreeLibrary(h); }
}  // namespace handle_detail

using UniqueWindow = UniqueHandle<HWND, ::DestroyWindow>;
using UniqueMenu = UniqueHandle<HMENU, ::DestroyMenu>;
using UniqueFile = UniqueHandle<HANDLE, ::CloseHandle, true>;
using UniqueKernelHandle = UniqueHandle<HANDLE, ::CloseHandle>;
using UniqueFindHandle = UniqueHandle<HANDLE, handle_detail::closeFindHandle, true>;
using UniqueImageList = UniqueHandle<HIMAGELIST, handle_detail::destroyImageList>;
using UniqueRegKey = UniqueHandle<HKEY, handle_detail::regCloseKey>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, handle_detail::deleteGdiObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, handle_detail::deleteGdiObject>;
using UniqueFont = UniqueHandle<HFONT, handle_detail::deleteGdiObject>;
using UniqueMemoryDc = UniqueHandle<HDC, ::DeleteDC>;
using UniqueModule = UniqueHandle<HMODULE, handle_detail::freeLibrary>;

// A DC borrowed with GetDC must go back to the window it came from.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() { if (dc_) ::ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC for one scope and puts the former one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() { if (previous_) ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

using UniqueRegion = UniqueHandle<HRGN, handle_detail::deleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, handle_detail::deleteGdiObject>;
