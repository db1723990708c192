#include "core/playlist.h"

int nextIndex(int current, int count) {
    if (count <= 0) return 0;
    const int next = current + 1;
    return next > count || next < 1 ? 1 : next;
}

int previousIndex(int current, int count) {
    if (count <= 0 || current <= 0) return 0;
    const int previous = current - 1;
    return previous == 0 || previous > count ? count : previous;
}

int advanceAfterEnd(int current, int count, const std::function<bool(int index)>& fileExists) {
    const int next = nextIndex(current, count);
    if (next == 0 || fileExists(next)) return next;
    return nextIndex(next, count);
}
