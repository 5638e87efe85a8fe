#pragma once
// A one-line progress bar on standard error, drawn only when standard error
// is a terminal, at most ten times a second.
#include <chrono>
#include <string>

namespace bz::render {

class ProgressBar {
  public:
    explicit ProgressBar(bool wanted);
    ~ProgressBar();

    // `fraction` 0..1 and a short text after the bar.
    void update(double fraction, const std::string& text);
    // Clears the line.
    void finish();

  private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace bz::render
