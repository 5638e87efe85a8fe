#pragma once
// Periodic callbacks on the GUI thread. Running timers are fired from
// Frame::idle (any open frame fires every due timer), so their resolution is
// the host's idle period.
#include <cstdint>
#include <functional>

namespace bz::gui {

using TimeMs = std::uint64_t;

// Milliseconds of a monotonic clock. Any thread.
TimeMs nowMs();

class Timer {
  public:
    Timer(int periodMs, std::function<void()> callback);
    ~Timer(); // stops the timer
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // GUI thread. The first tick comes one period after `now`.
    void start(TimeMs now = nowMs());
    void stop();
    bool isRunning() const { return running_; }
    int period() const { return periodMs_; }
    // Runs the callback once, now.
    void fire();

    // Fires every running timer whose time has come, at most once each.
    // GUI thread.
    static void fireDue(TimeMs now);

  private:
    int periodMs_;
    std::function<void()> callback_;
    TimeMs due_ = 0;
    bool running_ = false;
};

} // namespace bz::gui
