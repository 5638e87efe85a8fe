#pragma once
// A set of parameters grouped in presets. All presets share one parameter
// object per index; the current preset answers every query.
//
// Every query by index answers an unknown index or an empty slot harmlessly:
// value 0, empty text, writes ignored.
#include "audio/AudioPreset.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace bz::audio {

class AudioData {
  public:
    // Presets named "Preset 0", "Preset 1", ... each with `paramCount` empty
    // slots; the current preset is 0. Any thread.
    AudioData(int32_t presetCount, int32_t paramCount);
    virtual ~AudioData();

    AudioData(const AudioData&) = delete;
    AudioData& operator=(const AudioData&) = delete;

    // Takes ownership and stores the same object in slot `index` of every
    // preset. An unknown index frees the object and returns false. Set-up only.
    bool setParam(int32_t index, std::unique_ptr<AudioParam> param);
    // Takes the current values as the defaults that NaN stands for (each
    // parameter's value when it was set is the default until then). Set-up only.
    void keepDefaults();
    // The parameter in slot `index` of the current preset, or null. Not owning:
    // hold a handle to this set while using it. Any thread.
    AudioParam* getParam(int32_t index) const;

    int32_t getParamCount() const { return paramCount; } // any thread

    // Safe shorthands on the current preset's parameter `index`.
    float getValue(int32_t index) const; // any thread; 0 when unknown
    int32_t getInt(int32_t index) const; // any thread; 0 when unknown
    float getFloat(int32_t index) const; // any thread; 0 when unknown
    // Any thread; ignored when unknown. The value is held to 0..1 and NaN
    // stands for the parameter's default: whatever the host sends, the
    // engine reads only values inside the range.
    void setValue(int32_t index, float v);
    // The normalised value of `index` after set-up (0 when unknown). Any thread.
    float getDefault(int32_t index) const;
    std::string getName(int32_t index) const;    // not the audio thread; "" when unknown
    std::string getLabel(int32_t index) const;   // not the audio thread; "" when unknown
    std::string getDisplay(int32_t index) const; // not the audio thread; "" when unknown

    // Presets. Any thread.
    int32_t getPresetCount() const { return static_cast<int32_t>(presets.size()); }
    const std::vector<boost::shared_ptr<AudioPreset>>& getPresets() const { return presets; }
    // The preset's name, "" for an unknown index.
    std::string getPresetName(int32_t index) const;
    int32_t getCurrent() const { return current.load(std::memory_order_relaxed); }
    // Makes preset `index` current; an unknown index is ignored (returns false).
    bool setCurrent(int32_t index);
    // The current preset's handle.
    boost::shared_ptr<AudioPreset> getCurrentPreset() const;

  private:
    std::vector<boost::shared_ptr<AudioPreset>> presets;
    std::atomic<int32_t> current{0};
    int32_t paramCount;
    std::vector<float> defaults; // per index, written only during set-up
};

} // namespace bz::audio
