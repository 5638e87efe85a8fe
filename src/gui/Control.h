#pragma once
// A view with a value, a tag and a listener. The value is normalised (0..1)
// unless a control says otherwise (OptionMenu holds an index); it is kept
// within [minimum, maximum]. Bitmap strips show the frame
// round(normalised value x (frames - 1)).
#include "gui/ControlListener.h"
#include "gui/View.h"

#include <atomic>

namespace bz::gui {

class Control : public View {
  public:
    Control(const Rect& rect, ControlListener* listener, int tag,
            const BitmapPtr& background = BitmapPtr());

    // Any thread (under the owner's lock). Marks the view dirty on a change.
    virtual void setValue(float value);
    float value() const { return value_.load(std::memory_order_acquire); }
    // The value mapped to 0..1 through minimum and maximum.
    float normalizedValue() const;

    void setMin(float minimum) { min_ = minimum; }
    void setMax(float maximum) { max_ = maximum; }
    float min() const { return min_; }
    float max() const { return max_; }
    // The value a control-click sets.
    void setDefaultValue(float value) { default_ = value; }
    float defaultValue() const { return default_; }
    // Change of value per wheel notch.
    void setWheelIncrement(float increment) { wheelIncrement_ = increment; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    ControlListener* listener() const { return listener_; }
    void setListener(ControlListener* listener) { listener_ = listener; }

    // Tells the listener; GUI thread.
    void valueChanged();
    void beginEdit();
    void endEdit();
    bool isEditing() const { return editDepth_ > 0; }

    // Frame of a strip of `frames` frames for the current value.
    int frameIndex(int frames) const;

    bool onWheel(Point where, float distance, Buttons buttons) override;

  protected:
    // A control-click with the left button sets the default value: begins an
    // edit, sets it, tells the listener, ends the edit and answers true.
    bool checkDefaultValue(Buttons buttons);
    float clamp(float value) const;

  private:
    std::atomic<float> value_{0.0f};
    float min_ = 0.0f;
    float max_ = 1.0f;
    float default_ = 0.5f;
    float wheelIncrement_ = 0.1f;
    int tag_;
    ControlListener* listener_;
    int editDepth_ = 0;
};

} // namespace bz::gui
