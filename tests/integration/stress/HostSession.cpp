/*
 * Drives a loaded plug-in like a busy host: an audio thread plays blocks of random length with
 * random MIDI, transport and tempo changes, switching precision every ten simulated seconds. An
 * optional automation thread moves parameters at the same time. One mutex and one condition
 * variable coordinate the audio thread with a GUI side: withAudioPaused parks it between blocks to
 * run an action, and acknowledgeSecond lets a paced loop run only about one simulated second
 * ahead. AudioStats gathers timing, late blocks and non-finite samples. ringOut releases sustain
 * and measures the tail after play stops.
 */
#include "HostSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "audio/ParamIndex.h"

namespace bz::test {

namespace {

using Clock = std::chrono::steady_clock;
namespace p = bz::audio;

// Parameters the automation thread may move: everything but the kit choice
// (the GUI thread switches kits on the second), "Play" (the GUI thread owns
// the transport switch) and "About".
std::vector<std::int32_t> automatedParameters() {
    // The indices come out in ascending order and form the pick list that automationLoop draws
    // from uniformly.
    std::vector<std::int32_t> indices;
    for (std::int32_t i = 0; i < p::kParamCount; ++i)
        if (i != p::kInstrument && i != p::kNaturalProcessed && i != p::kPlay && i != p::kAbout)
            indices.push_back(i);
    return indices;
}

} // namespace

// Output buffers are sized once to kMaxBlock frames per channel, so any block length up to
// kMaxBlock fits. The pointer arrays stay valid because the vectors are never resized.
HostSession::HostSession(bz::host::PluginHost& host, std::uint64_t seed)
    : host(host), random(seed), floatOut(kOutputs, std::vector<float>(kMaxBlock)),
      doubleOut(kOutputs, std::vector<double>(kMaxBlock)) {
    for (int c = 0; c < kOutputs; ++c) {
        floatPtrs.push_back(floatOut[c].data());
        doublePtrs.push_back(doubleOut[c].data());
    }
    // Reserving room means a flood of up to 1024 events, or ringOut's 16, needs no reallocation
    // inside the audio loop.
    midi.reserve(2048);
}

// Both threads are stopped and joined before the buffers they use are destroyed.
HostSession::~HostSession() {
    stopAutomation();
    stopAudio();
}

// Stops any running loop first, then resets the stop flags, stats, the second counter and
// acknowledgements, so each run starts fresh.
void HostSession::startAudio(std::int64_t blocks, bool paced, std::int32_t fixedBlock) {
    stopAudio();
    stopRequested = false;
    finished = false;
    stats = AudioStats{};
    seconds = 0;
    {
        std::lock_guard<std::mutex> lock(gate);
        acknowledged = 0;
    }
    audio =
        std::thread([this, blocks, paced, fixedBlock] { audioLoop(blocks, paced, fixedBlock); });
}

// Setting stopRequested and notifying wakes a loop waiting in waitForGui or waitWhilePaused, since
// both wait conditions check it.
void HostSession::stopAudio() {
    stopRequested = true;
    gateChanged.notify_all();
    joinAudio();
}

// Unlike stopAudio, this lets a run with a block limit finish on its own.
void HostSession::joinAudio() {
    if (audio.joinable())
        audio.join();
}

void HostSession::acknowledgeSecond(int second) {
    {
        std::lock_guard<std::mutex> lock(gate);
        // max keeps the acknowledged second from going backwards, so a late or repeated call with
        // a smaller second cannot hold the audio thread back again.
        acknowledged = std::max(acknowledged, second);
    }
    gateChanged.notify_all();
}

// Sets the request under the lock and waits until the audio thread reports paused between blocks,
// or has finished. The action runs with the lock held while the audio thread stays parked.
// Clearing the request and notifying lets it go on.
void HostSession::withAudioPaused(const std::function<void()>& action) {
    std::unique_lock<std::mutex> lock(gate);
    pauseRequested = true;
    gateChanged.notify_all(); // the audio thread may be waiting for the GUI
    gateChanged.wait(lock, [this] { return paused || finished.load(); });
    action();
    pauseRequested = false;
    lock.unlock();
    gateChanged.notify_all();
}

// Called at the top of each block. It returns at once when no pause is requested; otherwise it
// reports paused and sleeps until the request is cleared or a stop arrives.
void HostSession::waitWhilePaused() {
    std::unique_lock<std::mutex> lock(gate);
    if (!pauseRequested)
        return;
    paused = true;
    gateChanged.notify_all();
    gateChanged.wait(lock, [this] { return !pauseRequested || stopRequested.load(); });
    paused = false;
}

void HostSession::waitForGui() {
    std::unique_lock<std::mutex> lock(gate);
    // A pause request may arrive while waiting: honour it here too.
    for (;;) {
        // Returns while seconds is at most acknowledged + 1. With acknowledged 3, blocks keep
        // playing while seconds is 4; once seconds reaches 5 the loop waits until second 4 is
        // acknowledged.
        if (stopRequested.load() || seconds.load() <= acknowledged + 1)
            return;
        // Without this branch, a caller in withAudioPaused could wait for paused while this loop
        // waits for an acknowledgement from that caller.
        if (pauseRequested) {
            paused = true;
            gateChanged.notify_all();
            gateChanged.wait(lock, [this] { return !pauseRequested || stopRequested.load(); });
            paused = false;
            continue;
        }
        gateChanged.wait(lock);
    }
}

std::int32_t HostSession::nextBlockLength() {
    // Log-uniform: as many blocks of 1..64 frames as of 64..4096.
    std::uniform_real_distribution<double> exponent(0.0, std::log(double(kMaxBlock) + 1.0));
    const auto frames = static_cast<std::int32_t>(std::exp(exponent(random)));
    return std::clamp(frames, 1, kMaxBlock);
}

void HostSession::sendMidi(std::int32_t frames) {
    std::uniform_int_distribution<int> percent(0, 99);
    // The roll gives 5% floods of 256 to 1024 events, 15% of 4 to 64, 40% of 1 to 3, and 40% with
    // no events, when nothing is sent.
    const int roll = percent(random);
    int count = 0;
    if (roll < 5)
        count = std::uniform_int_distribution<int>(256, 1024)(random); // a flood
    else if (roll < 20)
        count = std::uniform_int_distribution<int>(4, 64)(random);
    else if (roll < 60)
        count = std::uniform_int_distribution<int>(1, 3)(random);
    if (count == 0)
        return;
    midi.clear();
    std::uniform_int_distribution<int> byte(0, 127);
    // The frame offsets span 0 to frames-1, which needs frames to be at least 1; nextBlockLength
    // guarantees that.
    std::uniform_int_distribution<int> offset(0, frames - 1);
    for (int i = 0; i < count; ++i) {
        bz::host::MidiMessage m{offset(random), 0, static_cast<std::uint8_t>(byte(random)),
                                static_cast<std::uint8_t>(byte(random))};
        // kind splits the events into 60% note-on, 15% note-off, 7% sustain, 7% hi-hat foot
        // controller, 6% other channel messages, and 5% raw bytes.
        const int kind = percent(random);
        const std::uint8_t channel = static_cast<std::uint8_t>(percent(random) % 16);
        if (kind < 60) {
            m.status = static_cast<std::uint8_t>(0x90 | channel); // note-on, any velocity
        } else if (kind < 75) {
            m.status = static_cast<std::uint8_t>(0x80 | channel);
        } else if (kind < 82) {
            m.status = static_cast<std::uint8_t>(0xB0 | channel);
            m.data1 = 64; // sustain pedal
        } else if (kind < 89) {
            m.status = static_cast<std::uint8_t>(0xB0 | channel);
            m.data1 = 4; // hi-hat foot controller
        } else if (kind < 95) {
            m.status = static_cast<std::uint8_t>(0xA0 + 0x10 * (percent(random) % 6)) | channel;
        } else {
            // Running status, real-time and system bytes a host may pass on.
            m.status = static_cast<std::uint8_t>(byte(random) | (percent(random) < 50 ? 0x80 : 0));
            // Half of the raw-byte events also get an offset beyond the block end: frames plus 0
            // to 99.
            m.deltaFrames = percent(random) < 50 ? m.deltaFrames : frames + percent(random);
        }
        midi.push_back(m);
    }
    // A stable sort orders the events by offset and keeps events with the same offset in the order
    // they were generated.
    std::stable_sort(midi.begin(), midi.end(),
                     [](const auto& a, const auto& b) { return a.deltaFrames < b.deltaFrames; });
    host.sendMidi(midi);
    // Counts the events generated, whether or not the plug-in used them.
    stats.midiEvents += count;
}

// Scans the first frames samples of each channel in the precision just played. Non-finite samples
// are counted and the rest feed the peak. firstBadBlock takes stats.blocks before the loop
// increments it, which is this block's zero-based index.
void HostSession::checkOutputs(std::int32_t frames, bool doublePrecision) {
    std::int64_t bad = 0;
    double peak = stats.peakMagnitude;
    for (int c = 0; c < kOutputs; ++c) {
        for (std::int32_t i = 0; i < frames; ++i) {
            const double v = doublePrecision ? doubleOut[c][i] : double(floatOut[c][i]);
            if (!std::isfinite(v))
                ++bad;
            else
                peak = std::max(peak, std::abs(v));
        }
    }
    stats.peakMagnitude = peak;
    if (bad > 0 && stats.firstBadBlock < 0)
        stats.firstBadBlock = stats.blocks;
    stats.nonFiniteSamples += bad;
}

void HostSession::audioLoop(std::int64_t blocks, bool paced, std::int32_t fixedBlock) {
    std::uniform_int_distribution<int> percent(0, 99);
    double simulated = 0.0;
    double nextTransportChange = 5.0;
    // blocks == 0 runs until stopAudio. With fixedBlock > 0, every block has that length and there
    // are no MIDI, transport or tempo changes.
    for (std::int64_t b = 0; (blocks == 0 || b < blocks) && !stopRequested.load(); ++b) {
        waitWhilePaused();
        if (paced)
            waitForGui();
        if (stopRequested.load())
            break;

        const std::int32_t frames = fixedBlock > 0 ? fixedBlock : nextBlockLength();
        // The rate is read each block, so a new sample rate takes effect from the next block.
        const float rate = sampleRate.load();
        if (fixedBlock == 0) {
            // The host starts and stops its transport and changes its tempo now and then.
            if (simulated >= nextTransportChange) {
                nextTransportChange += std::uniform_real_distribution<double>(2.0, 9.0)(random);
                host.setPlaying(percent(random) < 70);
                host.setTempo(std::uniform_real_distribution<double>(40.0, 300.0)(random));
            }
            sendMidi(frames);
        }

        // Ten simulated seconds in single precision, then ten in double.
        const bool doublePrecision = (static_cast<std::int64_t>(simulated) / 10) % 2 == 1;
        const auto start = Clock::now();
        if (doublePrecision)
            host.processDoubleReplacing(nullptr, doublePtrs.data(), frames);
        else
            host.processReplacing(nullptr, floatPtrs.data(), frames);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

        // duration is the block's real-time length at this rate, and a block is late when
        // processing took longer. At 44100 Hz, 441 frames last 10 ms, so 5 ms of processing gives
        // a ratio of 0.5.
        const double duration = frames / double(rate);
        stats.totalProcessSeconds += elapsed;
        stats.lateBlocks += elapsed > duration ? 1 : 0;
        if (elapsed / duration > stats.worstRatio) {
            stats.worstRatio = elapsed / duration;
            stats.worstMicros = elapsed * 1e6;
            stats.worstFrames = frames;
        }
        checkOutputs(frames, doublePrecision);
        host.advance(frames);
        ++stats.blocks;
        stats.frames += frames;
        simulated += duration;
        stats.simulatedSeconds = simulated;
        // Whole simulated seconds, which waitForGui compares with the acknowledged second.
        seconds.store(static_cast<int>(simulated));
    }
    {
        // finished is set under the lock so that a caller waiting in withAudioPaused cannot miss
        // the wake-up.
        std::lock_guard<std::mutex> lock(gate);
        finished = true;
    }
    gateChanged.notify_all();
}

// Sends sustain off on all sixteen channels, stops the transport, then plays 512-frame
// single-precision blocks for the given seconds. Only blocks starting in the last tailSeconds
// count toward the returned peak; with 3 and 1, blocks from t = 2 onward count.
double HostSession::ringOut(double seconds, double tailSeconds) {
    midi.clear();
    for (std::uint8_t channel = 0; channel < 16; ++channel)
        midi.push_back({0, static_cast<std::uint8_t>(0xB0 | channel), 64, 0});
    host.sendMidi(midi);
    host.setPlaying(false);
    const double rate = sampleRate.load();
    constexpr std::int32_t kFrames = 512;
    double peak = 0.0;
    for (double t = 0.0; t < seconds; t += kFrames / rate) {
        host.processReplacing(nullptr, floatPtrs.data(), kFrames);
        host.advance(kFrames);
        if (t < seconds - tailSeconds)
            continue;
        for (int c = 0; c < kOutputs; ++c)
            for (std::int32_t i = 0; i < kFrames; ++i)
                peak = std::max(peak, std::abs(double(floatOut[c][i])));
    }
    return peak;
}

void HostSession::startAutomation(std::uint64_t seed) {
    // Restarting joins any previous automation thread before the flag is cleared and a new thread
    // starts.
    stopAutomation();
    automationStop = false;
    automation = std::thread([this, seed] { automationLoop(seed); });
}

void HostSession::stopAutomation() {
    automationStop = true;
    if (automation.joinable())
        automation.join();
}

void HostSession::automationLoop(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const std::vector<std::int32_t> indices = automatedParameters();
    std::uniform_int_distribution<std::size_t> pick(0, indices.size() - 1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::uniform_int_distribution<int> percent(0, 99);
    while (!automationStop.load()) {
        const std::int32_t index = indices[pick(rng)];
        const int roll = percent(rng);
        const float v = roll < 5 ? 0.0f : roll < 10 ? 1.0f : value(rng);
        host.setParameter(index, v);
        (void)host.getParameter(index); // hosts read values back for their lanes
        // Relaxed ordering is enough because changes is only a tally.
        changes.fetch_add(1, std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace bz::test
