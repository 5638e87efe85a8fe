#pragma once
// The host's own top-level window, which a plug-in editor opens inside.
// Exists only where an X display can be reached. GUI thread.
#include <memory>

namespace bz::test {

class HostWindow {
  public:
    // The window, or null when there is no display (or no X11 in the build).
    static std::unique_ptr<HostWindow> open(int width, int height);
    virtual ~HostWindow() = default;

    // The handle that effEditOpen takes (the window id).
    virtual void* handle() const = 0;
    // Handles the host connection's pending events.
    virtual void pump() = 0;
};

} // namespace bz::test
