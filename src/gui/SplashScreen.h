#pragma once
// A click area that shows a picture over the frame (an "about" box); a click
// anywhere while it shows hides it. The value is 1 while shown, and the
// listener hears of both changes.
#include "gui/Control.h"

namespace bz::gui {

class SplashView;

class SplashScreen : public Control {
  public:
    // `area`: where a click opens it; `bitmap` is shown with its top-left at `at`.
    SplashScreen(const Rect& area, ControlListener* listener, int tag, const BitmapPtr& bitmap,
                 Point at);
    ~SplashScreen() override;

    void open();
    void unSplash();
    bool isShown() const { return splash_ != nullptr; }

    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    bool onWheel(Point where, float distance, Buttons buttons) override;

  private:
    friend class SplashView;
    BitmapPtr picture_;
    Point at_;
    SplashView* splash_ = nullptr;
};

// The shown picture; takes every click while it is up.
class SplashView : public View {
  public:
    SplashView(SplashScreen& owner, const BitmapPtr& picture, Point at);
    ~SplashView() override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    View* viewAt(Point) override { return this; }

  private:
    SplashScreen& owner_;
};

} // namespace bz::gui
