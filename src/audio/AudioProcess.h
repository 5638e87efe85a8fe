#pragma once
// The abstract audio processor the engine derives from.
#include <atomic>
#include <cstdint>

namespace bz::audio {

class AudioProcess {
  public:
    AudioProcess();
    virtual ~AudioProcess();

    AudioProcess(const AudioProcess&) = delete;
    AudioProcess& operator=(const AudioProcess&) = delete;

    // Renders `frames` samples into `outputCount` output channels. Audio thread.
    virtual void process(double** inputs, double** outputs, int32_t frames, int32_t inputCount,
                         int32_t outputCount) = 0;
    // Stores the rate. Host's dispatcher thread.
    virtual void setSampleRate(float rate);
    // Stores the block size. Host's dispatcher thread.
    virtual void setBlockSize(int32_t size);

    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); } // any thread
    int32_t getBlockSize() const { return blockSize.load(std::memory_order_relaxed); } // any thread

  private:
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int32_t> blockSize{1024};
};

} // namespace bz::audio
