#pragma once
// The video windows a file is drawn into: the engine's own and, on several screens, one
// for each further screen, less those that nobody can see. Changed on the engine's
// thread, read by the player's thread for every frame: every window gets the same frame.

#include "engine/outputs/shared_picture.h"

#include <memory>
#include <mutex>
#include <vector>

class ScreenSet {
public:
    using Pictures = std::vector<std::shared_ptr<SharedPicture>>;

    void set(Pictures drawn) {
        std::lock_guard<std::mutex> guard(lock_);
        drawn_ = std::move(drawn);
    }
    Pictures drawn() const {
        std::lock_guard<std::mutex> guard(lock_);
        return drawn_;
    }

private:
    mutable std::mutex lock_;
    Pictures drawn_;
};
