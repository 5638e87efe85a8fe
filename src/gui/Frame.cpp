/*
 * Runs the top-level view: owns the platform window, an off-screen back buffer, the queued dirty
 * areas and the tooltip, and routes pointer events to views. Each idle pass pumps window events,
 * fires due timers, shows a tooltip after the hover delay, then redraws merged dirty areas into
 * the back buffer and presents them. A handled press captures its view until mouseUp, endGesture
 * or dragFile; a modal view takes the hits while set. Timers and drawing run under drawMutex_ when
 * one is set.
 */
#include "gui/Frame.h"

#include "gui/Surface.h"
#include "gui/SurfaceDrawContext.h"

#include <optional>

namespace bz::gui {

namespace {

// Merges overlapping rectangles so that no area is drawn twice.
std::vector<Rect> merged(std::vector<Rect> rects, const Rect& bounds) {
    // Each rect is clipped to bounds and united with every overlapping one; a union can reach
    // rects it did not touch before, so the scan repeats until nothing overlaps. Example:
    // (0,0,10,10) and (5,5,15,15) become (0,0,15,15). Past 24 areas they collapse into one
    // bounding rect.
    std::vector<Rect> out;
    for (Rect r : rects) {
        r = r.intersected(bounds);
        if (r.isEmpty())
            continue;
        bool grew = true;
        while (grew) {
            grew = false;
            for (auto it = out.begin(); it != out.end(); ++it) {
                if (it->intersects(r)) {
                    r = r.united(*it);
                    out.erase(it);
                    grew = true;
                    break;
                }
            }
        }
        out.push_back(r);
    }
    if (out.size() > 24) {
        Rect all;
        for (const Rect& r : out)
            all = all.united(r);
        out.assign(1, all);
    }
    return out;
}

} // namespace

Frame::Frame(const Rect& size, const BitmapPtr& background) : ViewContainer(size), clock_(nowMs) {
    if (background)
        setBackground(background);
}

Frame::~Frame() {
    close();
    // Children go before the members they may still refer to.
    removeAll();
}

void Frame::open(void* parent) {
    // Closing first lets open be called again; the whole area is queued so the first idle paints
    // everything.
    close();
    backBuffer_ = std::make_unique<Surface>(rect().width(), rect().height(), scale_);
    window_ = createPlatformWindow(parent, rect(), *this);
    invalidRect(rect());
}

void Frame::close() {
    window_.reset();
    backBuffer_.reset();
    pending_.clear();
}

void Frame::idle() {
    idleAt(clock_());
}

void Frame::idleAt(TimeMs now) {
    if (window_)
        window_->pumpEvents();
    {
        // Timer callbacks read controls that reports change under this mutex.
        std::optional<std::lock_guard<std::recursive_mutex>> lock;
        if (drawMutex_)
            lock.emplace(*drawMutex_);
        Timer::fireDue(now);
    }
    // A tooltip needs tooltips enabled, a hovered view with text, no gesture, no modal view, and
    // the pointer resting for tooltipDelay_ milliseconds.
    if (tooltipsEnabled_ && hover_ && !capture_ && !modal_ && !tooltip_.isVisible() &&
        !hover_->tooltip().empty() && now >= hoverSince_ + static_cast<TimeMs>(tooltipDelay_))
        tooltip_.show(hover_->tooltip(), pointer_, rect());
    if (window_)
        redrawDirty();
}

void Frame::redrawDirty() {
    std::vector<Rect> dirty;
    {
        std::optional<std::lock_guard<std::recursive_mutex>> lock;
        if (drawMutex_)
            lock.emplace(*drawMutex_);
        // Views' and the tooltip's dirty areas join those queued by invalidRect before merging.
        // The lock covers collecting and drawing; presenting happens after it is released.
        collectDirty(dirty);
        dirty.insert(dirty.end(), pending_.begin(), pending_.end());
        pending_.clear();
        dirty = merged(std::move(dirty), rect());
        if (dirty.empty())
            return;
        SurfaceDrawContext context(*backBuffer_);
        for (const Rect& area : dirty) {
            context.save();
            context.clipRect(area);
            drawArea(context, area);
            context.restore();
        }
    }
    window_->present(*backBuffer_, dirty);
}

void Frame::drawArea(DrawContext& context, const Rect& area) {
    ViewContainer::drawArea(context, area);
    // The tooltip draws over the views, and only when its area is being redrawn.
    if (tooltip_.isVisible() && tooltip_.rect().intersects(area))
        tooltip_.draw(context);
}

void Frame::collectDirty(std::vector<Rect>& out) {
    ViewContainer::collectDirty(out);
    tooltip_.collectDirty(out);
}

DragResult Frame::dragFile(const std::string& path, Buttons buttons) {
    DragResult result = DragResult::kNone;
    // A set dragHandler_ takes precedence over the window's own drag.
    if (dragHandler_)
        result = dragHandler_(path);
    else if (window_)
        result = window_->dragFile(path, buttons);
    // The drag took the button's release: no view waits for it any more.
    capture_ = nullptr;
    return result;
}

void Frame::invalidRect(const Rect& area) {
    if (!area.isEmpty())
        pending_.push_back(area);
}

void Frame::render(Surface& target) {
    std::optional<std::lock_guard<std::recursive_mutex>> lock;
    if (drawMutex_)
        lock.emplace(*drawMutex_);
    SurfaceDrawContext context(target);
    drawArea(context, rect());
}

bool Frame::renderToPng(const std::string& path) {
    Surface target(rect().width(), rect().height());
    render(target);
    return target.writePng(path);
}

View* Frame::hitTest(Point where) {
    // With a modal view only it is hit, anywhere on the frame, or nothing while it is hidden; a
    // hit on the frame itself counts as none.
    if (modal_)
        return modal_->isVisible() ? modal_ : nullptr;
    View* hit = viewAt(where);
    return hit == this ? nullptr : hit;
}

void Frame::setHover(View* view, Point where, Buttons buttons) {
    pointer_ = where;
    if (view == hover_)
        return;
    if (hover_)
        hover_->onMouseExited(where, buttons);
    hover_ = view;
    hoverSince_ = clock_();
    // The tooltip's area is queued before hiding it so the next redraw erases it.
    if (tooltip_.isVisible()) {
        invalidRect(tooltip_.rect());
        tooltip_.hide();
    }
    if (hover_)
        hover_->onMouseEntered(where, buttons);
}

void Frame::mouseDown(Point where, Buttons buttons) {
    if (tooltip_.isVisible()) {
        invalidRect(tooltip_.rect());
        tooltip_.hide();
    }
    // Never start a second gesture before the first has ended.
    if (capture_)
        return;
    pointer_ = where;
    View* target = hitTest(where);
    if (!target)
        return;
    // Only a press the view handles captures it, so that view receives the moves and the release.
    if (target->onMouseDown(where, buttons) == MouseResult::kHandled)
        capture_ = target;
    // The press may have removed the view or opened a modal view.
    hoverSince_ = clock_();
}

void Frame::mouseMoved(Point where, Buttons buttons) {
    pointer_ = where;
    if (capture_) {
        capture_->onMouseMoved(where, buttons);
        // The value follows the pointer while a knob turns.
        if (tooltipsEnabled_ && capture_ && capture_->showsTooltipWhileDragged() &&
            !capture_->tooltip().empty()) {
            if (tooltip_.isVisible())
                invalidRect(tooltip_.rect());
            tooltip_.show(capture_->tooltip(), pointer_, rect());
            invalidRect(tooltip_.rect());
        }
        return;
    }
    View* target = hitTest(where);
    // While a modal view is set, hitTest can return it for a point outside its rect; hover then
    // goes to none, yet the modal view still gets the move.
    setHover(target && target->rect().contains(where) ? target : nullptr, where, buttons);
    if (modal_ && target)
        target->onMouseMoved(where, buttons);
}

void Frame::mouseUp(Point where, Buttons buttons) {
    View* target = capture_;
    // Capture is cleared before onMouseUp, and the buttons are masked, so the following mouseMoved
    // treats the pointer as free and updates hover.
    capture_ = nullptr;
    if (target)
        target->onMouseUp(where, buttons);
    mouseMoved(where, buttons & ~(kLButton | kMButton | kRButton));
}

void Frame::endGesture() {
    View* target = capture_;
    capture_ = nullptr;
    // The view gets a release at the last pointer position with no buttons.
    if (target)
        target->onMouseUp(pointer_, 0);
}

void Frame::wheel(Point where, float distance, Buttons buttons) {
    if (capture_)
        return;
    if (View* target = hitTest(where))
        target->onWheel(where, distance, buttons);
}

void Frame::mouseExited(Point where, Buttons buttons) {
    if (!capture_)
        setHover(nullptr, where, buttons);
}

void Frame::setModalView(View* view) {
    modal_ = view;
    // Clearing hover sends the hovered view its exit before the modal view takes the events.
    if (view)
        setHover(nullptr, pointer_, 0);
}

void Frame::setTooltipsEnabled(bool enabled, int delayMs) {
    tooltipsEnabled_ = enabled;
    tooltipDelay_ = delayMs;
    if (!enabled && tooltip_.isVisible()) {
        invalidRect(tooltip_.rect());
        tooltip_.hide();
    }
}

// Clears every pointer naming `view`, so no later event reaches it.
void Frame::forgetView(View* view) {
    if (capture_ == view)
        capture_ = nullptr;
    if (hover_ == view)
        hover_ = nullptr;
    if (modal_ == view)
        modal_ = nullptr;
}

} // namespace bz::gui
