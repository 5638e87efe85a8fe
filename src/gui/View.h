#pragma once
// Base of everything shown in a Frame: a rectangle in frame coordinates that
// draws itself and may take the mouse.
//
// The toolkit in brief (all classes in bz::gui):
//   Frame          the root container; owns the window (PlatformWindow) while
//                  open, the back buffer, mouse capture, tooltips; idle() pumps it
//   ViewContainer  owns child views, draws and hit-tests them in order
//   Control        a View with a normalised value, a tag and a ControlListener
//   AnimKnob, OnOffButton, KickButton, VerticalSwitch, ParamDisplay,
//   TextLabel, OptionMenu, VuMeter, SplashScreen   the standard controls
//   Bitmap, Assets  pictures and the embedded PNGs by file name
//   Timer          periodic callbacks on the GUI thread
// Coordinates are frame pixels everywhere, children included.
//
// Threads: everything runs on the GUI thread, except what is marked
// "any thread" (setting a control's value and marking a view dirty), which the
// editor may do from a report under its own mutex; see Frame::setDrawMutex.
#include "gui/Bitmap.h"
#include "gui/Geometry.h"
#include "gui/MouseEvent.h"

#include <atomic>
#include <string>
#include <vector>

namespace bz::gui {

class DrawContext;
class Frame;
class ViewContainer;

class View {
  public:
    explicit View(const Rect& rect);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& rect() const { return rect_; }
    virtual void setRect(const Rect& rect);

    // Draws the background bitmap (top-left aligned); subclasses add to it.
    virtual void draw(DrawContext& context);

    // Mouse handling; `where` in frame coordinates. A press that answers
    // kHandled captures the mouse: moves and the release come to this view even
    // outside its rectangle.
    virtual MouseResult onMouseDown(Point where, Buttons buttons);
    virtual MouseResult onMouseMoved(Point where, Buttons buttons);
    virtual MouseResult onMouseUp(Point where, Buttons buttons);
    // `distance` in notches, positive away from the user. True when handled.
    virtual bool onWheel(Point where, float distance, Buttons buttons);
    virtual void onMouseEntered(Point where, Buttons buttons);
    virtual void onMouseExited(Point where, Buttons buttons);

    // Where the view answers the mouse; its rectangle unless set (a picture
    // that draws on part of its rectangle answers only there). Frame
    // coordinates; an empty area means the whole rectangle.
    void setHitArea(const Rect& area) { hitArea_ = area; }
    Rect hitArea() const { return hitArea_.isEmpty() ? rect_ : hitArea_; }

    // The deepest visible, mouse-enabled view under `where`, or null.
    virtual View* viewAt(Point where);

    void setBackground(const BitmapPtr& bitmap);
    const BitmapPtr& background() const { return background_; }

    void setTooltip(const std::string& text) { tooltip_ = text; }
    // A view whose tooltip tells its value keeps it shown while the user
    // drags it (knobs); others hide their tooltip during a gesture.
    virtual bool showsTooltipWhileDragged() const { return false; }
    const std::string& tooltip() const { return tooltip_; }

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    bool isMouseEnabled() const { return mouseEnabled_; }

    // Marks the view for redrawing at the next idle. Any thread.
    void invalid() { dirty_.store(true, std::memory_order_release); }
    bool isDirty() const { return dirty_.load(std::memory_order_acquire); }
    void setDirty(bool dirty) { dirty_.store(dirty, std::memory_order_release); }
    // Appends the rectangles to redraw and clears the dirty marks.
    virtual void collectDirty(std::vector<Rect>& out);

    ViewContainer* parent() const { return parent_; }
    // The frame this view is shown in, or null while detached.
    Frame* frame() const;

  protected:
    friend class ViewContainer;
    virtual void attached(ViewContainer* parent);
    virtual void removed();

  private:
    Rect rect_;
    Rect hitArea_;
    BitmapPtr background_;
    std::string tooltip_;
    ViewContainer* parent_ = nullptr;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::atomic<bool> dirty_{true};
};

} // namespace bz::gui
