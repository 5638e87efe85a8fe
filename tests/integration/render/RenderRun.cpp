/*
 * Runs the render executable through the shell as a child process and reads WAV files back for the
 * tests to check. Its exit code, standard output and error output are captured in files under a
 * scratch folder. runRender gives each run its own folder by counting up a static counter, so runs
 * in one process don't overwrite each other's output. scratchFolder puts folders under the test
 * temp directory, keyed by process id. readWav splits libsndfile's interleaved frames into one
 * float vector per channel.
 */
#include "RenderRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace render_test {

namespace {

// Wraps the argument in single quotes for the shell, and turns each embedded quote into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string text = "'";
    for (char c : arg)
        text.append(c == '\'' ? std::string("'\\''") : std::string(1, c));
    return text.append("'");
}

std::string slurp(const std::string& path) {
    // A file that cannot be opened yields an empty string.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

RunResult runRender(const std::vector<std::string>& args) {
    static int counter = 0;
    const std::string base = scratchFolder("run" + std::to_string(++counter));
    std::string command = quoted(KDR_RENDER_PATH);
    for (const std::string& arg : args)
        command.append(" ").append(quoted(arg));
    command.append(" >").append(quoted(base + "/out"));
    command.append(" 2>").append(quoted(base + "/err"));
    // std::system returns a wait status; a child ended by a signal is not WIFEXITED and is
    // reported as exit code -1.
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(base + "/out");
    result.err = slurp(base + "/err");
    return result;
}

Wav readWav(const std::string& path) {
    Wav wav;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // On open failure the Wav is returned as default-constructed.
    if (file == nullptr)
        return wav;
    // Frames arrive interleaved, so frame i of channel c sits at i * channels + c; each channel is
    // sized by the frames actually read, so a short read gives shorter channels.
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    wav.channels = info.channels;
    wav.sampleRate = info.samplerate;
    wav.format = info.format;
    wav.data.assign(static_cast<size_t>(info.channels),
                    std::vector<float>(static_cast<size_t>(got)));
    for (sf_count_t i = 0; i < got; ++i)
        for (int c = 0; c < info.channels; ++c)
            wav.data[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                interleaved[static_cast<size_t>(i * info.channels + c)];
    return wav;
}

std::string scratchFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("kdr_render_" + std::to_string(::getpid())) / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

bool bundleHasData() {
    return std::filesystem::exists(std::filesystem::path(KDR_BUNDLE_DIR) / "data" /
                                   "SetupData.xml");
}

// The range is clamped to the channel, so peak(ch, -10, 5) checks frames 0..4, and from >= to
// gives 0.
float peak(const std::vector<float>& channel, std::int64_t from, std::int64_t to) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, static_cast<std::int64_t>(channel.size()));
    float largest = 0.0f;
    for (std::int64_t i = from; i < to; ++i)
        largest = std::max(largest, std::fabs(channel[static_cast<size_t>(i)]));
    return largest;
}

} // namespace render_test
