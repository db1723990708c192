/*
 * Moves a 1-based position one step either way, wrapping a result outside the library to its first
 * or last video.
 */
#include "core/playlist.h"

int nextIndex(int current, int count) {
    if (count <= 0) return 0;
    const int next = current + 1;
    return next > count || next < 1 ? 1 : next;
}

int previousIndex(int current, int count) {
    if (count <= 0 || current <= 0) return 0;
    const int previous = current - 1;
    // With 3 videos, 1 steps back to 3, as does 9.
    return previous == 0 || previous > count ? count : previous;
}

int stepIndex(int current, int count, StepDirection direction) {
    return direction == StepDirection::Forward ? nextIndex(current, count) : previousIndex(current, count);
}
