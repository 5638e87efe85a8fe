#pragma once
// Modal notices with no owner window.
#include <string>

namespace bz::platform {

// Shows `text` under `caption` and returns when the user has closed it.
// With KDR_NO_DIALOGS=1 in the environment, or with no display, the notice
// goes to standard error only. Any thread.
void showMessageBox(const std::string& caption, const std::string& text);

// True when notices are shown as windows at all.
bool dialogsEnabled();

} // namespace bz::platform
