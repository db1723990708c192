/*
 * Wraps the player's C functions in methods that take C++ strings and vectors. The player's handle
 * lives in the program's globals, not in this class: create() stores it and the other calls to the
 * player read it afresh, so create() has to come first.
 */
#include "globals/aplayer_engine.h"

#include "globals/globals.h"
#include "globals/aplayer_logo.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

namespace {

APlayerHandle handle() { return globals().playerHandle; }

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string copyOf(const char* text) { return text ? text : ""; }

}  // namespace

APlayerHandle APlayerEngine::create(HWND parent, int x, int y, int width, int height, INT_PTR option1,
                                    INT_PTR option2, INT_PTR option3, INT_PTR option4, INT_PTR option5,
                                    INT_PTR option6, INT_PTR option7, INT_PTR option8) {
    globals().playerHandle = APlayer_Create(parent, x, y, width, height, option1, option2, option3, option4,
                                            option5, option6, option7, option8);
    return globals().playerHandle;
}

void APlayerEngine::open(const std::string& path) { APlayer_OpenA(handle(), path.c_str()); }

void APlayerEngine::setNext(const std::string& path) { APlayer_SetNextA(handle(), path.c_str()); }

void APlayerEngine::setConfig(int number, const std::string& value) {
    APlayer_SetConfigA(handle(), number, value.c_str());
}

std::string APlayerEngine::getVersion() { return copyOf(APlayer_GetVersion(handle())); }

int APlayerEngine::getVideoWidth() { return APlayer_GetVideoWidth(handle()); }

void APlayerEngine::destroy() { APlayer_Destroy(handle()); }

void APlayerEngine::close() { APlayer_Close(handle()); }

void APlayerEngine::play() { APlayer_Play(handle()); }

void APlayerEngine::pause() { APlayer_Pause(handle()); }

// An empty path passes logo 0 to the player. A file that yields no bytes ends the same way, since
// auxCall() returns 0 for a count of 0.
void APlayerEngine::setCustomLogo(const std::string& imagePath) {
    INT_PTR logo = 0;
    if (!imagePath.empty()) {
        const std::string bytes = readWholeFile(widenAnsi(imagePath));
        logo = bytesToLogo(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    APlayer_SetCustomLogo(handle(), logo);
}

void APlayerEngine::moveVideoWindow(int x, int y, int width, int height, bool repaint) {
    ::MoveWindow(APlayer_GetWindow(handle()), x, y, width, height, repaint ? TRUE : FALSE);
}

// The one operation handled here is kAuxCallBytesToLogo, with b the address of the image bytes and
// c their count: a 2048-byte image comes with c = 2048. b must point to at least c readable bytes.
// Another operation, or a count of 0 or less, gives 0.
INT_PTR APlayerEngine::auxCall(INT_PTR a, INT_PTR b, INT_PTR c) {
    if (a != kAuxCallBytesToLogo || c <= 0) return 0;
    return logoFromImageBytes(reinterpret_cast<const std::uint8_t*>(b), static_cast<std::size_t>(c));
}

// Goes through auxCall() to share its check of the count, with the vector's address carried as an
// integer.
INT_PTR APlayerEngine::bytesToLogo(const std::vector<std::uint8_t>& imageBytes) {
    return auxCall(kAuxCallBytesToLogo, reinterpret_cast<INT_PTR>(imageBytes.data()),
                   static_cast<INT_PTR>(imageBytes.size()));
}

int APlayerEngine::getState() { return APlayer_GetState(handle()); }

int APlayerEngine::getDuration() { return APlayer_GetDuration(handle()); }

int APlayerEngine::getPosition() { return APlayer_GetPosition(handle()); }

void APlayerEngine::setPosition(int position) { APlayer_SetPosition(handle(), position); }

int APlayerEngine::getVideoHeight() { return APlayer_GetVideoHeight(handle()); }

int APlayerEngine::getVolume() { return APlayer_GetVolume(handle()); }

// A volume of 0 goes to the player as 80; other values pass unchanged, so 1 stays 1.
void APlayerEngine::setVolume(int volume) { APlayer_SetVolume(handle(), volume == 0 ? 80 : volume); }

int APlayerEngine::isSeeking() { return APlayer_IsSeeking(handle()); }

int APlayerEngine::getBufferProgress() { return APlayer_GetBufferProgress(handle()); }

std::string APlayerEngine::getConfig(int number) { return copyOf(APlayer_GetConfigA(handle(), number)); }

HWND APlayerEngine::getWindow() { return APlayer_GetWindow(handle()); }

// With an empty list the player is not called at all.
void APlayerEngine::setScreens(const std::vector<RECT>& screens) {
    if (!screens.empty()) APlayer_SetScreens(handle(), screens.data(), static_cast<int>(screens.size()));
}

void APlayerEngine::checkScreens() { APlayer_CheckScreens(handle()); }

// The position in the list is the screen's number: {true, false} shows screen 0 and hides screen
// 1. Screens past the end of the list get no call.
void APlayerEngine::showScreens(const std::vector<bool>& seen) {
    for (std::size_t screen = 0; screen < seen.size(); ++screen) {
        APlayer_SetScreenShown(handle(), static_cast<int>(screen), seen[screen] ? TRUE : FALSE);
    }
}
