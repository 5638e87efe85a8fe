#pragma once
// A parameter that selects one of a list of choices; the normalised range is
// split into equal shares, one per choice.
#include "audio/AudioParam.h"

#include <vector>

namespace bz::audio {

struct AudioChoice {
    std::string text;
    uint32_t code = 0;
};

using AudioChoices = std::vector<AudioChoice>;

class AudioParamSelect : public AudioParam {
  public:
    // Starts with value 0 and the given selection; call setValue to make the
    // normalised value match the selection. Any thread.
    AudioParamSelect(std::string name, std::string label, AudioChoices choices, int32_t selected);

    void setValue(float v) override;                    // any thread
    std::string getDisplay() const override;            // not the audio thread; "" if none
    float getFloat() const override;                    // any thread
    int32_t getInt() const override;                    // any thread
    std::unique_ptr<AudioParam> clone() const override; // not the audio thread

    // The choice list is changed only while nobody else uses the parameter
    // (set-up). `selected` is left alone.
    virtual void setChoices(AudioChoices newChoices);
    // Ignores an index outside the list. Set-up only.
    virtual void setChoiceCode(int32_t index, uint32_t code);
    // The code of the selected choice, 0 when the selection is outside the
    // list. Any thread.
    virtual uint32_t getChoiceCode() const;

    const AudioChoices& getChoices() const { return choices; } // any thread

  protected:
    AudioParamSelect(const AudioParamSelect& other);

  private:
    // The selected choice, or null when `selected` lies outside the list.
    const AudioChoice* selectedChoice() const;

    AudioChoices choices;
    std::atomic<int32_t> selected;
};

} // namespace bz::audio
