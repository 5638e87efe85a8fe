#pragma once
// Drives a loaded plug-in the way a busy host does: an audio thread runs
// blocks of every size from 1 to 4096 frames with MIDI floods and transport
// changes, an automation thread moves parameters without pause, and the
// calling thread (the host's GUI thread) does the rest between them.
//
// Simulated time is counted in audio frames. A paced session keeps the audio
// thread at most one simulated second ahead of the GUI thread's
// acknowledgements, so that actions "every second" happen at that rate
// whatever the machine's speed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "host/PluginHost.h"

namespace bz::test {

// What the audio thread measured. Read after `joinAudio`.
struct AudioStats {
    std::int64_t blocks = 0;
    std::int64_t frames = 0;
    double simulatedSeconds = 0.0;
    std::int64_t midiEvents = 0;
    std::int64_t nonFiniteSamples = 0; // NaN or infinity in any output
    std::int64_t firstBadBlock = -1;   // the block that first had one
    double worstRatio = 0.0;           // block time / block duration, largest
    double worstMicros = 0.0;          // time of that block
    std::int32_t worstFrames = 0;      // its length
    std::int64_t lateBlocks = 0;       // blocks that took longer than their duration
    double totalProcessSeconds = 0.0;  // wall time inside the process calls
    double peakMagnitude = 0.0;        // largest |sample| seen
};

class HostSession {
  public:
    static constexpr std::int32_t kMaxBlock = 4096;
    static constexpr int kOutputs = 16;

    HostSession(bz::host::PluginHost& host, std::uint64_t seed);
    ~HostSession(); // stops and joins both threads
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // --- Audio thread ---------------------------------------------------
    // Starts it for `blocks` blocks (0: until `stopAudio`). `fixedBlock`
    // above 0 gives every block that length and sends no MIDI.
    void startAudio(std::int64_t blocks, bool paced, std::int32_t fixedBlock = 0);
    void stopAudio();
    void joinAudio();
    bool audioFinished() const { return finished.load(); }
    const AudioStats& audioStats() const { return stats; } // after joinAudio

    // Whole simulated seconds processed so far. Any thread.
    int secondsReached() const { return seconds.load(); }
    // The GUI thread has done its work for second `second`. GUI thread.
    void acknowledgeSecond(int second);
    // Runs `action` while the audio thread waits between two blocks, as a
    // host stops processing to change the sample rate. GUI thread.
    void withAudioPaused(const std::function<void()>& action);
    // The sample rate of simulated time and of the host's time information;
    // change it only inside withAudioPaused. GUI thread.
    void setSampleRate(float rate) {
        sampleRate.store(rate);
        host.timeInfo().sampleRate = rate;
    }

    // With both threads stopped: releases the sustain pedal on every channel,
    // then runs `seconds` of blocks with nothing playing; the largest |sample|
    // of the last `tailSeconds`. Calling thread.
    double ringOut(double seconds, double tailSeconds);

    // --- Automation thread ----------------------------------------------
    // Sets random parameters (all but the kit choice, "Play" and "About")
    // as fast as a host's automation lane at a dense breakpoint rate.
    void startAutomation(std::uint64_t seed);
    void stopAutomation();
    std::int64_t automationChanges() const { return changes.load(); }

  private:
    void audioLoop(std::int64_t blocks, bool paced, std::int32_t fixedBlock);
    void automationLoop(std::uint64_t seed);
    void waitWhilePaused();
    void waitForGui();
    std::int32_t nextBlockLength();
    void sendMidi(std::int32_t frames);
    void checkOutputs(std::int32_t frames, bool doublePrecision);

    bz::host::PluginHost& host;
    std::mt19937_64 random;

    std::thread audio;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{true};
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int> seconds{0};
    AudioStats stats;

    std::mutex gate;
    std::condition_variable gateChanged;
    bool pauseRequested = false;
    bool paused = false;
    int acknowledged = 0;

    std::thread automation;
    std::atomic<bool> automationStop{false};
    std::atomic<std::int64_t> changes{0};

    std::vector<std::vector<float>> floatOut;
    std::vector<std::vector<double>> doubleOut;
    std::vector<float*> floatPtrs;
    std::vector<double*> doublePtrs;
    std::vector<bz::host::MidiMessage> midi;
};

} // namespace bz::test
