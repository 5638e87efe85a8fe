#pragma once
// The source side of the X drag-and-drop protocol (XDND, version 5) for one
// file: offers it as "text/uri-list", finds the drop target under the
// pointer, and answers the target's request for the data. Used by
// X11Window::dragFile.
#include "gui/FileDrag.h"

#include <X11/Xlib.h>

#include <string>

namespace bz::gui {

class XdndSource {
  public:
    // `window`: our window, which owns the pointer grab and the selection.
    XdndSource(::Display* display, ::Window window);

    // Runs the drag until the `dropButton` (Button1 or Button3) is released
    // or the drag is cancelled by Escape or the `cancelButton`. `onExpose`
    // receives the Expose events of our window that arrive meanwhile.
    // GUI thread.
    DragResult run(const std::string& uriList, unsigned dropButton, unsigned cancelButton,
                   void (*onExpose)(void* context, const XEvent& event), void* context);

  private:
    struct Target {
        ::Window window = 0;
        int version = 0;
    };

    Target targetAt(int rootX, int rootY);
    void send(::Window target, ::Atom type, long l0, long l1, long l2, long l3, long l4);
    void answerRequest(const XSelectionRequestEvent& request, const std::string& data);
    bool waitEvent(XEvent& event, int timeoutMs);

    ::Display* display_;
    ::Window window_;
    ::Atom aware_, selection_, enter_, position_, status_, leave_, drop_, finished_;
    ::Atom actionCopy_, actionMove_, uriList_, targets_;
};

} // namespace bz::gui
