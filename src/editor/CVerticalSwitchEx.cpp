/*
 * Maps a left-button press or drag to one of `positions` evenly spaced values. onMouseDown sets
 * the track pixels per position, then either restores the default or begins an edit and handles
 * the press as a move.
 */
#include "editor/CVerticalSwitchEx.h"

using namespace bz::gui;

CVerticalSwitchEx::CVerticalSwitchEx(const Rect& rect, ControlListener* listener, int tag,
                                     int frames, int frameHeight, const BitmapPtr& bitmap)
    : VerticalSwitch(rect, listener, tag, frames, frameHeight, bitmap), trackHeight(frameHeight),
      positions(frames) {}

MouseResult CVerticalSwitchEx::onMouseDown(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    coefficient = positions > 0 ? static_cast<double>(trackHeight) / positions : 1.0;
    if (checkDefaultValue(buttons))
        return MouseResult::kDone;
    beginEdit();
    return CVerticalSwitchEx::onMouseMoved(where, buttons);
}

MouseResult CVerticalSwitchEx::onMouseMoved(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0 || !isEditing())
        return MouseResult::kNotHandled;
    if (positions < 2 || coefficient <= 0) {
        // A one-position track has nothing to choose.
        selectPosition(0);
        return MouseResult::kHandled;
    }
    // Example: 296 track pixels over 24 positions and 100 pixels into the track give 100 / 12.33,
    // so position 8 and value 8/23; clamp bounds points past the track's ends.
    auto position = static_cast<int>((where.y - trackOffset - rect().top) / coefficient);
    float next = clamp(static_cast<float>(position) / static_cast<float>(positions - 1));
    if (next != value()) {
        setValue(next);
        valueChanged();
    }
    return MouseResult::kHandled;
}
