/*
 * Stores the host's sample rate and block size unchecked in relaxed atomics for any thread to
 * read.
 */
#include "audio/AudioProcess.h"

namespace bz::audio {

AudioProcess::AudioProcess() = default;

AudioProcess::~AudioProcess() = default;

void AudioProcess::setSampleRate(float rate) {
    sampleRate.store(rate, std::memory_order_relaxed);
}

void AudioProcess::setBlockSize(int32_t size) {
    blockSize.store(size, std::memory_order_relaxed);
}

} // namespace bz::audio
