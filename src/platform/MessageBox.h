#pragma once
// Modal notices with no owner window.
#include <atomic>
#include <string>

namespace bz::platform {

// Shows `text` under `caption` in a window of its own and returns when the
// user has closed it, when `dismiss` (if given) becomes true, or after ten
// minutes. With KDR_NO_DIALOGS=1 in the environment, with no display, or
// when no window can be shown, the notice goes to standard error instead as
// "caption: text". Any thread.
void showMessageBox(const std::string& caption, const std::string& text,
                    const std::atomic<bool>* dismiss = nullptr);

// True when notices are shown as windows at all.
bool dialogsEnabled();

} // namespace bz::platform
