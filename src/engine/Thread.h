#pragma once
// Holds a thread started on a function. The owner joins it; releasing the
// holder does not.
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

namespace bz {

class Thread {
  public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts a thread running `function`; a holder starts one thread only
    // (std::logic_error otherwise). Owner thread.
    void start(const boost::function<void()>& function);

    // Waits for the thread to end; nothing when none was started or it was
    // joined already. Owner thread, never the held thread itself.
    void join();

    // The running thread, or null before start. Owner thread.
    boost::shared_ptr<boost::thread> getThread() const { return thread; }
    bool isStarted() const { return started; } // owner thread

  private:
    bool started = false;
    boost::shared_ptr<boost::thread> thread;
};

} // namespace bz
