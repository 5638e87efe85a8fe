#pragma once
// Turns hits into voices, cuts earlier voices, and renders the voice list
// into the sixteen work buffers through the mixer strips.
//
// The number of sounding voices is bounded: when a hit needs a voice and
// the limit is reached, the quietest voice is stolen and fades out within
// 5 ms. A voice ends at its sample's end, when its fade reaches zero, or
// as soon as nothing that is left of its sample can reach −100 dBFS.
#include "engine/FadeSteps.h"
#include "engine/KitLookup.h"
#include "engine/Mixer.h"
#include "engine/VoicePool.h"
#include "kit/KeySet.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bz::audio {

class VoicePlayer {
  public:
    static constexpr std::int32_t kChannelCount = 16;
    static constexpr std::int32_t kPairCount = kChannelCount / 2;
    static constexpr std::int32_t kInstruments = 8; // mixer strips 1..8
    static constexpr std::int32_t kOpenHiHat = 46;
    static constexpr std::int32_t kDefaultVoiceLimit = 256;
    // How many voices are stolen at once when a hit needs room.
    static constexpr std::size_t kStealBatch = 8;
    // Below this level (−100 dBFS) the rest of a voice is not rendered.
    static constexpr float kAudibleLevel = 1e-5f;

    // `kit` and `mixer` must outlive the player. `voiceLimit` voices sound at
    // most; every record is allocated here. Any thread, before use.
    VoicePlayer(KitLookup& kit, const Mixer& mixer, std::int32_t voiceLimit = kDefaultVoiceLimit);

    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Sets the fade speeds for a sample rate. Not while a block renders.
    void setSampleRate(float rate);
    const FadeSteps& getFadeSteps() const { return steps; } // audio thread

    // Starts the voices of one hit `offset` frames into the current block
    // (an offset at or beyond the block plays in a later block). Closed and
    // pedal hi-hats cut the open hi-hat; a note still sounding is cut; both
    // cuts start at the hit's offset. Then one voice per sample channel of
    // the kit, unless the instrument is muted or not soloed. `channel` only
    // reaches the chokes. Audio thread.
    void noteOn(std::int32_t channel, std::int32_t note, std::int32_t velocity,
                std::int32_t offset);
    // Fades the active voices of `note` from `offset` frames into the
    // current block on (open hi-hat fast, others slowly); with the sustain
    // pedal down it only marks them released. Channel -1 removes the note's
    // voices at once. Audio thread.
    void choke(std::int32_t channel, std::int32_t note, std::int32_t offset = 0);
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
    // least `frames` doubles) and removes the voices that ended. Pairs whose
    // bit (1 << pair) is set in `clearedPairs` must hold zeros or earlier
    // sound to add to; any other pair is cleared here before a voice first
    // writes to it, and is left untouched when no voice does. Returns the
    // pairs that hold this block's sound: the cleared ones and those
    // written. Audio thread.
    std::uint32_t render(double* const* work, std::int32_t frames,
                         std::uint32_t clearedPairs = 0xFF);
    // Removes every voice. Audio thread.
    void clear() { pool.releaseAll(); }

    bool hasNote(std::int32_t note) const;                   // audio thread
    std::int32_t voiceCount() const { return pool.size(); }  // audio thread
    std::int32_t voiceLimit() const { return pool.limit(); } // any thread
    const VoicePool& getPool() const { return pool; }        // audio thread
    const Voice* firstVoice() const { return pool.first(); } // audio thread, for inspection

  private:
    // The strip values of one block, by instrument 1..8.
    struct Strips {
        float master = 0.0f;
        std::int32_t pair[kInstruments + 1] = {};
        float direct[kInstruments + 1] = {};
        float reverb[kInstruments + 1] = {};
    };

    void renderVoice(Voice& voice, double* const* work, std::int32_t frames, const Strips& strips,
                     std::uint32_t& cleared);
    // A record for a new voice of a hit at `offset` whose voices so far
    // start at `hitFirst` (null for its first), stealing when the limit is
    // reached. Never fails.
    Voice* takeVoice(std::int32_t offset, const Voice* hitFirst);
    // Makes room: the kStealBatch quietest voices not stolen yet fade out
    // from `offset` on (or go at once when not heard yet).
    void stealQuietest(std::int32_t offset, const Voice* hitFirst);
    void steal(Voice* victim, std::int32_t offset);
    // The voice (stolen or not, as asked) before `end` in the list whose
    // sound is estimated quietest; null when there is none.
    Voice* quietest(bool stolen, const Voice* end) const;
    static float loudness(const Voice& voice);

    KitLookup& kit;
    const Mixer& mixer;
    VoicePool pool;
    FadeSteps steps;
    bool sustainDown = false;
    std::vector<SampleView> hitChannels;
    std::vector<std::pair<float, Voice*>> candidates; // room for every record
};

} // namespace bz::audio
