/*
 * Draws a one-line progress bar on standard error and clears it again. It draws only when the bar
 * was wanted and standard error is a terminal, and redraws at most every 100 ms, except on
 * completion. finish() erases the line only if something was drawn, and the destructor calls it,
 * so an abandoned bar does not leave a half line.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bz::render {

namespace {
constexpr int kWidth = 30;
constexpr auto kInterval = std::chrono::milliseconds(100);
} // namespace

ProgressBar::ProgressBar(bool wanted) : enabled_(wanted && isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(double fraction, const std::string& text) {
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A fraction of 1 or more always redraws, so the full bar is not throttled away.
    if (drawn_ && now - last_ < kInterval && fraction < 1.0)
        return;
    last_ = now;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounds to the nearest cell: 0.5 × 30 + 0.5 gives 15 of 30 filled.
    const int filled = static_cast<int>(fraction * kWidth + 0.5);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    // \r returns to the start of the line, and \033[K erases what a longer previous text left
    // behind.
    std::fprintf(stderr, "\r[%s] %3d%% %s\033[K", bar.c_str(), static_cast<int>(fraction * 100.0),
                 text.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        drawn_ = false;
    }
}

} // namespace bz::render
