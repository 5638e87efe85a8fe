/*
 * Splits 0..1 into one equal share per choice and keeps the resulting index in an atomic beside
 * the base class's normalised value; the typed value, float form, display text and code all read
 * that index. The constructor stores the given selection unchecked and setChoices leaves it alone,
 * so selectedChoice checks the bounds on every read.
 */
#include "audio/AudioParamSelect.h"

#include <cmath>

namespace bz::audio {

AudioParamSelect::AudioParamSelect(std::string name, std::string label, AudioChoices choices,
                                   int32_t selected)
    : AudioParam(std::move(name), std::move(label), 0.0f, false), choices(std::move(choices)),
      selected(selected) {}

AudioParamSelect::AudioParamSelect(const AudioParamSelect& other)
    : AudioParam(other), choices(other.choices),
      selected(other.selected.load(std::memory_order_relaxed)) {}

void AudioParamSelect::setValue(float v) {
    storeValue(v);
    const int32_t n = static_cast<int32_t>(choices.size());
    const float share = static_cast<float>(n) * v;
    // Truncation toward zero, held to 0..n-1; NaN selects the first choice.
    int32_t index;
    // With 4 choices, v 0.3 gives share 1.2 and index 1, and v 1 gives share 4, held to index 3;
    // an empty list stores -1, so getInt returns -1 and the display is empty.
    if (n == 0)
        index = -1;
    else if (!(share >= 0.0f))
        index = 0;
    else if (share >= static_cast<float>(n - 1))
        index = n - 1;
    else
        index = static_cast<int32_t>(share);
    selected.store(index, std::memory_order_relaxed);
}

std::string AudioParamSelect::getDisplay() const {
    const AudioChoice* choice = selectedChoice();
    return choice ? choice->text : std::string();
}

// The float form is the index; this class never stores a plain value, so the base class's plain
// value stays 0.
float AudioParamSelect::getFloat() const {
    return static_cast<float>(getInt());
}

int32_t AudioParamSelect::getInt() const {
    return selected.load(std::memory_order_relaxed);
}

std::unique_ptr<AudioParam> AudioParamSelect::clone() const {
    return std::unique_ptr<AudioParam>(new AudioParamSelect(*this));
}

void AudioParamSelect::setChoices(AudioChoices newChoices) {
    choices = std::move(newChoices);
}

void AudioParamSelect::setChoiceCode(int32_t index, uint32_t code) {
    if (index >= 0 && index < static_cast<int32_t>(choices.size()))
        choices[static_cast<size_t>(index)].code = code;
}

uint32_t AudioParamSelect::getChoiceCode() const {
    const AudioChoice* choice = selectedChoice();
    return choice ? choice->code : 0;
}

const AudioChoice* AudioParamSelect::selectedChoice() const {
    const int32_t index = getInt();
    if (index < 0 || index >= static_cast<int32_t>(choices.size()))
        return nullptr;
    return &choices[static_cast<size_t>(index)];
}

} // namespace bz::audio
