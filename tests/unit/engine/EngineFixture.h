#pragma once
// Parameter set, mixer, fake kit, voice player and sixteen work buffers for
// the voice and mixer tests.
#include "FakeKit.h"
#include "support/WorkBuffers.h"

#include "audio/ParamIndex.h"
#include "audio/PluginAudioData.h"
#include "engine/Mixer.h"
#include "engine/VoicePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bz::test {

class VoiceTest : public ::testing::Test {
  protected:
    static constexpr std::int32_t kKick = 1;
    static constexpr std::int32_t kHiHat = 4;
    static constexpr std::int32_t kHalfScale = 4194304; // 2^22

    void set(std::int32_t index, float v) { params.setValue(index, v); }
    void setStrip(std::int32_t instrument, audio::InstrumentParamOffset offset, float v) {
        params.setValue(audio::instrumentParam(instrument - 1, offset), v);
    }
    // Renders one block of `frames` into cleared buffers.
    void renderBlock(WorkBuffers& work) {
        work.clear();
        player.render(work.ptrs, work.frames);
    }

    PluginAudioData params;
    audio::Mixer mixer{params};
    FakeKit kit;
    audio::VoicePlayer player{kit, mixer, 64};
};

} // namespace bz::test
