#pragma once
// Turns hits into voices, cuts earlier voices, and renders the voice list
// into the sixteen work buffers through the mixer strips.
#include "engine/FadeSteps.h"
#include "engine/KitLookup.h"
#include "engine/Mixer.h"
#include "engine/VoicePool.h"
#include "kit/KeySet.h"

#include <cstdint>
#include <vector>

namespace bz::audio {

class VoicePlayer {
  public:
    static constexpr std::int32_t kChannelCount = 16;
    static constexpr std::int32_t kOpenHiHat = 46;

    // `kit` and `mixer` must outlive the player. Any thread, before use.
    VoicePlayer(KitLookup& kit, const Mixer& mixer, std::int32_t initialVoices = 2048);

    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Sets the fade speeds for a sample rate. Not while a block renders.
    void setSampleRate(float rate);
    const FadeSteps& getFadeSteps() const { return steps; } // audio thread

    // Starts the voices of one hit `offset` frames into the current block
    // (an offset at or beyond the block plays in a later block). Closed and
    // pedal hi-hats cut the open hi-hat; a note still sounding is cut; then
    // one voice per sample channel of the kit, unless the instrument is muted
    // or not soloed. `channel` only reaches the chokes. Audio thread.
    void noteOn(std::int32_t channel, std::int32_t note, std::int32_t velocity,
                std::int32_t offset);
    // Fades the active voices of `note` (open hi-hat fast, others slowly);
    // with the sustain pedal down it only marks them released. Channel -1
    // removes the note's voices at once. Audio thread.
    void choke(std::int32_t channel, std::int32_t note);
    // Fades every voice of the notes in `notes` to silence within `frames`
    // frames (voices not yet started go at once), whatever the pedal.
    // Audio thread.
    void fadeOut(const bz::KeySet& notes, std::int32_t frames);
    // Whether any voice of a note in `notes` is left. Audio thread.
    bool hasNoteIn(const bz::KeySet& notes) const;
    // The sustain pedal. Lifting it fades the voices choked while it was down
    // with the held-note release step. Audio thread.
    void setSustain(bool down);
    bool isSustainDown() const { return sustainDown; } // audio thread

    // Adds `frames` frames of every voice into `work` (sixteen buffers of at
    // least `frames` doubles) and removes the voices that ended. Audio thread.
    void render(double* const* work, std::int32_t frames);
    // Removes every voice. Audio thread.
    void clear() { pool.releaseAll(); }

    bool hasNote(std::int32_t note) const;                   // audio thread
    std::int32_t voiceCount() const { return pool.size(); }  // audio thread
    const VoicePool& getPool() const { return pool; }        // audio thread
    const Voice* firstVoice() const { return pool.first(); } // audio thread, for inspection

  private:
    void renderVoice(Voice& voice, double* const* work, std::int32_t frames, float master);

    KitLookup& kit;
    const Mixer& mixer;
    VoicePool pool;
    FadeSteps steps;
    bool sustainDown = false;
    std::vector<SampleView> hitChannels;
};

} // namespace bz::audio
