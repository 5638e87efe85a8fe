/*
 * `start` throws on a second call, and `join` does nothing when no thread was started or it has
 * already ended.
 */
#include "engine/Thread.h"

#include <stdexcept>

namespace bz {

Thread::~Thread() = default;

void Thread::start(const boost::function<void()>& function) {
    if (started)
        throw std::logic_error("Thread::bz::Thread::start: The thread has already been started");
    thread.reset(new boost::thread(function));
    started = true;
}

void Thread::join() {
    if (thread && thread->joinable())
        thread->join();
}

} // namespace bz
