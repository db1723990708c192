/*
 * Supplies the byte image of the test logo and a fixed set of notification logs that live as long
 * as the process. A plain callback carries no context, so a template stamps out one function per
 * slot, and each forwards to the log with its own index. The engine's call passes through that
 * function into record(), which stores the entry and then runs the optional reaction. Tests read
 * the entries back from their own thread, so a mutex in each log guards its entries and reaction.
 */
#include "aplayer_test_support.h"

#include "util/ansi_text.h"
#include "util/file_io.h"


std::vector<std::uint8_t> logoPictureBytes() {
    const std::string bytes = readWholeFile(widenAnsi(testDataPath("logo_red_32x16.png")));
    return {bytes.begin(), bytes.end()};
}

namespace {

template <int Index>
void CALLBACK notifyInto(int previous, int next) {
    NotificationLog::slot(Index).record(previous, next);
}

// Position i must hold notifyInto<i>, because routine() picks by the log's index. Raising kSlots
// alone would leave a null routine at the end here.
constexpr APlayerNotify kRoutines[NotificationLog::kSlots] = {&notifyInto<0>, &notifyInto<1>, &notifyInto<2>};

}  // namespace

NotificationLog& NotificationLog::slot(int index) {
    // Built in place on first use; the index is not range-checked, so callers must stay within 0
    // to kSlots - 1.
    static NotificationLog logs[kSlots] = {NotificationLog(0), NotificationLog(1), NotificationLog(2)};
    return logs[index];
}

APlayerNotify NotificationLog::routine() const { return kRoutines[index_]; }

void NotificationLog::resetAll() {
    for (int i = 0; i < kSlots; ++i) {
        NotificationLog& log = slot(i);
        std::lock_guard<std::mutex> guard(log.lock_);
        log.entries_.clear();
        log.reaction_ = nullptr;
    }
}

void NotificationLog::record(int previous, int next) {
    // The reaction is copied under the lock but run after its release. It can therefore call
    // entries(), count() or setReaction() on this same log without deadlocking on the
    // non-recursive mutex.
    std::function<void(int, int)> reaction;
    {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.push_back({previous, next, ::GetCurrentThreadId()});
        reaction = reaction_;
    }
    if (reaction) reaction(previous, next);
}

std::vector<Notification> NotificationLog::entries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
}

int NotificationLog::count(int previous, int next) const {
    int found = 0;
    // Counts over a copy of the entries, so notifications arriving meanwhile neither block nor
    // disturb the loop. A match adds 1, anything else 0.
    for (const Notification& entry : entries()) found += entry.previous == previous && entry.next == next;
    return found;
}

int NotificationLog::countInto(int next) const {
    int found = 0;
    for (const Notification& entry : entries()) found += entry.next == next;
    return found;
}

void NotificationLog::setReaction(std::function<void(int previous, int next)> reaction) {
    std::lock_guard<std::mutex> guard(lock_);
    reaction_ = std::move(reaction);
}
