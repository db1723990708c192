#pragma once
// The program's handle on the one wallpaper engine instance: every operation drives
// the instance in the global playerHandle, so all copies drive the same engine.

#include "engine/aplayer.h"

#include <cstdint>
#include <string>
#include <vector>

class APlayerEngine {
public:
    APlayerHandle create(HWND parent, int x, int y, int width, int height,
                         INT_PTR option1 = 0, INT_PTR option2 = 0, INT_PTR option3 = 0,
                         INT_PTR option4 = 0, INT_PTR option5 = 0, INT_PTR option6 = 0,
                         INT_PTR option7 = 0, INT_PTR option8 = 0);
    void open(const std::string& path);
    // The video that follows the one opened when it ends ("": none), made ready before
    // that end so that one follows the other without a gap; name it after each open.
    void setNext(const std::string& path);
    void setConfig(int number, const std::string& value);
    std::string getVersion();
    int getVideoWidth();
    void destroy();
    void close();
    void play();
    void pause();
    void setCustomLogo(const std::string& imagePath);
    void moveVideoWindow(int x, int y, int width, int height, bool repaint);
    // Code 1003 with the address and count of image bytes gives a logo value (a bitmap
    // owned by the caller until handed to the engine); other codes give 0.
    INT_PTR auxCall(INT_PTR a = 0, INT_PTR b = 0, INT_PTR c = 0);
    INT_PTR bytesToLogo(const std::vector<std::uint8_t>& imageBytes);
    int getState();
    int getDuration();
    int getPosition();
    void setPosition(int position);
    int getVideoHeight();
    int getVolume();
    // 0 and no value mean 80 (a volume of 0 does not mute); other values go unchanged.
    void setVolume(int volume = 0);
    int isSeeking();
    int getBufferProgress();
    std::string getConfig(int number);
    HWND getWindow();
    // The same picture on these screens (the host's client coordinates), the first the
    // engine's own window; an empty list changes nothing.
    void setScreens(const std::vector<RECT>& screens);
    // Draws only the screens flagged as seen, in the order of setScreens; a screen
    // without a flag keeps what it had.
    void showScreens(const std::vector<bool>& seen);
    // Has the screen looked at again for the windows' drawing paths.
    void checkScreens();
};
