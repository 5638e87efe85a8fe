// Bad input to kdr-render: one line on standard error, a non-zero exit, and
// no output file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderRun.h"

using render_test::runRender;

namespace {

// One bad-input case: the arguments to pass, and a piece of text the single error line must
// contain.
struct BadInput {
    const char* what;
    std::vector<std::string> args;
    const char* errorMentions;
};

// Makes gtest print a case by its label rather than by its raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.what;
}

class RenderBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(RenderBadInput, OneLineErrorAndNoFile) {
    const std::string folder = render_test::scratchFolder("bad");
    const std::string output = folder + "/never.wav";
    // A MIDI file whose only track ends in the middle of a note-on.
    const char broken[] = "MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\0\0\0\2\0\x90";
    // The literal holds embedded NULs, so its length comes from sizeof, minus one to drop the
    // closing NUL.
    std::ofstream(folder + "/broken.mid", std::ios::binary).write(broken, sizeof broken - 1);
    std::vector<std::string> args = GetParam().args;
    // An argument starting with "@" names a file in the scratch folder; for example, "@broken.mid"
    // becomes folder + "/broken.mid".
    for (std::string& arg : args)
        if (arg.rfind("@", 0) == 0)
            arg = folder + "/" + arg.substr(1);
    bool hasOutput = false;
    for (const std::string& arg : args)
        hasOutput = hasOutput || arg == "-o";
    // Only cases without their own -o get the scratch output, so the no-file check below watches
    // that path.
    if (!hasOutput)
        args.insert(args.end(), {"-o", output});
    // Appended last to keep any render short. The BarsAndSeconds case relies on this --bars to
    // clash with its --seconds.
    args.insert(args.end(), {"--tail", "0", "--bars", "1"});

    const render_test::RunResult run = runRender(args);

    EXPECT_NE(run.exitCode, 0);
    // RunResult keeps -1 when the process did not exit normally, so a crash fails here instead of
    // passing as a non-zero exit.
    EXPECT_NE(run.exitCode, -1) << "kdr-render did not exit normally";
    ASSERT_FALSE(run.err.empty());
    // The first newline must be the last character: exactly one line, ending in a newline.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("kdr-render: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().errorMentions), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Test names come from `what`, so each label must be unique and made only of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderBadInput,
    ::testing::Values(
        BadInput{"UnknownRhythm", {"--rhythm", "Tango"}, "unknown rhythm 'Tango'"},
        BadInput{"RhythmIndexTooLarge", {"--rhythm", "36"}, "beyond 0..35"},
        BadInput{"UnknownParameter", {"--param", "Cowbell Volume=3"}, "unknown parameter name"},
        BadInput{"NameIsCaseSensitive", {"--param", "bpm=100"}, "unknown parameter name 'bpm'"},
        BadInput{"ValueOutOfRange", {"--param", "Bpm=400"}, "takes 20 to 320"},
        BadInput{"NoSuchChoice", {"--param", "Limiter On/Off=Maybe"}, "no value 'Maybe'"},
        BadInput{"NormalisedOutOfRange", {"--param-normalised", "Bpm=1.5"}, "0..1"},
        BadInput{"MissingPlugin", {"--plugin", "@nothing.so"}, "plug-in file not found"},
        BadInput{"NotAPlugin", {"--plugin", "@broken.mid"}, "broken.mid"},
        BadInput{"UnwritableOutput", {"-o", "/nonexistent-folder/x.wav"}, "cannot write"},
        BadInput{"OutputIsAFolder", {"-o", "/"}, "cannot write"},
        BadInput{"UnknownKit", {"--kit", "Cardboard Box"}, "unknown kit"},
        BadInput{"MissingMidiFile", {"--midi", "@none.mid"}, "cannot open MIDI file"},
        BadInput{"TruncatedMidiFile", {"--midi", "@broken.mid"}, "broken.mid"},
        BadInput{"UnknownOption", {"--cowbell"}, "unrecognised option"},
        BadInput{"ChannelCount", {"--channels", "3"}, "--channels takes 2 or 16"},
        BadInput{"TempoRange", {"--tempo", "10"}, "--tempo takes 20 to 320"},
        BadInput{"BarsAndSeconds", {"--seconds", "2"}, "not both"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.what); });

} // namespace
