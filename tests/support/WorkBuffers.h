#pragma once
// Sixteen output channels of double samples, as the engine renders them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bz::test {

struct WorkBuffers {
    explicit WorkBuffers(std::int32_t frames) : frames(frames), data(16) {
        for (int c = 0; c < 16; ++c) {
            data[c].assign(static_cast<std::size_t>(frames), 0.0);
            ptrs[c] = data[c].data();
        }
    }
    void clear() {
        for (auto& c : data)
            std::fill(c.begin(), c.end(), 0.0);
    }
    // Largest |sample| of a channel.
    double peak(int channel) const {
        double p = 0.0;
        for (double v : data[channel])
            p = std::max(p, std::fabs(v));
        return p;
    }
    // Largest |sample| of all channels.
    double peak() const {
        double p = 0.0;
        for (int c = 0; c < 16; ++c)
            p = std::max(p, peak(c));
        return p;
    }

    std::int32_t frames;
    std::vector<std::vector<double>> data;
    double* ptrs[16];
};

} // namespace bz::test
