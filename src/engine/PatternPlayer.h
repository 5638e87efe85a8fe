#pragma once
// Plays the current pattern of the current rhythm in time with the
// transport: once per block it decides rhythm, variation and fill changes at
// bar ends and starts a note for every pattern hit that falls inside the
// block, at its sample offset.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/BeatClock.h"
#include "engine/Humanizer.h"
#include "kit/Rhythm.h"

namespace bz::audio {

class AudioData;

class PatternPlayer {
  public:
    // The host's musical position for the coming block, as far as it gives
    // one the player may use.
    struct MusicalPosition {
        bool hasPpq = false; // quarter notes since the host's origin
        double ppq = 0.0;
        bool hasBarStart = false; // the quarter-note position of the bar's start
        double barStart = 0.0;
        bool hasSignature = false;
        double barLength = 4.0; // quarter notes per bar of the host's meter
    };

    // What the player needs from the engine that owns it.
    class Host {
      public:
        // The transport rule; it may update the engine's transport flags.
        virtual bool isRunning() = 0;
        // The tempo in use (beats per minute) for this block; the engine
        // reports a change of it to the editor.
        virtual double tempoInUse() = 0;
        virtual bool isHostPlaying() const = 0;
        virtual double hostSamplePosition() const = 0;
        // Without one the position follows the host's samples at the tempo.
        virtual MusicalPosition hostMusicalPosition() const { return {}; }
        virtual float sampleRate() const = 0;
        virtual void noteOn(int channel, int note, int velocity, int offset) = 0;
        // A fill stopped being the current pattern (the editor's fill-end event).
        virtual void onFillEnded() = 0;

      protected:
        ~Host() = default;
    };

    // `rhythms` must outlive the player and not change while it lives.
    // Selects the first rhythm's first variation. `random` scripts the
    // "Humanize" draws (not owned); null uses the process-wide generator.
    // Constructing thread.
    PatternPlayer(Host& host, AudioData& params, const std::vector<Rhythm>& rhythms,
                  RandomSource* random = nullptr);

    PatternPlayer(const PatternPlayer&) = delete;
    PatternPlayer& operator=(const PatternPlayer&) = delete;

    // The per-block step for `frames` frames. Audio thread.
    void playPattern(int frames);

    // Makes the current rhythm's variation ("Sub Rhythm") or fill
    // ("Sub Attack") the current pattern. Indices beyond the loaded library
    // are clamped to it. Returns false, changing nothing, for a fill of a
    // rhythm without fills. Audio thread, or any thread while stopped.
    bool selectPattern(bool variation);

    // The engine's reaction to a stored change of "Rhythm" or "Sub Rhythm"
    // (other indices are ignored): "Rhythm" becomes the current rhythm index,
    // and while stopped the variation is selected at once. While running the
    // change waits for the next bar end. Any thread.
    void parameterChanged(int index);

    // The current rhythm index as stored (clamped when used). Any thread.
    int getRhythmIndex() const { return rhythmIndex.load(std::memory_order_relaxed); }
    void setRhythmIndex(int index) { rhythmIndex.store(index, std::memory_order_relaxed); }

    // The current pattern (null when its group is empty) and the group that
    // gives the bar length (null only without rhythms). Any thread.
    const Pattern* getCurrentPattern() const;
    const PatternGroup* getCurrentGroup() const;

    // What plays now, for the editor (which shows a change waiting for the
    // bar end apart from what plays). False when nothing is selected. Any thread.
    struct Playing {
        int rhythm = 0;
        bool fill = false;
        int pattern = 0;
    };
    bool getPlaying(Playing& out) const;
    // Position of the last block's start in beats (quarter notes) since the
    // rhythm started, and the bar length in beats; -1 while stopped. Any thread.
    double getBeatPosition() const { return beatPosition.load(std::memory_order_relaxed); }
    double getBarBeats() const { return barBeats.load(std::memory_order_relaxed); }

    // State, for the engine and tests. Any thread for the first; the others
    // audio thread.
    bool isFillPlaying() const { return fillPlaying.load(std::memory_order_relaxed); }
    bool isFillDeferred() const { return fillDeferred; }
    bool isReturnPending() const { return returnToRhythm; }
    std::int64_t getCounter() const { return counter; }

  private:
    struct Current {
        const PatternGroup* group = nullptr;
        const Pattern* pattern = nullptr;
    };

    // What one block needs to place hits.
    struct BlockGrid {
        double start; // beats at the block's first sample
        double samplesPerBeat;
        double epsilon; // half a sample in beats
        int frames;
    };

    static constexpr std::uint32_t kNoSelection = 0xFFFFFFFFu;

    Current resolve() const;
    int clampedRhythm() const;
    bool hasFills() const;
    static double barLengthOf(const PatternGroup* group);
    static double patternLengthOf(const Current& current, double barLength);
    void alignToHostBars(const MusicalPosition& position, double barLength, double epsilon);
    void playHits(const Current& current, double origin, double from, double to, bool fromIncluded,
                  const BlockGrid& grid);

    Host& host;
    AudioData& params;
    const std::vector<Rhythm>& rhythms;
    Humanizer humanizer;

    // Shared with the parameter thread.
    std::atomic<int> rhythmIndex{0};
    // Rhythm, group kind and pattern of the current pattern in one word, so
    // that a selection made on another thread is never seen half done.
    std::atomic<std::uint32_t> selection{kNoSelection};
    std::atomic<bool> fillPlaying{false};
    std::atomic<double> beatPosition{-1.0};
    std::atomic<double> barBeats{4.0};

    // Audio thread only. The counter is 64-bit so that it cannot overflow
    // in a long session.
    std::int64_t counter = 0;
    BeatClock clock;
    bool wasHostPlaying = false;
    // The beat position where the current rhythm's bars and patterns start
    // counting: bar lines lie at origin + k * bar length.
    double origin = 0.0;
    bool returnToRhythm = false;
    bool fillDeferred = false;
    int appliedRhythm = -1;
    int appliedSubRhythm = -1;
};

} // namespace bz::audio
