#pragma once
// When the rhythm runs: the "Play" switch and the host's transport.
//
// "Play" switched on starts the rhythm at once; the host starting its
// transport (re)starts it; the host stopping stops it until the host starts
// again or "Play" is switched off and on; "Play" off always stops it.
namespace bz::audio {

class Transport {
  public:
    // Updates the flags from the "Play" switch and the host's playing state
    // and answers whether the rhythm runs. Audio thread.
    bool update(bool playOn, bool hostPlaying) {
        if (playOn) {
            if (!playLatched) {
                playLatched = true;
                playEnabled = true;
                runRequested = true;
            }
        } else {
            hostStartSeen = false;
            runRequested = false;
            playLatched = false;
            playEnabled = false;
        }
        if (hostPlaying) {
            if (!hostStartSeen) {
                hostStartSeen = true;
                runRequested = true;
            }
        } else if (hostStartSeen) {
            hostStartSeen = false;
            runRequested = false;
        }
        return runRequested && playEnabled;
    }

  private:
    bool hostStartSeen = false;
    bool runRequested = false;
    bool playLatched = false;
    bool playEnabled = false;
};

} // namespace bz::audio
