#pragma once
// The editor's listener as seen by a thread that notifies it. Clearing the
// slot waits until no notification is running, so the editor may destroy
// its listener as soon as `set(nullptr)` returns; the notifying thread
// never waits.
#include "events/BZEventListener.h"

#include <atomic>
#include <thread>

namespace bz::audio {

class ListenerSlot {
  public:
    using Listener = biz::brenzo::util::BZEventListener;

    // Replaces the listener (null clears it), then waits for notifications
    // still using the old one. GUI thread; never the notifying thread.
    void set(Listener* newListener) {
        listener.store(newListener);
        while (users.load() != 0)
            std::this_thread::yield();
    }

    Listener* get() const { return listener.load(); } // any thread

    // Calls `call(listener)` when a listener is set. Notifying thread.
    template <typename Call> void notify(Call&& call) {
        users.fetch_add(1);
        if (Listener* l = listener.load())
            call(*l);
        users.fetch_sub(1);
    }

  private:
    std::atomic<Listener*> listener{nullptr};
    std::atomic<int> users{0};
};

} // namespace bz::audio
