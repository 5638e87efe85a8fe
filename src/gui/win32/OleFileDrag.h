#pragma once
// Dragging one file out of a window with OLE: a data object that offers the
// file as a CF_HDROP list, and DoDragDrop's loop.
#include "gui/FileDrag.h"
#include "gui/MouseEvent.h"

#include <string>

namespace bz::gui::win32 {

// Offers `path` (a full Windows path) until the mouse button of `buttons`
// is released over a receiver or the drag is cancelled (Escape). GUI thread;
// returns when the drag has ended.
DragResult dragFileWithOle(const std::string& path, Buttons buttons);

// The CF_HDROP block (a DROPFILES header and the wide path list) for one
// file, in a movable global memory block the caller owns; null on failure.
void* makeDropFilesBlock(const std::string& path);

} // namespace bz::gui::win32
