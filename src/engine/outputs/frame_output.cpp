#include "engine/outputs/frame_output.h"

#include "util/running_under_wine.h"
#include "util/trace.h"

#include <string>

namespace {

enum class OutputKind { SwapChain, MemoryCopy };

// Under Wine, Direct3D's output shows in top-level windows only (a child's stays black,
// seen with Direct3D 9, MFPlay's renderer and DXGI swap chains): the wallpaper's window
// is a child of the shell's.
bool direct3DReachesScreen(HWND window) {
    return !(runningUnderWine() && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD));
}

void traceChoiceWhenNew(OutputKind kind, const std::wstring& why) {
    static TracedChoice traced;
    traced.trace(static_cast<int>(kind),
                 (kind == OutputKind::SwapChain ? L"video frames go to the window through a Direct3D swap chain"
                                                : L"video frames go to the window through a copy in memory") +
                     (why.empty() ? std::wstring() : L": " + why));
}

}  // namespace

std::unique_ptr<FrameOutput> chooseFrameOutput(const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                                               UINT_PTR session) {
    if (!direct3DReachesScreen(picture->window())) {
        traceChoiceWhenNew(OutputKind::MemoryCopy, L"Direct3D shows nothing in a child window here");
        return makeMemoryCopyOutput(device, std::move(picture), session);
    }
    HRESULT result = S_OK;
    if (std::unique_ptr<FrameOutput> swapChain = makeSwapChainOutput(device, picture, session, result)) {
        traceChoiceWhenNew(OutputKind::SwapChain, std::wstring());
        return swapChain;
    }
    traceChoiceWhenNew(OutputKind::MemoryCopy, traceFailureText(L"making the swap chain", result));
    return makeMemoryCopyOutput(device, std::move(picture), session);
}
