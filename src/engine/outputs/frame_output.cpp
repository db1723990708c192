#include "engine/outputs/frame_output.h"

#include "core/swap_chain_model.h"
#include "util/running_under_wine.h"
#include "util/trace.h"
#include "util/windows_version.h"

#include <string>

namespace {

// Under Wine, Direct3D's output shows in top-level windows only (a child's stays black,
// seen with Direct3D 9, MFPlay's renderer and DXGI swap chains): the wallpaper's window
// is a child of the shell's.
bool direct3DReachesScreen(HWND window) {
    return !(runningUnderWine() && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD));
}

// Under Wine 8, a child window whose top-level window belongs to another process (the
// wallpaper's window in the shell's) shows nothing it draws, neither GDI nor Direct3D,
// while the top-level window's own DC reaches the screen.
bool ownDcReachesScreen(HWND window) {
    if (!runningUnderWine() || !(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return true;
    DWORD process = 0;
    ::GetWindowThreadProcessId(::GetAncestor(window, GA_ROOT), &process);
    return process == ::GetCurrentProcessId();
}

void traceChoiceWhenNew(DrawingPath path, const std::wstring& why) {
    static TracedChoice traced;
    traced.trace(static_cast<int>(path), std::wstring(L"video frames go to the window through the ") +
                                             drawingPathName(path) + (why.empty() ? std::wstring() : L": " + why));
}

}  // namespace

std::unique_ptr<FrameOutput> makeFrameOutput(DrawingPath path, const VideoDevice& device,
                                             std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                             HRESULT& result) {
    result = S_OK;
    std::unique_ptr<FrameOutput> output;
    switch (path) {
    case DrawingPath::Composition:
    case DrawingPath::FlipDiscard:
    case DrawingPath::FlipSequential:
    case DrawingPath::BltDiscard:
        output = makeSwapChainOutput(path, device, picture, session, result);
        break;
    case DrawingPath::WindowDcCopy:
    case DrawingPath::TopLevelDcCopy:
        output = makeMemoryCopyOutput(path, picture, session, result);
        break;
    }
    if (output) picture->setDrawingPath(path);
    return output;
}

DrawingPath firstDrawingPath(HWND window) {
    if (!direct3DReachesScreen(window)) {
        return ownDcReachesScreen(window) ? DrawingPath::WindowDcCopy : DrawingPath::TopLevelDcCopy;
    }
    const WindowsVersion version = windowsVersion();
    return swapChainPathFor(version.major, version.minor);
}

std::unique_ptr<FrameOutput> chooseFrameOutput(const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                                               UINT_PTR session) {
    const DrawingPath wanted = picture->drawingPath();
    HRESULT result = S_OK;
    if (std::unique_ptr<FrameOutput> output = makeFrameOutput(wanted, device, picture, session, result)) {
        traceChoiceWhenNew(wanted, direct3DReachesScreen(picture->window())
                                       ? std::wstring()
                                       : std::wstring(L"Direct3D shows nothing in a child window here"));
        return output;
    }
    traceChoiceWhenNew(DrawingPath::WindowDcCopy,
                       traceFailureText(std::wstring(L"making the ") + drawingPathName(wanted), result));
    return makeFrameOutput(DrawingPath::WindowDcCopy, device, std::move(picture), session, result);
}
