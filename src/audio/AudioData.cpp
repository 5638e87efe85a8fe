/*
 * Keeps a list of presets whose slots all hold the same parameter objects, so a value set through
 * one preset shows in every preset. Every query goes through getParam, which takes the current
 * index from an atomic and returns that preset's slot; the shorthands turn a null there into 0 or
 * empty text. setParam wraps the object in a shared handle and records its value as the slot's
 * default, which setValue puts in place of NaN; keepDefaults later refreshes those defaults from
 * the current values.
 */
#include "audio/AudioData.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

AudioData::AudioData(int32_t presetCount, int32_t paramCount)
    : paramCount(std::max(paramCount, 0)), defaults(static_cast<size_t>(this->paramCount), 0.0f) {
    // A presetCount of zero or less leaves no presets, so the current index 0 is out of range and
    // every query gives the empty answer.
    for (int32_t i = 0; i < presetCount; ++i)
        presets.push_back(boost::shared_ptr<AudioPreset>(
            new AudioPreset("Preset " + std::to_string(i), this->paramCount)));
}

AudioData::~AudioData() = default;

bool AudioData::setParam(int32_t index, std::unique_ptr<AudioParam> param) {
    if (!param || index < 0 || index >= paramCount)
        return false;
    const boost::shared_ptr<AudioParam> shared(param.release());
    // The default is the object's normalised value at hand-over, before any later setValue.
    defaults[static_cast<size_t>(index)] = shared->getValue();
    for (const auto& preset : presets)
        preset->setParam(index, shared);
    return true;
}

AudioParam* AudioData::getParam(int32_t index) const {
    const int32_t at = getCurrent();
    if (at < 0 || at >= getPresetCount())
        return nullptr;
    return presets[static_cast<size_t>(at)]->getParam(index).get();
}

float AudioData::getValue(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getValue() : 0.0f;
}

int32_t AudioData::getInt(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getInt() : 0;
}

float AudioData::getFloat(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getFloat() : 0.0f;
}

void AudioData::setValue(int32_t index, float v) {
    AudioParam* param = getParam(index);
    if (param == nullptr)
        return;
    // A corrupt session or a wild automation lane must not reach the sound.
    if (std::isnan(v))
        v = defaults[static_cast<size_t>(index)];
    // The defaults index is valid here because getParam is non-null only for 0..paramCount-1;
    // clamping is done here, not in AudioParam, so 1.7 becomes 1 and -0.2 becomes 0.
    param->setValue(std::clamp(v, 0.0f, 1.0f));
}

void AudioData::keepDefaults() {
    // An empty slot keeps its earlier default.
    for (int32_t i = 0; i < paramCount; ++i)
        if (const AudioParam* param = getParam(i))
            defaults[static_cast<size_t>(i)] = param->getValue();
}

float AudioData::getDefault(int32_t index) const {
    return index >= 0 && index < paramCount ? defaults[static_cast<size_t>(index)] : 0.0f;
}

std::string AudioData::getName(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getName() : std::string();
}

std::string AudioData::getLabel(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getLabel() : std::string();
}

std::string AudioData::getDisplay(int32_t index) const {
    const AudioParam* param = getParam(index);
    return param ? param->getDisplay() : std::string();
}

std::string AudioData::getPresetName(int32_t index) const {
    if (index < 0 || index >= getPresetCount())
        return std::string();
    return presets[static_cast<size_t>(index)]->getName();
}

bool AudioData::setCurrent(int32_t index) {
    if (index < 0 || index >= getPresetCount())
        return false;
    current.store(index, std::memory_order_relaxed);
    return true;
}

boost::shared_ptr<AudioPreset> AudioData::getCurrentPreset() const {
    const int32_t at = getCurrent();
    if (at < 0 || at >= getPresetCount())
        return {};
    return presets[static_cast<size_t>(at)];
}

} // namespace bz::audio
