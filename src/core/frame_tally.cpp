#include "core/frame_tally.h"

#include <cstdio>
#include <cstdlib>

void FrameTally::drew(std::uint64_t nowMs) {
    if (frames_ == 0) firstMs_ = nowMs;
    lastMs_ = nowMs;
    ++frames_;
}

std::optional<double> FrameTally::perSecond() const {
    if (frames_ < 2 || lastMs_ <= firstMs_) return std::nullopt;
    return static_cast<double>(frames_ - 1) * 1000.0 / static_cast<double>(lastMs_ - firstMs_);
}

std::string FrameTally::note() const {
    const std::optional<double> rate = perSecond();
    if (!rate) return {};
    char figures[96];
    std::snprintf(figures, sizeof(figures), "%lld in %.1f s, %.1f a second", static_cast<long long>(frames_),
                  static_cast<double>(lastMs_ - firstMs_) / 1000.0, *rate);
    return std::string(kFramesDrawnNote) + figures;
}

std::optional<double> framesPerSecondInTrace(std::string_view trace) {
    const std::size_t note = trace.rfind(kFramesDrawnNote);
    if (note == std::string_view::npos) return std::nullopt;
    const std::string_view rest = trace.substr(note);
    const std::size_t comma = rest.find(", ");
    const std::size_t lineEnd = rest.find('\n');
    if (comma == std::string_view::npos || (lineEnd != std::string_view::npos && comma > lineEnd)) return std::nullopt;
    const std::string figure(rest.substr(comma + 2, 32));
    char* end = nullptr;
    const double rate = std::strtod(figure.c_str(), &end);
    if (end == figure.c_str() || std::string_view(end).rfind(" a second", 0) != 0) return std::nullopt;
    return rate;
}
