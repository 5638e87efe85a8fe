#pragma once
// A momentary button that tells its listener at once: 1 (its maximum) when
// pressed, 0 when released, inside or outside the button. So the bound
// parameter is on exactly while the button is held. GUI thread.
#include "gui/KickButton.h"

class BZKickButton : public bz::gui::KickButton {
  public:
    using KickButton::KickButton;

    bz::gui::MouseResult onMouseDown(bz::gui::Point where, bz::gui::Buttons buttons) override;
    bz::gui::MouseResult onMouseUp(bz::gui::Point where, bz::gui::Buttons buttons) override;
};
