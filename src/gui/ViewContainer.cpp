/*
 * Owns child views in a vector of unique pointers and passes drawing, hit-testing and dirty
 * collection down the tree. Removing a child first makes the frame forget the child and all its
 * descendants and redraw its area, then detaches it, and only then destroys it. Drawing goes in
 * insertion order and hit-testing in reverse, so the last child added is drawn on top and gets the
 * mouse first.
 */
#include "gui/ViewContainer.h"

#include "gui/DrawContext.h"
#include "gui/Frame.h"

#include <algorithm>

namespace bz::gui {

ViewContainer::ViewContainer(const Rect& rect) : View(rect) {}

ViewContainer::~ViewContainer() {
    removeAll();
}

View* ViewContainer::addView(std::unique_ptr<View> view) {
    View* raw = view.get();
    children_.push_back(std::move(view));
    raw->attached(this);
    return raw;
}

void ViewContainer::detach(View* view) {
    if (Frame* f = frame()) {
        f->forgetView(view);
        if (auto* c = dynamic_cast<ViewContainer*>(view))
            c->forEachDescendant([f](View* v) { f->forgetView(v); });
        f->invalidRect(view->rect());
    }
    view->removed();
}

bool ViewContainer::removeView(View* view) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [view](const auto& child) { return child.get() == view; });
    if (it == children_.end())
        return false;
    detach(view);
    // The child is destroyed at the end of the call, after it has left the list.
    std::unique_ptr<View> doomed = std::move(*it);
    children_.erase(it);
    return true;
}

void ViewContainer::removeAll() {
    while (!children_.empty())
        removeView(children_.back().get());
}

void ViewContainer::draw(DrawContext& context) {
    drawArea(context, rect());
}

void ViewContainer::drawArea(DrawContext& context, const Rect& area) {
    View::draw(context);
    for (auto& child : children_) {
        if (!child->isVisible() || !child->rect().intersects(area))
            continue;
        // Nested containers get the same area, so they also skip their children outside it.
        if (auto* c = dynamic_cast<ViewContainer*>(child.get()))
            c->drawArea(context, area);
        else
            child->draw(context);
    }
}

View* ViewContainer::viewAt(Point where) {
    if (!isVisible() || !rect().contains(where))
        return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (View* hit = (*it)->viewAt(where))
            return hit;
    }
    // A click that misses every child goes to the container only when it takes the mouse.
    return isMouseEnabled() ? this : nullptr;
}

void ViewContainer::collectDirty(std::vector<Rect>& out) {
    View::collectDirty(out);
    for (auto& child : children_)
        child->collectDirty(out);
}

} // namespace bz::gui
