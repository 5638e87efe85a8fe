/*
 * Implements the base view: its rectangle, visibility and dirty mark, and the parent link that
 * ViewContainer sets through attached and removed. Changes of place or visibility ask the owning
 * frame to redraw the old area. collectDirty reports the view's rectangle once per marking.
 */
#include "gui/View.h"

#include "gui/DrawContext.h"
#include "gui/Frame.h"

namespace bz::gui {

View::View(const Rect& rect) : rect_(rect) {}

View::~View() = default;

void View::setRect(const Rect& rect) {
    if (rect == rect_)
        return;
    // Both the old and the new place need drawing.
    if (Frame* f = frame())
        f->invalidRect(rect_);
    // A set hit area moves by the same offset as the view, so it stays over the same part of a
    // view moved 10 pixels right.
    if (!hitArea_.isEmpty())
        hitArea_ = hitArea_.offset(rect.left - rect_.left, rect.top - rect_.top);
    rect_ = rect;
    invalid();
}

void View::draw(DrawContext& context) {
    if (background_)
        context.drawBitmap(*background_, rect_, {0, 0});
    setDirty(false);
}

MouseResult View::onMouseDown(Point, Buttons) {
    return MouseResult::kNotHandled;
}
MouseResult View::onMouseMoved(Point, Buttons) {
    return MouseResult::kNotHandled;
}
MouseResult View::onMouseUp(Point, Buttons) {
    return MouseResult::kNotHandled;
}
bool View::onWheel(Point, float, Buttons) {
    return false;
}
void View::onMouseEntered(Point, Buttons) {}
void View::onMouseExited(Point, Buttons) {}

View* View::viewAt(Point where) {
    return visible_ && mouseEnabled_ && hitArea().contains(where) ? this : nullptr;
}

void View::setBackground(const BitmapPtr& bitmap) {
    background_ = bitmap;
    invalid();
}

void View::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (Frame* f = frame())
        f->invalidRect(rect_);
}

void View::collectDirty(std::vector<Rect>& out) {
    // exchange reads and clears the mark in one step, so a mark set from another thread between a
    // read and a clear is not lost.
    if (dirty_.exchange(false, std::memory_order_acq_rel) && visible_)
        out.push_back(rect_);
}

Frame* View::frame() const {
    const View* view = this;
    // The top ancestor is found by following parents; the result is null unless that ancestor is a
    // Frame.
    while (view->parent_)
        view = view->parent_;
    return dynamic_cast<Frame*>(const_cast<View*>(view));
}

void View::attached(ViewContainer* parent) {
    parent_ = parent;
    invalid();
}

void View::removed() {
    parent_ = nullptr;
}

} // namespace bz::gui
