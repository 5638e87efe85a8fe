#include "Timeline.h"

#include <algorithm>
#include <cmath>

namespace bz::render {

Timeline::Timeline(const TimelineInput& in)
    : samplesPerBar_(in.barBeats * in.sampleRate * 60.0 / in.tempo) {
    const auto lead = static_cast<std::int64_t>(std::llround(kFillLeadSeconds * in.sampleRate));
    for (int bar : in.fillBars) {
        const std::int64_t start = barStart(bar);
        if (start >= in.musicFrames)
            continue;
        if (bar == 1 || start - lead <= 0) {
            // At the very start nothing plays yet: the fill starts at once.
            actions_.push_back({TimelineAction::Kind::Fill, 0, 0});
        } else {
            // The request's own block must not reach the bar line, or the
            // plug-in would hold the fill back for a whole bar.
            actions_.push_back({TimelineAction::Kind::Fill, start - lead, start - 2});
        }
    }
    if (in.hostStartBar > 0 && barStart(in.hostStartBar) < in.musicFrames)
        actions_.push_back({TimelineAction::Kind::HostStart, barStart(in.hostStartBar), 0});
    if (in.hostStopBar > 0 && barStart(in.hostStopBar) < in.musicFrames)
        actions_.push_back({TimelineAction::Kind::HostStop, barStart(in.hostStopBar), 0});
    std::stable_sort(
        actions_.begin(), actions_.end(),
        [](const TimelineAction& a, const TimelineAction& b) { return a.sample < b.sample; });
}

std::int64_t Timeline::barStart(int bar) const {
    return static_cast<std::int64_t>(std::llround((bar - 1) * samplesPerBar_));
}

} // namespace bz::render
