#pragma once
// Notices with no owner window.
#include <atomic>
#include <string>

namespace bz::platform {

// Writes "caption: text" to standard error and, when notices are shown as
// windows, opens one with `text` under `caption` and an OK button. Returns
// at once: it never waits for the user. No window opens once `dismiss` (if
// given) is true. Any thread.
void showMessageBox(const std::string& caption, const std::string& text,
                    const std::atomic<bool>* dismiss = nullptr);

// True when notices are shown as windows at all: a display is there and
// KDR_NO_DIALOGS=1 is not set.
bool dialogsEnabled();

} // namespace bz::platform
