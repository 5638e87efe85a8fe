#pragma once
// "Accent", "Fill" and the eight " Play" auditions act once per press. The
// engine sets such a button back to Passive when it acts, but a host playing
// automation may send Active again every block while its lane holds the
// button down; only a change from Passive to Active, against the value the
// host or editor set before, is a new press.
#include <array>
#include <atomic>

#include "audio/ParamIndex.h"

namespace bz::audio {

class MomentaryEdges {
  public:
    static bool isMomentary(int index) {
        if (index == kAccent || index == kFill)
            return true;
        for (int i = 0; i < kInstrumentCount; ++i)
            if (index == instrumentParam(i, kOffsetPlay))
                return true;
        return false;
    }

    // Whether a value set by the host or the editor is to be stored: false
    // for Active after Active. Any thread.
    bool accept(int index, float value) {
        if (index < 0 || index >= kParamCount || !isMomentary(index))
            return true;
        const bool active = value >= 0.5f; // the upper of the two choices
        const bool wasActive = held[static_cast<std::size_t>(index)].exchange(active);
        return !(active && wasActive);
    }

  private:
    std::array<std::atomic<bool>, kParamCount> held{};
};

} // namespace bz::audio
