#pragma once
// The sound engine behind the effect. Owns the parameter set, the rhythm
// library, the background kit loader and its thread, the voices, the mixer
// and master section and sixteen work buffers; takes the host's transport,
// parameter changes and MIDI, and renders sixteen output channels (eight
// stereo pairs) block by block.
#include "audio/AudioProcess.h"
#include "engine/CommandQueue.h"
#include "engine/KitLoadProgress.h"
#include "engine/ListenerSlot.h"
#include "engine/LoaderKitLookup.h"
#include "engine/MasterSection.h"
#include "engine/MidiInput.h"
#include "engine/Mixer.h"
#include "engine/MomentaryEdges.h"
#include "engine/PatternPlayer.h"
#include "engine/Transport.h"
#include "engine/VoicePlayer.h"
#include "events/BZEventListener.h"
#include "kit/KeySet.h"
#include "kit/Rhythm.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PluginAudioData;

namespace bz {
class DataLoad;
class Thread;
class SetupDataLocal;
struct KeyHandshake;
} // namespace bz

class PluginProcess : public bz::audio::AudioProcess,
                      private bz::audio::PatternPlayer::Host,
                      private bz::audio::MidiInput::Host {
  public:
    static constexpr int kOutputCount = 16;
    // "Gretsch Renown Maple Processed" in the kit-name table.
    static constexpr int kDefaultKit = 6;

    // Builds the engine and starts the kit loader. A configuration file,
    // data folder or kit description that cannot be used, or a data folder
    // without any readable rhythm, shows "Error" naming it and raises.
    // Rhythm files that cannot be read are named in one "Error" notice and
    // play nothing. Host's thread.
    PluginProcess();
    // Stops and joins the loader thread before anything it shares goes.
    // Host's thread.
    ~PluginProcess() override;
    PluginProcess(const PluginProcess&) = delete;
    PluginProcess& operator=(const PluginProcess&) = delete;

    // Renders `frames` samples into each of the sixteen `outputs`; `inputs`
    // and the two counts are not read. Audio thread.
    void process(double** inputs, double** outputs, int frames, int inputCount,
                 int outputCount) override;
    // The same into single-precision outputs. Audio thread.
    void processFloat(float** outputs, int frames);

    // Stores the rate for the loader and the fades; asks for the default kit
    // when none was asked for yet. A new rate makes the loader read the
    // kit's samples again at that rate. Host's thread, between blocks.
    void setSampleRate(float rate) override;

    // The host turns processing on: asks for the default kit when none was
    // asked for yet, waits (at most kResumeWait) until the newest kit
    // request is in place, so that the first block plays the whole kit,
    // then lets blocks run. Until then the loader exchanges kits without
    // waiting for the audio thread. Host's thread, no block running.
    void resume();
    // The host turns processing off: kit exchanges no longer wait for
    // blocks. Host's thread, no block running.
    void suspend();
    static constexpr int kResumeWaitMs = 30000;

    // The host's transport for the next block: tempo in beats per minute,
    // whether it plays (transport running with a valid musical position),
    // and its position in samples. Audio thread.
    void setHostTime(double tempo, bool playing, double samplePosition);
    // The host's musical position for the next block, whatever of it the
    // host gives: quarter-note position, bar start (in quarter notes) and
    // time signature. Call after `setHostTime`. Audio thread.
    void setHostMusicalPosition(const bz::audio::PatternPlayer::MusicalPosition& position);
    double getHostTempo() const;          // any thread
    bool isHostPlaying() const override;  // any thread
    double getHostSamplePosition() const; // any thread

    // Stores a normalised value and applies its side effects: a kit request
    // for "Instrument" and "Natural / Processed"; for "Rhythm" and "Sub
    // Rhythm" the pattern choice, handed to the audio thread in call order.
    // Indices outside the set are ignored. A momentary button set Active
    // again while the last value set was Active is not a new press and is
    // not stored. Any thread.
    void setParameter(int index, float value);

    // One short MIDI message for the next block, at sample offset
    // `deltaFrames`. Audio thread.
    void processMidiEvent(int deltaFrames, std::uint8_t status, std::uint8_t data1,
                          std::uint8_t data2);

    // Starts the voices of one hit at `offset` frames into the next block;
    // hits on a key whose samples the loader is exchanging are dropped.
    // Audio thread.
    void noteOn(int channel, int note, int velocity, int offset) override;
    // Fades the note's voices; channel -1 removes them at once. Audio thread.
    void choke(int channel, int note);
    // The sustain pedal (controller 64). Audio thread.
    void setSustainPedal(bool down);

    // Asks the loader for a kit by name; false when the loader refused.
    // Any thread.
    bool requestKit(const std::string& kitName);
    // Whether a kit was asked for yet. Any thread.
    bool isKitRequested() const { return !kitNotRequested.load(); }

    // The transport rule: updates the transport flags from "Play" and the
    // host and answers whether the rhythm runs. Audio thread.
    bool isRunning() override;
    // The answer of the last `isRunning`. Any thread (the editor).
    bool wasRunning() const { return running.load(std::memory_order_relaxed); }
    // "Bpm" when "Internal Bpm" is on, else the host's tempo; tells the
    // listener when it changed. Audio thread.
    double tempoInUse() override;

    // The editor's listener (null when its window is closed). Clearing waits
    // for a notification in progress. GUI thread.
    void setListener(biz::brenzo::util::BZEventListener* listener);

    // How far the requested kit has loaded. Any thread.
    bz::KitLoadProgress getKitLoadProgress() const;

    // The parameter set; it lives as long as the engine. Any thread.
    boost::shared_ptr<PluginAudioData> getAudioData() const { return audioData; }
    // The kit loader (the editor registers for memory events). Any thread.
    boost::shared_ptr<bz::DataLoad> getLoader() const { return loader; }
    // The rhythm library in memory. Any thread; never changes after construction.
    const std::vector<bz::Rhythm>& getRhythms() const { return rhythms; }
    // The pattern player (current rhythm, pattern and fill state). Audio
    // thread, or any thread for its atomic getters.
    const bz::audio::PatternPlayer& getPatternPlayer() const { return *patterns; }

    // Inspection for tests and benchmarks. Audio thread.
    const bz::audio::VoicePlayer& getVoices() const { return *voices; }
    const bz::audio::MasterSection& getMasterSection() const { return *master; }

  private:
    // Pattern player and MIDI input callbacks.
    double hostSamplePosition() const override { return getHostSamplePosition(); }
    bz::audio::PatternPlayer::MusicalPosition hostMusicalPosition() const override;
    float sampleRate() const override { return getSampleRate(); }
    void onFillEnded() override;
    void onSustainChanged(bool down) override { setSustainPedal(down); }

    void buildLoader(const std::string& setupPath);
    // The data folder, checked; a problem shows "Error" and raises.
    static std::string startupDataFolder();
    [[noreturn]] static void startupFailure(const std::string& text);
    void shutDownLoader();
    void requestDefaultKit();
    void applySelections();
    void applySampleRate();
    bool growWorkBuffers(int frames);
    void freeWorkBuffers();
    void playMomentaryButtons();
    bool ensureRunning();
    void dropStaleVoices();
    void beginHandshake(int frames);
    void finishHandshake();
    void sendMeters(int frames, std::uint32_t soundPairs);
    // Runs one block into the work buffers; returns the pairs (bit 1 << p)
    // that carry sound; the others are silent and their buffers stale.
    std::uint32_t renderBlock(int frames);

    // Declared first so that everything reading the parameters goes before it.
    boost::shared_ptr<PluginAudioData> audioData;
    std::unique_ptr<bz::audio::Mixer> mixer;
    std::unique_ptr<bz::audio::MasterSection> master;
    bz::audio::LoaderKitLookup kitLookup;
    std::unique_ptr<bz::audio::VoicePlayer> voices;

    std::vector<bz::Rhythm> rhythms;
    std::unique_ptr<bz::audio::PatternPlayer> patterns;
    std::unique_ptr<bz::audio::MidiInput> midi;

    boost::shared_ptr<bz::DataLoad> loader;
    boost::shared_ptr<bz::Thread> loaderThread;
    bz::KeyHandshake* keySync = nullptr;
    boost::mutex* keyMutex = nullptr;
    boost::condition_variable* keyCondition = nullptr;
    bz::SetupDataLocal* kitLibrary = nullptr;
    // Whether the loader knows that blocks run (audio thread's view).
    std::atomic<bool> resumed{false};
    // The exchange whose voices are fading (audio thread).
    bool fading = false;
    bz::KeySet fadingKeys;
    std::uint32_t fadingGeneration = 0;

    std::atomic<bool> kitNotRequested{true};
    bz::audio::ListenerSlot listener;

    bz::audio::MomentaryEdges momentary;
    bz::audio::Transport transport;
    std::atomic<bool> running{false};
    std::atomic<double> hostTempo{0.0};
    std::atomic<bool> hostPlaying{false};
    std::atomic<double> hostPosition{0.0};
    // Written and read on the audio thread only.
    bz::audio::PatternPlayer::MusicalPosition hostMusical;
    double lastReportedTempo = -1.0;
    float appliedRate = 44100.0f;

    // "Rhythm" and "Sub Rhythm" changes (their indices), in call order.
    bz::audio::CommandQueue<std::int32_t, 256> selections;
    std::atomic<bool> selectionsOverflowed{false};

    double* work[kOutputCount] = {};
    int workCapacity = 0;
};
