#pragma once
// Helpers for the playback engine tests: a message loop that waits for a condition,
// screen pixels, and notification routines that record what they are told.

#include "engine/aplayer.h"
#include "support/message_wait.h"
#include "support/screen_colour.h"
#include "support/test_data.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// testDataPath under the name the playback tests use.
inline std::string testDataFile(const char* name) { return testDataPath(name); }

// The bytes of tests/data/logo_red_32x16.png (a 32 x 16 red picture).
std::vector<std::uint8_t> logoPictureBytes();

struct Notification {
    int previous;
    int next;
    DWORD thread;
};

// What the notification routine of one engine instance was told. The routine has no
// context argument, so each log has its own routine.
class NotificationLog {
public:
    static constexpr int kSlots = 3;
    static NotificationLog& slot(int index);
    static void resetAll();

    APlayerNotify routine() const;
    void record(int previous, int next);
    std::vector<Notification> entries() const;
    int count(int previous, int next) const;
    int countInto(int next) const;
    // Runs inside the notification, as the program's controller does.
    void setReaction(std::function<void(int previous, int next)> reaction);

private:
    explicit NotificationLog(int index) : index_(index) {}

    const int index_;
    mutable std::mutex lock_;
    std::vector<Notification> entries_;
    std::function<void(int, int)> reaction_;
};
