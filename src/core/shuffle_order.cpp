/*
 * Keeps a history of what played with a cursor on the current entry, plus the set of indexes
 * already used in this round. next() walks forward through history the cursor was moved back over,
 * and only past its end asks pick_ for an index not in the round. upcoming() runs that same step
 * on a copy and stores the resulting state, which a next() with the same arguments then installs.
 * chose(), previous(), the remaps and clear() drop that stored state, since it was computed from
 * the older record.
 */
#include "core/shuffle_order.h"

#include "core/record_edit.h"

#include <algorithm>
#include <utility>

ShuffleOrder::ShuffleOrder(Pick pick) : pick_(std::move(pick)) {}

void ShuffleOrder::push(int index) {
    // Cuts off whatever lies after the cursor, so with history {4, 7, 2} and the cursor at 1,
    // pushing 5 gives {4, 7, 5}. A cursor of -1 empties the history.
    history_.resize(static_cast<std::size_t>(cursor_ + 1));
    history_.push_back(index);
    if (history_.size() > kLongestHistory) history_.erase(history_.begin());
    cursor_ = static_cast<int>(history_.size()) - 1;
    if (std::find(round_.begin(), round_.end(), index) == round_.end()) round_.push_back(index);
}

void ShuffleOrder::chose(int index) {
    upcoming_.reset();
    if (index < 1) return;
    // Choosing the entry already under the cursor changes nothing, so the entries ahead of it stay
    // available to next().
    if (cursor_ >= 0 && history_[static_cast<std::size_t>(cursor_)] == index) return;
    push(index);
}

void ShuffleOrder::followCurrent(int current) {
    if (current >= 1) chose(current);
}

std::optional<ShuffleOrder::Upcoming> ShuffleOrder::takeUpcoming(int current, int count) {
    // The stored decision is emptied even when it does not match, so a stale one cannot come back
    // later.
    std::optional<Upcoming> upcoming = std::exchange(upcoming_, std::nullopt);
    if (upcoming && (upcoming->current != current || upcoming->count != count)) upcoming.reset();
    return upcoming;
}

int ShuffleOrder::upcoming(int current, int count) {
    if (count <= 0) return 0;
    std::optional<Upcoming> decided = takeUpcoming(current, count);
    if (!decided) {
        // takeUpcoming() has just emptied upcoming_, so the copy's next() works the choice out
        // instead of returning a stored one.
        ShuffleOrder ahead = *this;
        const int index = ahead.next(current, count);
        decided = Upcoming{current, count, index, std::move(ahead.history_), ahead.cursor_, std::move(ahead.round_)};
    }
    upcoming_ = std::move(decided);
    return upcoming_->index;
}

int ShuffleOrder::next(int current, int count) {
    if (count <= 0) return 0;
    if (std::optional<Upcoming> decided = takeUpcoming(current, count)) {
        history_ = std::move(decided->history);
        cursor_ = decided->cursor;
        round_ = std::move(decided->round);
        return decided->index;
    }
    // Brings the cursor onto the video really playing first; if that is not the cursor's entry,
    // the push also discards the entries ahead.
    followCurrent(current);
    if (cursor_ + 1 < static_cast<int>(history_.size())) return history_[static_cast<std::size_t>(++cursor_)];
    std::vector<int> left;
    for (int i = 1; i <= count; ++i) {
        if (std::find(round_.begin(), round_.end(), i) == round_.end()) left.push_back(i);
    }
    if (left.empty()) {
        // A new round, which does not open with the video that closed the last one.
        round_.clear();
        for (int i = 1; i <= count; ++i) {
            // With three videos all played and 3 current, the new round draws from {1, 2}. A lone
            // video stays in, so the list is never empty here.
            if (i != current || count == 1) left.push_back(i);
        }
    }
    const int chosen = left[static_cast<std::size_t>(std::clamp(pick_(static_cast<int>(left.size())), 0,
                                                                 static_cast<int>(left.size()) - 1))];
    push(chosen);
    return chosen;
}

int ShuffleOrder::previous(int current, int count) {
    upcoming_.reset();
    if (count <= 0) return 0;
    // A current video not yet recorded is pushed first, so the step back lands on the entry before
    // it.
    followCurrent(current);
    if (cursor_ < 0) return 0;
    if (cursor_ > 0) --cursor_;
    return history_[static_cast<std::size_t>(cursor_)];
}

template <typename Map>
void ShuffleOrder::remap(const Map& map) {
    upcoming_.reset();
    std::vector<int> history;
    int cursor = -1;
    for (int i = 0; i < static_cast<int>(history_.size()); ++i) {
        const int index = map(history_[static_cast<std::size_t>(i)]);
        if (index >= 1) history.push_back(index);
        // A removed current leaves the entry before it current: "next" goes on from there.
        if (i <= cursor_ && index >= 1) cursor = static_cast<int>(history.size()) - 1;
    }
    history_ = std::move(history);
    // If every entry up to the cursor was dropped this is -1, and next() with no current video
    // goes on with the first remaining entry.
    cursor_ = cursor;
    std::vector<int> round;
    for (const int played : round_) {
        if (const int index = map(played); index >= 1) round.push_back(index);
    }
    round_ = std::move(round);
}

void ShuffleOrder::removed(int index) {
    remap([index](int i) { return indexAfterRemoval(i, index); });
}

void ShuffleOrder::moved(int from, int before) {
    remap([from, before](int i) { return indexAfterMove(i, from, before); });
}

void ShuffleOrder::clear() {
    upcoming_.reset();
    history_.clear();
    cursor_ = -1;
    round_.clear();
}
