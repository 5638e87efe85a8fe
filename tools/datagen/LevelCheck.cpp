/*
 * Mixes one kit's full-force hit at fixed mixer gains and returns its peak in dB. For each
 * level-check sound of the kit's family, the loudest layer's direct channel and its room channel
 * (the large room for "+" kits) are summed into one buffer that grows to the longest signal, and
 * the peak of that sum is measured.
 */
#include "LevelCheck.h"

#include <cmath>

namespace bz::datagen {

double fullKitPeakDb(const KitDef& kit, const SampleReport& report) {
    const Family& family = families()[std::size_t(kit.family)];
    constexpr double volume = 0.75, globalReverb = 0.4;
    Stereo mix;
    for (const SoundDef& sound : family.sounds) {
        if (!isLevelCheckSound(sound.id))
            continue;
        // Types 2 and 3 get the 0.75 reverb send; every other type gets 0.47.
        double send = (sound.type == 2 || sound.type == 3) ? 0.75 : 0.47;
        const Stereo& direct =
            report.loudest.at(directFile(family.code, kit.processed, sound, kLayers - 1));
        const Stereo& room = report.loudest.at(roomFile(family, kit.plus, sound, kLayers - 1));
        for (const auto& [signal, gain] :
             {std::pair{&direct, volume}, std::pair{&room, volume * send * globalReverb}}) {
            if (mix.frames() < signal->frames()) {
                mix.left.resize(signal->frames(), 0.0f);
                mix.right.resize(signal->frames(), 0.0f);
            }
            mixInto(mix.left, signal->left, gain);
            mixInto(mix.right, signal->right, gain);
        }
    }
    // The 1e-9 floor keeps log10 finite, so a silent mix reads -180 dB.
    return 20.0 * std::log10(std::max(peakOf(mix), 1e-9));
}

} // namespace bz::datagen
