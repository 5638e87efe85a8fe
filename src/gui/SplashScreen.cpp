/*
 * open adds a SplashView to the frame as the modal view and reports the maximum; unSplash removes
 * it and reports the minimum. Each side clears the other's pointer so neither points at a gone
 * view.
 */
#include "gui/SplashScreen.h"

#include "gui/Frame.h"

namespace bz::gui {

SplashScreen::SplashScreen(const Rect& area, ControlListener* listener, int tag,
                           const BitmapPtr& bitmap, Point at)
    : Control(area, listener, tag), picture_(bitmap), at_(at) {}

SplashScreen::~SplashScreen() {
    if (splash_) {
        // Cleared before removal, so SplashView's destructor finds nothing to clear.
        SplashView* view = splash_;
        splash_ = nullptr;
        if (Frame* f = view->frame())
            f->removeView(view);
    }
}

void SplashScreen::draw(DrawContext&) {
    setDirty(false);
}

void SplashScreen::open() {
    Frame* f = frame();
    // Does nothing while shown, outside a frame, or without a picture.
    if (splash_ || !f || !picture_)
        return;
    splash_ = f->add(std::make_unique<SplashView>(*this, picture_, at_));
    f->setModalView(splash_);
    beginEdit();
    setValue(max());
    valueChanged();
    endEdit();
}

void SplashScreen::unSplash() {
    if (!splash_)
        return;
    SplashView* view = splash_;
    splash_ = nullptr;
    if (Frame* f = view->frame()) {
        f->setModalView(nullptr);
        f->removeView(view);
    }
    beginEdit();
    setValue(min());
    valueChanged();
    endEdit();
}

MouseResult SplashScreen::onMouseDown(Point, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    open();
    return MouseResult::kDone;
}

bool SplashScreen::onWheel(Point, float, Buttons) {
    return false;
}

SplashView::SplashView(SplashScreen& owner, const BitmapPtr& picture, Point at)
    : View(Rect::fromSize(at.x, at.y, picture->width(), picture->height())), owner_(owner) {
    setBackground(picture);
}

SplashView::~SplashView() {
    // A view removed by the frame rather than by unSplash also leaves the owner not shown.
    if (owner_.splash_ == this)
        owner_.splash_ = nullptr;
}

MouseResult SplashView::onMouseDown(Point, Buttons) {
    owner_.unSplash();
    return MouseResult::kDone;
}

} // namespace bz::gui
