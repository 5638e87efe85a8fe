#pragma once
// When things happen in a render, in samples from the start of the music:
// the length of the music and its tail, the fill requests and the host's
// transport changes. Bars are counted from the start of the music at the
// tempo in use.
#include <cstdint>
#include <vector>

namespace bz::render {

struct TimelineAction {
    enum class Kind { Fill, HostStart, HostStop };
    Kind kind;
    std::int64_t sample;
    // The block that starts here must end before this sample (0: no limit).
    std::int64_t blockEndLimit = 0;
};

struct TimelineInput {
    double sampleRate = 44100.0;
    double tempo = 120.0;  // beats per minute in use
    double barBeats = 4.0; // quarter notes per bar
    std::int64_t musicFrames = 0;
    std::vector<int> fillBars;
    int hostStartBar = 0; // 0: none
    int hostStopBar = 0;  // 0: none
};

class Timeline {
  public:
    explicit Timeline(const TimelineInput& input);

    double samplesPerBar() const { return samplesPerBar_; }
    std::int64_t barStart(int bar) const; // bar 1 starts at 0
    // In order of their samples; only those inside the music.
    const std::vector<TimelineAction>& actions() const { return actions_; }

    // A fill is asked for this long before its bar: inside the last quarter
    // second of the bar before, so that the plug-in holds it back to the bar
    // line and then plays the whole fill bar.
    static constexpr double kFillLeadSeconds = 0.125;

  private:
    double samplesPerBar_;
    std::vector<TimelineAction> actions_;
};

} // namespace bz::render
