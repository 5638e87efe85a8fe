/*
 * Keeps a process-wide list of running timers guarded by one mutex. start adds a timer and sets
 * its due time, and stop or the destructor removes it. fireDue walks a copy of the list, fires
 * each timer whose due time has passed, and moves that time forward by whole periods. Callbacks
 * run outside the lock, so they may start, stop or destroy timers during a pass.
 */
#include "gui/Timer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace bz::gui {

namespace {

// The running timers of the process.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::vector<Timer*>& registry() {
    static std::vector<Timer*> timers;
    return timers;
}

bool isRegistered(Timer* timer) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& timers = registry();
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

} // namespace

TimeMs nowMs() {
    using namespace std::chrono;
    return static_cast<TimeMs>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Timer::Timer(int periodMs, std::function<void()> callback)
    : periodMs_(std::max(1, periodMs)), callback_(std::move(callback)) {}

Timer::~Timer() {
    stop();
}

void Timer::start(TimeMs now) {
    // Restarting a running timer only moves its due time; the running flag keeps it from being
    // listed twice.
    due_ = now + periodMs_;
    if (running_)
        return;
    running_ = true;
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(this);
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& timers = registry();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::fire() {
    if (callback_)
        callback_();
}

void Timer::fireDue(TimeMs now) {
    std::vector<Timer*> snapshot;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        snapshot = registry();
    }
    for (Timer* timer : snapshot) {
        // A callback may have stopped or destroyed a later timer.
        if (!isRegistered(timer) || now < timer->due_)
            continue;
        // Skip missed ticks rather than firing a burst.
        timer->due_ = now - (now - timer->due_) % timer->periodMs_ + timer->periodMs_;
        timer->fire();
    }
}

} // namespace bz::gui
