#pragma once
// One plug-in parameter: a normalised value 0..1 as the host sees it, the
// value in the parameter's own unit, and its name, label and display text.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace bz::audio {

class AudioParam {
  public:
    // `value` and `plain` both start at `initial`. Any thread.
    AudioParam(std::string name, std::string label, float initial, bool showSign);
    virtual ~AudioParam();

    AudioParam& operator=(const AudioParam&) = delete;

    // Stores the normalised value as given (no clamping) and derives the
    // typed value from it. Any thread; readers see the old or the new value.
    virtual void setValue(float v);
    // The normalised value exactly as last set. Any thread.
    virtual float getValue() const;
    // The display text. Allocates: any thread but the audio thread.
    virtual std::string getDisplay() const;
    // The value in the parameter's unit. Any thread.
    virtual float getFloat() const;
    // The typed value as an integer. Any thread.
    virtual int32_t getInt() const;
    // A new object of the same class and state, owned by the caller. Any thread
    // but the audio thread.
    virtual std::unique_ptr<AudioParam> clone() const;

    // Fixed at construction. Any thread.
    const std::string& getName() const { return name; }
    const std::string& getLabel() const { return label; }
    bool getShowSign() const { return showSign; }

  protected:
    // For clone: copies every field.
    AudioParam(const AudioParam& other);

    float loadPlain() const { return plain.load(std::memory_order_relaxed); }
    void storePlain(float p) { plain.store(p, std::memory_order_relaxed); }
    void storeValue(float v) { value.store(v, std::memory_order_relaxed); }

    // Fixed-point text of a number, decimals by magnitude, "+" when showSign.
    std::string formatNumber(float number) const;
    // floor(number + 0.5), held inside the int range (NaN gives 0).
    static int32_t roundToInt(float number);

  private:
    std::atomic<float> value;
    std::atomic<float> plain;
    bool showSign;
    std::string name;
    std::string label;
};

} // namespace bz::audio
