#pragma once
// The source side of the X drag-and-drop protocol (XDND, version 5) for one
// file: offers it as "text/uri-list", finds the drop target under the
// pointer, and answers the target's request for the data.
//
// The drag is a state machine fed by the window's own event pump: it never
// waits, so a drop target that lives on the same thread as the editor (the
// host's own window, in every in-process host) answers during the drag.
// Used by X11Window::dragFile and X11Window::pumpEvents.
#include "gui/FileDrag.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>

namespace bz::gui {

class XdndSource {
  public:
    // `window`: our window, which owns the pointer grab and the selection.
    XdndSource(::Display* display, ::Window window);
    // A drag still running is cancelled (the target hears leave).
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Starts offering `uriList` while the `dropButton` (Button1 or Button3)
    // stays down; Escape or the `cancelButton` cancels. False when the drag
    // cannot start (the button is already up, the pointer cannot be grabbed).
    // GUI thread.
    bool start(const std::string& uriList, unsigned dropButton, unsigned cancelButton);

    // Takes one event of our connection: true when it belonged to the drag
    // (the window must not handle it as well). GUI thread.
    bool handle(const XEvent& event);
    // Ends a drag whose target stopped answering. GUI thread.
    void checkTimeouts();

    bool finished() const { return state_ == State::kFinished; }
    DragResult result() const { return result_; }

  private:
    enum class State { kIdle, kDragging, kDropped, kFinished };
    using Clock = std::chrono::steady_clock;
    struct Target {
        ::Window window = 0;
        int version = 0;
    };

    Target targetAt(int rootX, int rootY);
    void send(::Window target, ::Atom type, long l0, long l1, long l2, long l3, long l4);
    void answerRequest(const XSelectionRequestEvent& request);
    void moveTo(int rootX, int rootY, ::Time time);
    void leave();
    void ungrab();
    void finish(DragResult result);

    ::Display* display_;
    ::Window window_;
    ::Atom aware_, selection_, enter_, position_, status_, leave_, drop_, finished_;
    ::Atom actionCopy_, actionMove_, uriList_, targets_;

    State state_ = State::kIdle;
    std::string offered_;
    unsigned dropButton_ = 0;
    unsigned cancelButton_ = 0;
    bool grabbed_ = false;
    Target target_;
    bool accepted_ = false;
    ::Atom acceptedAction_ = 0;
    Clock::time_point started_;
    Clock::time_point droppedAt_;
    DragResult result_ = DragResult::kNone;
};

} // namespace bz::gui
