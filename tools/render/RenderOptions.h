#pragma once
// The command line of kdr-render: what to play, how the host behaves, and
// where the sound goes.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bz::render {

// Bad input: the message is printed as one line and the program ends with
// a non-zero status.
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One --param or --param-normalised: an exact parameter name and its value.
struct ParamSetting {
    std::string name;
    std::string value;
    bool normalised = false;
};

struct RenderOptions {
    bool help = false;
    bool listParams = false;
    bool listRhythms = false;
    bool listKits = false;

    std::string pluginPath; // empty: the bundle next to the executable
    std::string outputPath = "kdr-render.wav";
    int channels = 2; // 2: mix-down of the eight pairs; 16: every output
    bool floatSamples = false;
    float sampleRate = 44100.0f;
    int blockSize = 512;
    bool doublePrecision = false;

    // The rhythm: name or index 0..35; empty keeps the plug-in's choice.
    std::string rhythm;
    bool noRhythm = false;
    std::optional<int> variation;   // "Sub Rhythm"
    std::optional<int> fillPattern; // "Sub Attack"
    std::vector<int> fillBars;      // 1-based bars that get a fill
    std::string kit;                // index 0..5 or one of the twelve names
    std::optional<bool> natural;    // --natural / --processed
    std::optional<int> tempo;       // "Internal Bpm" Active with this "Bpm"
    std::optional<int> humanize;    // "Humanize", percent

    // Length of the music: bars of the rhythm or seconds (not both).
    std::optional<double> bars;
    std::optional<double> seconds;
    double tailSeconds = 1.0;

    // Host transport simulation.
    bool hostTransport = false;
    std::optional<double> hostTempo;
    double hostPositionBeats = 0.0;
    std::optional<int> hostStartBar;
    std::optional<int> hostStopBar;

    std::string midiPath;
    bool midiFileTempo = false; // place the file's events by its own tempo map

    std::vector<ParamSetting> params; // in command-line order
    double loadTimeoutSeconds = 120.0;
    bool quiet = false;
};

// Reads the command line; raises RenderError for anything it cannot accept.
RenderOptions parseOptions(int argc, const char* const* argv);

// The --help text.
std::string helpText();

} // namespace bz::render
