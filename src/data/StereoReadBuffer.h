#pragma once
// Scratch planes for reading the two files of a stereo sample, shared by
// the streams of one loading run. It only grows.
#include <cstdint>
#include <memory>

namespace bz {

class StereoReadBuffer {
  public:
    // Makes each plane hold at least `frames` 3-byte samples. Loader thread.
    void reserve(std::uint64_t frames);

    unsigned char* left() { return left_.get(); }
    unsigned char* right() { return right_.get(); }
    // Samples held (both channels counted); each plane holds 3 * capacity bytes.
    std::uint64_t capacity() const { return capacity_; }

  private:
    std::unique_ptr<unsigned char[]> left_;
    std::unique_ptr<unsigned char[]> right_;
    std::uint64_t capacity_ = 0;
};

} // namespace bz
