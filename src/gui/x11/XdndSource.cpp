/*
 * Drives one file drag as the XDND source. start grabs pointer and keyboard and claims
 * XdndSelection. handle turns motion into leave, enter and position messages for the XdndAware
 * window under the pointer, and on the drop-button release it sends drop only if that window
 * accepted. After a drop the grab is freed and the drag waits for finished, answering data
 * requests meanwhile, while checkTimeouts ends whatever lingers. Each result is recorded by
 * finish, which also ungrabs, and is read through finished() and result().
 */
#include "gui/x11/XdndSource.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace bz::gui {

namespace {

// Highest version spoken; targetAt clamps a target's announced version to it.
constexpr int kVersion = 5;
// A target that takes the drop but never says so does not hold the editor
// for longer than this.
constexpr int kFinishTimeoutMs = 5000;
// Nor does a drag whose button release never arrives.
constexpr int kDragTimeoutMs = 120000;

// Monotonic milliseconds, so clock changes cannot stretch or cut the timeouts; an int holds far
// more than the two-minute limit.
int msSince(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}

} // namespace

XdndSource::XdndSource(::Display* display, ::Window window) : display_(display), window_(window) {
    aware_ = XInternAtom(display, "XdndAware", False);
    selection_ = XInternAtom(display, "XdndSelection", False);
    enter_ = XInternAtom(display, "XdndEnter", False);
    position_ = XInternAtom(display, "XdndPosition", False);
    status_ = XInternAtom(display, "XdndStatus", False);
    leave_ = XInternAtom(display, "XdndLeave", False);
    drop_ = XInternAtom(display, "XdndDrop", False);
    finished_ = XInternAtom(display, "XdndFinished", False);
    actionCopy_ = XInternAtom(display, "XdndActionCopy", False);
    actionMove_ = XInternAtom(display, "XdndActionMove", False);
    uriList_ = XInternAtom(display, "text/uri-list", False);
    targets_ = XInternAtom(display, "TARGETS", False);
}

XdndSource::~XdndSource() {
    if (state_ == State::kDragging)
        leave();
    ungrab();
}

XdndSource::Target XdndSource::targetAt(int rootX, int rootY) {
    // Walk down from the root through the windows under the pointer; the
    // first one that announces XdndAware takes the drop.
    ::Window root = DefaultRootWindow(display_);
    ::Window current = root;
    // The depth cap stops the walk on very deep trees; the root and our own window are never
    // targets, so the editor cannot drop on itself.
    for (int depth = 0; depth < 32 && current != 0; ++depth) {
        if (current != root && current != window_) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, current, aware_, 0, 1, False, XA_ATOM, &type, &format,
                                   &count, &after, &data) == Success) {
                // Anything but a single 32-bit atom counts as version 0; Xlib hands format-32 data
                // back as longs, hence the unsigned long read.
                int version = (type == XA_ATOM && format == 32 && count == 1)
                                  ? static_cast<int>(*reinterpret_cast<unsigned long*>(data))
                                  : 0;
                if (data)
                    XFree(data);
                // Below 3 the walk goes deeper; e.g. a window announcing 4 is addressed at 4, one
                // announcing 6 at 5.
                if (version >= 3)
                    return {current, version < kVersion ? version : kVersion};
            }
        }
        ::Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(display_, root, current, rootX, rootY, &x, &y, &child))
            break;
        current = child;
    }
    return {};
}

// The flush puts the message on the wire at once rather than waiting for the pump's next flush.
void XdndSource::send(::Window target, ::Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target, False, NoEventMask, &event);
    XFlush(display_);
}

// text/uri-list gets the offered bytes as 8-bit data, TARGETS the two supported atoms; any other
// target is refused with property None.
void XdndSource::answerRequest(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    ::Atom property = request.property != None ? request.property : request.target;
    if (request.selection == selection_ && request.target == uriList_) {
        XChangeProperty(display_, request.requestor, property, uriList_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered_.data()),
                        static_cast<int>(offered_.size()));
        reply.xselection.property = property;
    } else if (request.selection == selection_ && request.target == targets_) {
        ::Atom offered[] = {targets_, uriList_};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
        reply.xselection.property = property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool XdndSource::start(const std::string& uriList, unsigned dropButton, unsigned cancelButton) {
    if (state_ != State::kIdle)
        return false;
    // Nothing to drag once the button is already up.
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // The mask tells whether the drop button is still down; any dropButton other than Button1 is
    // tested against Button3's mask.
    XQueryPointer(display_, window_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    unsigned held = dropButton == Button1 ? Button1Mask : Button3Mask;
    if ((mask & held) == 0)
        return false;
    XSetSelectionOwner(display_, selection_, window_, CurrentTime);
    // Without the pointer grab, motion and release outside the window would not arrive; the
    // keyboard grab is what brings Escape here.
    if (XGrabPointer(display_, window_, False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime) != GrabSuccess)
        return false;
    XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display_);
    grabbed_ = true;
    offered_ = uriList;
    dropButton_ = dropButton;
    cancelButton_ = cancelButton;
    started_ = Clock::now();
    state_ = State::kDragging;
    // The pointer may already be over a target.
    moveTo(rx, ry, CurrentTime);
    return true;
}

// Target and acceptance are cleared even when nothing is sent, so a new target stays unaccepted
// until its own status arrives.
void XdndSource::leave() {
    if (target_.window != 0)
        send(target_.window, leave_, static_cast<long>(window_), 0, 0, 0, 0);
    target_ = {};
    accepted_ = false;
}

void XdndSource::ungrab() {
    if (!grabbed_)
        return;
    grabbed_ = false;
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    XFlush(display_);
}

// finish sends no leave; paths abandoning a live target call leave first.
void XdndSource::finish(DragResult result) {
    ungrab();
    result_ = result;
    state_ = State::kFinished;
}

void XdndSource::moveTo(int rootX, int rootY, ::Time time) {
    Target next = targetAt(rootX, rootY);
    // enter carries the version in the top byte of l1 (5 gives 0x05000000) and the one offered
    // type in l2.
    if (next.window != target_.window) {
        leave();
        target_ = next;
        if (target_.window != 0)
            send(target_.window, enter_, static_cast<long>(window_),
                 static_cast<long>(target_.version) << 24, static_cast<long>(uriList_), None, None);
    }
    // Position goes out on every motion with x in the high 16 bits, y in the low: (300, 200) gives
    // 0x012C00C8. Copy is the only action proposed.
    if (target_.window != 0)
        send(target_.window, position_, static_cast<long>(window_), 0,
             (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF), static_cast<long>(time),
             static_cast<long>(actionCopy_));
}

void XdndSource::checkTimeouts() {
    if (state_ == State::kDragging && msSince(started_) > kDragTimeoutMs) {
        leave();
        finish(DragResult::kNone);
    } else if (state_ == State::kDropped && msSince(droppedAt_) > kFinishTimeoutMs) {
        finish(DragResult::kNone);
    }
}

bool XdndSource::handle(const XEvent& event) {
    // Outside dragging and dropped nothing is claimed; once dropped only status, finished and
    // selection requests are, so input goes back to the window.
    if (state_ != State::kDragging && state_ != State::kDropped)
        return false;
    const bool dragging = state_ == State::kDragging;
    switch (event.type) {
    case MotionNotify:
        if (!dragging)
            return false;
        moveTo(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
        return true;
    case ButtonPress:
        if (!dragging)
            return false;
        if (event.xbutton.button == cancelButton_) {
            leave();
            finish(DragResult::kNone);
        }
        return true;
    case ButtonRelease:
        if (!dragging)
            return false;
        // Releases of other buttons, like presses other than the cancel button, are swallowed
        // without ending the drag.
        if (event.xbutton.button != dropButton_)
            return true;
        // Drop needs the current target's last status to accept; otherwise leave and no result.
        // After drop the grab goes at once while the state waits for finished.
        if (target_.window != 0 && accepted_) {
            send(target_.window, drop_, static_cast<long>(window_), 0,
                 static_cast<long>(event.xbutton.time), 0, 0);
            state_ = State::kDropped;
            droppedAt_ = Clock::now();
            ungrab();
        } else {
            leave();
            finish(DragResult::kNone);
        }
        return true;
    case KeyPress:
    case KeyRelease:
        if (!dragging)
            return false;
        if (event.type == KeyPress &&
            XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0) == XK_Escape) {
            leave();
            finish(DragResult::kNone);
        }
        return true;
    case ClientMessage:
        // Only the current target's status counts, so a late one from a window already left is
        // ignored; bit 0 of l1 is accept, l4 the action.
        if (event.xclient.message_type == status_ &&
            static_cast<::Window>(event.xclient.data.l[0]) == target_.window) {
            accepted_ = (event.xclient.data.l[1] & 1) != 0;
            acceptedAction_ = static_cast<::Atom>(event.xclient.data.l[4]);
            return true;
        }
        if (event.xclient.message_type == finished_) {
            if (!dragging) {
                // Before version 5 finished has no success flag or action, so it counts as success
                // with the last status's action; move gives kMoved, any other action kCopied.
                bool success = target_.version < 5 || (event.xclient.data.l[1] & 1) != 0;
                ::Atom action = target_.version >= 5 ? static_cast<::Atom>(event.xclient.data.l[2])
                                                     : acceptedAction_;
                finish(success ? (action == actionMove_ ? DragResult::kMoved : DragResult::kCopied)
                               : DragResult::kNone);
            }
            return true;
        }
        return false;
    case SelectionRequest:
        if (event.xselectionrequest.selection != selection_)
            return false;
        answerRequest(event.xselectionrequest);
        return true;
    default:
        return false;
    }
}

} // namespace bz::gui
