#include "engine/aplayer.h"

#include "engine/aplayer_registry.h"
#include "engine/engine_options.h"
#include "engine/sessions/session_ledger.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs `action` with the instance, on the instance's own thread; nothing for a handle
// that names no instance.
template <typename Action>
bool withEngine(APlayerHandle handle, Action&& action) {
    // The shared pointer keeps the instance alive while the action runs, even if the handle is
    // destroyed meanwhile. False means that no instance was found or that the task could not be
    // run on its thread.
    const std::shared_ptr<EngineInstance> engine = findEngine(handle);
    return engine && engine->runOnOwnerThread([&] { action(*engine); });
}

// `none` is the answer whenever the action did not run, because only the action changes `result`.
template <typename Result, typename Action>
Result askEngine(APlayerHandle handle, Result none, Action&& action) {
    Result result = none;
    withEngine(handle, [&](EngineInstance& engine) { result = action(engine); });
    return result;
}

}  // namespace

APlayerHandle createEngineWith(const EngineOptions& options, HWND parent, int x, int y, int width, int height,
                               APlayerNotify notify) {
    // A negative size counts as 0, so the rectangle never turns inside out: x = 10 with width = -5
    // gives right = 10.
    const RECT bounds{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // When the window cannot be made, create gives null and registerEngine turns that into handle
    // 0.
    return registerEngine(EngineInstance::create(parent, bounds, notify, options));
}

APlayerHandle WINAPI APlayer_Create(HWND parent, int x, int y, int width, int height, INT_PTR, INT_PTR notify,
                                    INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR) {
    return createEngineWith(EngineOptions{}, parent, x, y, width, height, reinterpret_cast<APlayerNotify>(notify));
}

BOOL WINAPI APlayer_WaitForShutdowns(DWORD timeoutMs) { return SessionLedger::instance().waitForAll(timeoutMs); }

void WINAPI APlayer_Destroy(APlayerHandle player) {
    // Taking the handle out of the table comes first: later calls find nothing, and of two Destroy
    // calls at once only one gets the instance.
    if (const std::shared_ptr<EngineInstance> engine = unregisterEngine(player)) {
        engine->runOnOwnerThread([&] { engine->destroy(); });
    }
}

void WINAPI APlayer_OpenA(APlayerHandle player, const char* path) {
    // A null path becomes an empty one, since a std::string must not be built from null.
    const std::string file = path ? path : "";
    withEngine(player, [&](EngineInstance& engine) { engine.open(file); });
}

void WINAPI APlayer_SetNextA(APlayerHandle player, const char* path) {
    const std::string file = path ? path : "";
    withEngine(player, [&](EngineInstance& engine) { engine.setNext(file); });
}

void WINAPI APlayer_Close(APlayerHandle player) {
    withEngine(player, [](EngineInstance& engine) { engine.close(); });
}

void WINAPI APlayer_Play(APlayerHandle player) {
    withEngine(player, [](EngineInstance& engine) { engine.play(); });
}

void WINAPI APlayer_Pause(APlayerHandle player) {
    withEngine(player, [](EngineInstance& engine) { engine.pause(); });
}

int WINAPI APlayer_GetState(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.state(); });
}

int WINAPI APlayer_GetDuration(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.durationMs(); });
}

int WINAPI APlayer_GetPosition(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.positionMs(); });
}

void WINAPI APlayer_SetPosition(APlayerHandle player, int positionMs) {
    withEngine(player, [&](EngineInstance& engine) { engine.setPositionMs(positionMs); });
}

int WINAPI APlayer_GetVideoWidth(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.videoWidth(); });
}

int WINAPI APlayer_GetVideoHeight(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.videoHeight(); });
}

int WINAPI APlayer_GetVolume(APlayerHandle player) {
    return askEngine(player, 0, [](EngineInstance& engine) { return engine.volume(); });
}

void WINAPI APlayer_SetVolume(APlayerHandle player, int volume) {
    withEngine(player, [&](EngineInstance& engine) { engine.setVolume(volume); });
}

int WINAPI APlayer_IsSeeking(APlayerHandle) { return 0; }

// Answered on the calling thread, because only the registry is asked and the instance itself is
// not touched.
int WINAPI APlayer_GetBufferProgress(APlayerHandle player) {
    // Only local files are played: there is never anything to wait for.
    return findEngine(player) ? 100 : 0;
}

const char* WINAPI APlayer_GetVersion(APlayerHandle) { return "ZephyrDesk engine 1.0 (Media Foundation)"; }

void WINAPI APlayer_SetConfigA(APlayerHandle player, int number, const char* value) {
    std::string text = value ? value : "";
    // The text is moved out inside the action, so the action may run only once.
    withEngine(player, [&](EngineInstance& engine) { engine.setConfig(number, std::move(text)); });
}

const char* WINAPI APlayer_GetConfigA(APlayerHandle player, int number) {
    return askEngine(player, static_cast<const char*>(""),
                     [&](EngineInstance& engine) { return engine.config(number); });
}

void WINAPI APlayer_SetCustomLogo(APlayerHandle player, INT_PTR logo) {
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(logo);
    const bool taken = withEngine(player, [&](EngineInstance& engine) { engine.setLogo(bitmap); });
    // The engine owns the bitmap in every case. If no instance took it, it has to be freed here or
    // it would leak.
    if (!taken && bitmap) ::DeleteObject(bitmap);
}

HWND WINAPI APlayer_GetWindow(APlayerHandle player) {
    // The cast makes HWND the result type; a bare nullptr would give a type that cannot hold the
    // window.
    return askEngine(player, static_cast<HWND>(nullptr), [](EngineInstance& engine) { return engine.window(); });
}

BOOL WINAPI APlayer_SetParent(APlayerHandle player, HWND parent, int x, int y, int width, int height) {
    const RECT bounds{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    return askEngine(player, FALSE, [&](EngineInstance& engine) { return engine.moveInto(parent, bounds) ? TRUE : FALSE; });
}

void WINAPI APlayer_SetScreens(APlayerHandle player, const RECT* bounds, int count) {
    // Checked before the copy, as a null pointer or a count below 1 gives no valid range.
    if (!bounds || count < 1) return;
    const std::vector<RECT> screens(bounds, bounds + count);
    withEngine(player, [&](EngineInstance& engine) { engine.setScreens(screens); });
}

void WINAPI APlayer_SetScreenShown(APlayerHandle player, int screen, BOOL shown) {
    withEngine(player, [&](EngineInstance& engine) { engine.setScreenShown(screen, shown != FALSE); });
}

void WINAPI APlayer_CheckScreens(APlayerHandle player) {
    withEngine(player, [](EngineInstance& engine) { engine.checkScreens(); });
}
