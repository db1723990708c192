#include "engine/outputs/swap_chain_size.h"

namespace {

// Windows 8.1 and later; before it every process is at most system DPI aware and its
// client area is in physical pixels already.
using LogicalToPhysicalFn = BOOL(WINAPI*)(HWND, LPPOINT);

LogicalToPhysicalFn logicalToPhysical() {
    static const LogicalToPhysicalFn function = [] {
        const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<LogicalToPhysicalFn>(reinterpret_cast<void*>(
                            ::GetProcAddress(user32, "LogicalToPhysicalPointForPerMonitorDPI")))
                      : nullptr;
    }();
    return function;
}

}  // namespace

SIZE physicalClientSize(HWND window) {
    RECT client{};
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return SIZE{0, 0};
    POINT corners[2] = {{0, 0}, {client.right, client.bottom}};
    ::MapWindowPoints(window, nullptr, corners, 2);
    if (const LogicalToPhysicalFn toPhysical = logicalToPhysical();
        toPhysical && toPhysical(window, &corners[0]) && toPhysical(window, &corners[1]) &&
        corners[1].x > corners[0].x && corners[1].y > corners[0].y) {
        return SIZE{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    }
    return SIZE{client.right, client.bottom};
}

HRESULT fitSwapChain(IDXGISwapChain1& chain, SIZE size) {
    DXGI_SWAP_CHAIN_DESC1 description{};
    if (HRESULT got = chain.GetDesc1(&description); FAILED(got)) return got;
    if (description.Width == static_cast<UINT>(size.cx) && description.Height == static_cast<UINT>(size.cy)) return S_OK;
    return chain.ResizeBuffers(0, static_cast<UINT>(size.cx), static_cast<UINT>(size.cy), DXGI_FORMAT_UNKNOWN, 0);
}
