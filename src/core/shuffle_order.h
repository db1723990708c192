#pragma once
// The order of the library in shuffle: each video once per round, in random order, and a
// record of what played, which "previous" goes back through (and "next" forward again,
// before it chooses anew). Indexes count from 1, 0 means "no video".

#include <functional>
#include <optional>
#include <vector>

class ShuffleOrder {
public:
    // A random number in [0, n), n > 0.
    using Pick = std::function<int(int n)>;
    explicit ShuffleOrder(Pick pick);

    // The video the user chose (a tile, the start) plays: what was gone back through is
    // left behind, and it counts as played in this round.
    void chose(int index);
    // The video after `current` (the one playing, or 0 after it was removed): the next
    // one gone back over, else one not yet played in this round; once every video has
    // played the round begins again, not with the one just played (unless it is alone).
    int next(int current, int count);
    // The video next(current, count) will give, without moving on: a random choice is
    // made here and kept, and next() then gives that one (the wallpaper makes it ready
    // before the current video ends). Any other change of the record forgets it.
    int upcoming(int current, int count);
    // The one that played before `current`; the first one again at the start of the
    // record; 0 when nothing has played.
    int previous(int current, int count);

    // The library changed: video `index` was removed, or video `from` was moved before
    // `before` (core/record_edit.h); the record follows the videos.
    void removed(int index);
    void moved(int from, int before);
    // Forgets everything (shuffle switched off).
    void clear();

    // The most entries kept in the record of what played.
    static constexpr std::size_t kLongestHistory = 1000;

private:
    void followCurrent(int current);
    void push(int index);
    template <typename Map>
    void remap(const Map& map);

    // What next() gives for `current` and `count`, and the record after it.
    struct Upcoming {
        int current = 0;
        int count = 0;
        int index = 0;
        std::vector<int> history;
        int cursor = -1;
        std::vector<int> round;
    };
    // The upcoming video decided for `current` and `count`, taken out of the record.
    std::optional<Upcoming> takeUpcoming(int current, int count);

    Pick pick_;
    std::vector<int> history_;  // what played, oldest first
    int cursor_ = -1;           // the entry of the video playing
    std::vector<int> round_;    // played in this round, unordered
    std::optional<Upcoming> upcoming_;
};
