/*
 * Keeps a control's value within its limits and turns user gestures (control-click, wheel) into
 * begin-edit, value, end-edit sequences for the listener.
 */
#include "gui/Control.h"

#include <algorithm>
#include <cmath>

namespace bz::gui {

Control::Control(const Rect& rect, ControlListener* listener, int tag, const BitmapPtr& background)
    : View(rect), tag_(tag), listener_(listener) {
    if (background)
        setBackground(background);
}

float Control::clamp(float value) const {
    // NaN becomes the minimum instead of passing through std::clamp.
    if (std::isnan(value))
        return min_;
    return std::clamp(value, min_, max_);
}

void Control::setValue(float value) {
    float limited = clamp(value);
    // Only a real change marks the view dirty.
    if (value_.exchange(limited, std::memory_order_acq_rel) != limited)
        invalid();
}

float Control::normalizedValue() const {
    float range = max_ - min_;
    return range > 0 ? (value() - min_) / range : 0.0f;
}

void Control::valueChanged() {
    if (listener_)
        listener_->valueChanged(this);
}

void Control::beginEdit() {
    ++editDepth_;
    if (listener_)
        listener_->controlBeginEdit(this);
}

void Control::endEdit() {
    // An endEdit without a matching beginEdit is ignored, so the listener never sees more ends
    // than begins.
    if (editDepth_ == 0)
        return;
    --editDepth_;
    if (listener_)
        listener_->controlEndEdit(this);
}

int Control::frameIndex(int frames) const {
    if (frames <= 1)
        return 0;
    // Rounds to the nearest frame: 5 frames at 0.6 give 0.6 x 4 + 0.5 = 2.9, frame 2.
    int index = static_cast<int>(normalizedValue() * (frames - 1) + 0.5f);
    return std::clamp(index, 0, frames - 1);
}

bool Control::checkDefaultValue(Buttons buttons) {
    if ((buttons & kLButton) == 0 || (buttons & kControl) == 0)
        return false;
    beginEdit();
    setValue(default_);
    valueChanged();
    endEdit();
    return true;
}

bool Control::onWheel(Point, float distance, Buttons) {
    float before = value();
    float after = clamp(before + distance * wheelIncrement_ * (max_ - min_));
    // A notch that changes nothing is still consumed but tells the listener nothing. Example: with
    // range 0..1 and increment 0.1, one notch adds 0.1.
    if (after == before)
        return true;
    beginEdit();
    setValue(after);
    valueChanged();
    endEdit();
    return true;
}

} // namespace bz::gui
