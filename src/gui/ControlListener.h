#pragma once
// What a control tells its owner (the editor). GUI thread.
namespace bz::gui {

class Control;

class ControlListener {
  public:
    virtual ~ControlListener() = default;
    // The user changed the control's value.
    virtual void valueChanged(Control* control) = 0;
    // A gesture on the control begins and ends; value changes come in between.
    virtual void controlBeginEdit(Control* control) { (void)control; }
    virtual void controlEndEdit(Control* control) { (void)control; }
};

} // namespace bz::gui
