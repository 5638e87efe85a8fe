#pragma once
// Runs the built kdr-render with arguments and reads back what it wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace render_test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs kdr-render with `args` (each passed as one argument) and collects
// its exit code and both output streams.
RunResult runRender(const std::vector<std::string>& args);

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int format = 0;                       // libsndfile's format word
    std::vector<std::vector<float>> data; // per channel
    std::int64_t frames() const {
        return data.empty() ? 0 : static_cast<std::int64_t>(data[0].size());
    }
};

// Reads a whole WAV file; an empty Wav when it cannot be read.
Wav readWav(const std::string& path);

// A fresh folder for one test's files.
std::string scratchFolder(const std::string& name);

// Whether the bundle has a data folder the plug-in can play.
bool bundleHasData();

// Largest |x| of `channel` in [from, to).
float peak(const std::vector<float>& channel, std::int64_t from, std::int64_t to);

} // namespace render_test
