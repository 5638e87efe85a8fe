// A damaged or half-installed data folder, tried through the real plug-in
// file the way a host loads it. Each row damages a fresh copy of a small
// data folder and runs the plug-in in a child process (the data folder is
// read once per process) with notices sent to standard error. No row may
// crash, hang, play noise or pass for a working start-up.
#include "host/PluginHost.h"
#include "kit/RhythmCatalogue.h"
#include "shell/KdrVendorQuery.h"
#include "support/TempFolder.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Frames per block in the child. At 44100 Hz, 400 blocks (kQuiet) last about 4.6 s, 200 blocks
// about 2.3 s and 20 blocks about 0.23 s, and the 4000-block wait for the kit is about 46 s.
constexpr int kBlock = 512;
// Note 61 (Perc1) is the highest key of the test kit: kit loading reaches
// it last, so damage there leaves every other key loaded.
constexpr int kDamagedNote = 61;
// Path of the damaged sample relative to the data folder. Rows append "-L" or "-R" to reach its
// left or right file.
const char kDamagedSample[] = "samples/k0/n61-l1-c0";

// Results of one child run. The child writes them as "key value" lines and runPlugin reads them
// back, so any field the child never wrote keeps its default here.
struct Outcome {
    bool finished = false; // the child ran to its end (no crash, no hang)
    // Stays false both when the host could not load the plug-in and when the child ended before
    // writing any results.
    bool created = false;
    // Cleared by peakOf as soon as any output sample is NaN or infinite.
    bool finite = true;
    double kickPeak = 0;    // note 36 played live
    double damagedPeak = 0; // kDamagedNote played live
    double rhythmPeak = 0;  // rhythm 0 (a kick on every beat) running
    double rhythm5Peak = 0; // rhythm 5 running
    // Taken over every rendered block, including the wait for the kit and the silences between
    // probes, so a noise burst anywhere shows up here.
    double overallPeak = 0;
    // Everything the child wrote to standard error, read back from its file after it exits.
    std::string err;
};

// What "still plays" after the damage.
enum Plays { kNothing = 0, kKick = 1, kDamagedKey = 2, kRhythm = 4, kRhythm5 = 8 };
// Equals 15: every probe must still sound.
constexpr int kEverything = kKick | kDamagedKey | kRhythm | kRhythm5;

// One test case: how to damage the folder, which notices must appear and which probes must still
// sound afterwards.
struct Row {
    const char* name;
    // Changes the data folder (its root) and the configuration file.
    std::function<void(const fs::path& root, const fs::path& ini)> damage;
    // Texts the notices on standard error must hold; empty: no notice at all.
    std::vector<std::string> notice;
    // A bitmask of Plays values. A set bit means that probe's peak must rise above its threshold;
    // a clear bit means it must not.
    int plays;
    // The plug-in file to load instead of the built one (for links).
    std::function<std::string(const fs::path& scratch)> plugin = nullptr;
};

// Lets gtest print a row by its name in messages, instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Creates the file or overwrites it. Binary mode keeps "\n" from being translated.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Shrinks the file to `size` bytes, or extends it with zeros if it was shorter.
void truncateFile(const fs::path& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

// Puts a named pipe where the file was; opening it for reading with no writer would block. The
// ASSERT only ends this helper, not the row.
void replaceWithFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

// Writes `value` little-endian, low byte first. Opening with both in and out keeps the rest of the
// file intact rather than truncating it.
void put32(const fs::path& path, std::streamoff at, std::uint32_t value) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    for (int i = 0; i < 4; ++i)
        file.put(static_cast<char>(value >> (8 * i)));
}

// Changes one header byte of the damaged sample's left file.
void putByte(const fs::path& root, std::streamoff at, char value) {
    // Opening with in and out keeps the file's contents, so only the byte at `at` changes.
    std::fstream file(root / (std::string(kDamagedSample) + "-L"),
                      std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    file.put(value);
}

// Scans all 16 channels. Non-finite samples clear `finite` and are left out of the peak, so a NaN
// cannot hide inside the maximum. Returns the largest absolute sample value.
double peakOf(float** out, int frames, bool& finite) {
    double peak = 0;
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < frames; ++i) {
            if (!std::isfinite(out[c][i]))
                finite = false;
            else
                peak = std::max(peak, static_cast<double>(std::fabs(out[c][i])));
        }
    return peak;
}

// In the child: loads the plug-in, waits for its kit, plays a few things
// and writes what came out to `resultPath`.
void runChild(const std::string& plugin, const fs::path& ini, const fs::path& resultPath,
              const fs::path& errPath) {
    ::setenv("KDR_CONFIG", ini.c_str(), 1);
    ::setenv("KDR_NO_DIALOGS", "1", 1);
    // Notices go to a file that the parent reads once the child exits. Exit code 3 marks a failed
    // redirect, and runPlugin treats it as an abnormal end.
    if (std::freopen(errPath.c_str(), "w", stderr) == nullptr)
        _exit(3);
    Outcome o;
    bz::host::PluginHost host;
    std::ofstream result(resultPath);
    // A failed load writes only "created 0" and exits normally. The parent then sees a finished
    // run with no plug-in, which is what start-up failure rows expect.
    if (!host.load(plugin)) {
        result << "created 0\n";
        result.close();
        // _exit skips the destructors of the copied process state, so the result file is closed
        // explicitly first to make sure its text is on disk.
        _exit(0);
    }
    o.created = true;
    // Every block count used for timing below assumes this rate.
    host.start(44100.0f, kBlock);
    std::vector<std::vector<float>> buffers(16, std::vector<float>(kBlock));
    float* out[16];
    for (int c = 0; c < 16; ++c)
        out[c] = buffers[static_cast<size_t>(c)].data();
    auto render = [&](int blocks) {
        double peak = 0;
        for (int b = 0; b < blocks; ++b) {
            host.processReplacing(nullptr, out, kBlock);
            peak = std::max(peak, peakOf(out, kBlock, o.finite));
        }
        o.overallPeak = std::max(o.overallPeak, peak);
        return peak;
    };
    // Polls the vendor-specific load query after each block and stops once it answers 1 with
    // loading cleared. If the kit never finishes, the probes still run after 4000 blocks.
    for (int b = 0; b < 4000; ++b) {
        render(1);
        KdrLoadStatus status{};
        status.size = sizeof status;
        if (host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status) == 1 && !status.loading)
            break;
    }
    // Each probe starts after 4.6 s of silence: the longest test sample
    // (3 s) has ended by then.
    constexpr int kQuiet = 400;
    // Renders silence first, then sends a note-on with velocity 100 at the block's start. No
    // note-off is sent, and the peak is taken over the next 20 blocks only.
    auto playNote = [&](int note) {
        render(kQuiet);
        host.sendMidi({{0, 0x90, static_cast<std::uint8_t>(note), 100}});
        return render(20);
    };
    o.kickPeak = playNote(36);
    o.damagedPeak = playNote(kDamagedNote);
    // Parameter 0 maps the 36 rhythms onto 0..1; for example, index 5 gives 5/35, about 0.143.
    // Parameter 7 is held at 1.0 for the 200 blocks the peak is taken over, then set back to 0.0.
    auto playRhythm = [&](int index) {
        render(kQuiet);
        // The rhythm is chosen while stopped, so that it starts with its first bar.
        host.setParameter(0, static_cast<float>(index) / 35.0f);
        // One block rendered between choosing the rhythm and setting parameter 7, so the choice is
        // taken while still stopped.
        render(1);
        host.setParameter(7, 1.0f);
        const double peak = render(200); // 2.3 s: at least four beats
        host.setParameter(7, 0.0f);
        return peak;
    };
    o.rhythmPeak = playRhythm(0);
    o.rhythm5Peak = playRhythm(5);
    // Results are written only after unloading. A crash during unload ends the child by a signal
    // with no results, which runPlugin reports as an abnormal end.
    host.unload();
    result << "created 1\nfinite " << o.finite << "\nkick " << o.kickPeak << "\ndamaged "
           << o.damagedPeak << "\nrhythm " << o.rhythmPeak << "\nrhythm5 " << o.rhythm5Peak
           << "\noverall " << o.overallPeak << "\n";
    result.close();
    // _exit does not flush stdio buffers, so any pending notices are pushed into the file here.
    std::fflush(stderr);
    _exit(0);
}

// Runs runChild in a forked process, so each row gets fresh per-process state and a crash or hang
// cannot take down the test binary. Returns the parsed results, or an Outcome with finished false
// after any abnormal end.
Outcome runPlugin(const std::string& plugin, const fs::path& ini, const fs::path& scratch) {
    const fs::path resultPath = scratch / "result.txt";
    const fs::path errPath = scratch / "stderr.txt";
    // Flushes every stream before forking, so output still buffered in the parent is not written a
    // second time by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    // Every path through runChild ends in _exit, so the child never returns into the test's code.
    if (child == 0)
        runChild(plugin, ini, resultPath, errPath);
    Outcome o;
    int status = 0;
    // Polls with WNOHANG every 20 ms until the child has exited or 90 s have passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // done is still 0 only on a timeout. The child is killed and then reaped, and since done then
    // differs from child, the check below also fails the row.
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the plug-in hung (killed after 90 s)";
    }
    std::ifstream errFile(errPath);
    std::stringstream err;
    err << errFile.rdbuf();
    o.err = err.str();
    // Covers a timeout, a waitpid error, death by a signal, and a non-zero exit code such as 3
    // from a failed redirect.
    if (done != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child did not end normally; standard error:\n" << o.err;
        return o;
    }
    o.finished = true;
    std::ifstream result(resultPath);
    std::string key;
    double value = 0;
    // Reads pairs until parsing fails. Unknown keys are ignored, and keys that are missing, as in
    // a "created 0" file, keep the defaults set above.
    while (result >> key >> value) {
        if (key == "created")
            o.created = value != 0;
        else if (key == "finite")
            o.finite = value != 0;
        else if (key == "kick")
            o.kickPeak = value;
        else if (key == "damaged")
            o.damagedPeak = value;
        else if (key == "rhythm")
            o.rhythmPeak = value;
        else if (key == "rhythm5")
            o.rhythm5Peak = value;
        else if (key == "overall")
            o.overallPeak = value;
    }
    return o;
}

// The folder every row starts from: the standard test kit under all twelve
// kit names and 36 rhythms, rhythm i playing a kick on every beat. It is
// written once and copied for each row.
const fs::path& pristineFolder() {
    static bz::test::TestDataFolder folder;
    // The lambda runs once, on the first call, filling and writing the folder in the parent before
    // any fork; later calls only return the path.
    static const bool written = [] {
        // All twelve kit names alias this one test kit, so whichever kit name is selected, the
        // same samples load.
        bz::test::TestKit kit = bz::test::standardTestKit(bz::kitName(0));
        for (int i = 1; i < bz::kKitNameCount; ++i)
            kit.aliases.push_back(bz::kitName(i));
        folder.addKit(std::move(kit));
        // Every rhythm slot gets the same test rhythm, so rhythm 0 and rhythm 5 should sound alike
        // unless their files are damaged.
        for (int i = 0; i < bz::kRhythmCount; ++i)
            folder.addRhythm(bz::test::standardTestRhythm());
        folder.write();
        return true;
    }();
    (void)written;
    // A copy kept for the process, so the returned reference stays valid.
    static const fs::path path = folder.folder();
    return path;
}

class DamagedDataFolder : public ::testing::TestWithParam<Row> {};

TEST_P(DamagedDataFolder, ClearNoticeAndNoNoise) {
    const Row& row = GetParam();
    kdrtest::TempFolder scratch("kdr-damaged-");
    // The copy sits in the scratch folder under "Brenzo Drum", the name the relative-path,
    // home-folder and symlink rows use to reach it.
    const fs::path root = fs::path(scratch.path()) / "Brenzo Drum";
    fs::copy(pristineFolder(), root, fs::copy_options::recursive);
    const fs::path ini = fs::path(scratch.path()) / "kdr.ini";
    // By default the configuration names the copy by its full path; some rows then rewrite or
    // remove this file.
    writeText(ini, "DataFolder=" + root.string() + "\n");
    // Removes any kdr.ini copied in with the folder, so the only configuration is the one runChild
    // names through KDR_CONFIG.
    fs::remove(root / "kdr.ini");
    // HOME is saved because a row's damage step may change it in this process before the fork, so
    // that the child inherits the change.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    row.damage(root, ini);
    // By default the built plug-in is loaded; a row's `plugin` function can return another path to
    // load, such as a link to it.
    const std::string plugin = row.plugin ? row.plugin(scratch.path()) : KDR_PLUGIN_PATH;

    const Outcome o = runPlugin(plugin, ini, scratch.path());
    // Restores HOME so that later rows see the original value.
    if (home != nullptr)
        ::setenv("HOME", savedHome.c_str(), 1);
    // A hang or crash has already been reported, and the row stops here.
    ASSERT_TRUE(o.finished);
    SCOPED_TRACE("standard error:\n" + o.err + "\npeaks: kick " + std::to_string(o.kickPeak) +
                 ", damaged key " + std::to_string(o.damagedPeak) + ", rhythm 0 " +
                 std::to_string(o.rhythmPeak) + ", rhythm 5 " + std::to_string(o.rhythm5Peak) +
                 ", overall " + std::to_string(o.overallPeak));
    EXPECT_TRUE(o.finite);
    // Nothing louder than the intact kit plays (its overlapping kicks reach
    // 1.65); a damaged sample plays nothing at all (below), so no noise burst.
    EXPECT_LT(o.overallPeak, 1.7);
    for (const std::string& text : row.notice)
        EXPECT_NE(o.err.find(text), std::string::npos) << "no notice with: " << text;
    // Rows that expect no notice also require that the text "Error" appears nowhere in standard
    // error.
    if (row.notice.empty()) {
        EXPECT_EQ(o.err.find("Error"), std::string::npos);
    }
    // A row that expects silence and a notice may either fail at creation, which ends here, or
    // create a plug-in that then has to stay silent on every probe below.
    if (row.plays == kNothing && !row.notice.empty() && !o.created) {
        // Start-up failed: the notice said so, and the host got no plug-in.
        EXPECT_NE(o.err.find("Error: "), std::string::npos);
        return;
    }
    ASSERT_TRUE(o.created) << "the host got no plug-in";
    // Each probe must be audible exactly when its bit is set. With kAllButDamaged (15 & ~2 = 13),
    // the kick and both rhythms must exceed 0.01, and the damaged key must stay at or below 0.1.
    EXPECT_EQ(o.kickPeak > 0.01, (row.plays & kKick) != 0) << o.kickPeak;
    // A damaged sample's channel plays nothing; the key keeps its intact
    // channels (here only its quiet "Reverb" channel, about 0.06 against
    // 0.7 for the whole key).
    EXPECT_EQ(o.damagedPeak > 0.1, (row.plays & kDamagedKey) != 0) << o.damagedPeak;
    EXPECT_EQ(o.rhythmPeak > 0.01, (row.plays & kRhythm) != 0) << o.rhythmPeak;
    EXPECT_EQ(o.rhythm5Peak > 0.01, (row.plays & kRhythm5) != 0) << o.rhythm5Peak;
}

// Shared by the sample rows; TruncatedSample also expects it with an "ERROR: " prefix.
const std::string kReinstall =
    "Unable to find some samples. Please re-install Brenzo Darvela Drum.";
// What plays when only the damaged key is lost.
constexpr int kAllButDamaged = kEverything & ~kDamagedKey;

// Each row runs in a fresh scratch folder; the last argument names each test after its row, so row
// names must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(Rows, DamagedDataFolder,
                         ::
                             testing::
                                 Values(Row{"Intact",
                                            [](const fs::path&, const fs::path&) {},
                                            {},
                                            kEverything},
                                        Row{"MissingDataFolder",
                                            [](const fs::path& root, const fs::path&) {
                                                // Only the folder goes; the configuration file still
                                                // names it.
                                                fs::remove_all(root);
                                            },
                                            {"Error: The data folder", "does not exist",
                                             "named by DataFolder in"},
                                            kNothing},
                                        Row{"MissingSetupFile",
                                            [](const fs::path& root, const fs::path&) {
                                                // The kit description is missing, so start-up has no
                                                // kit to load.
                                                fs::remove(root / "data/SetupData.xml");
                                            },
                                            {"Error: The kit description",
                                             "SetupData.xml\" cannot be read: it does not exist"},
                                            kNothing},
                                        Row{"CorruptSetupFile",
                                            [](const fs::path& root, const fs::path&) {
                                                // Malformed XML: the Kit element is never closed.
                                                writeText(root / "data/SetupData.xml",
                                                          "<SetupData><Kit></SetupData>");
                                            },
                                            {"Error: The kit description",
                                             "bz::SetupDataParseXml::parse: LoadFile"},
                                            kNothing},
                                        Row{"TruncatedSetupFile",
                                            [](const fs::path& root, const fs::path&) {
                                                // Keeps only the first 3000 bytes of the kit
                                                // description.
                                                truncateFile(root / "data/SetupData.xml", 3000);
                                            },
                                            {"Error: The kit description",
                                             "SetupData.xml\" cannot be read."},
                                            kNothing},
                                        Row{"FifoSetupFile",
                                            [](const fs::path& root, const fs::path&) {
                                                replaceWithFifo(root / "data/SetupData.xml");
                                            },
                                            {"SetupData.xml\" cannot be read: it is not a regular "
                                             "file"},
                                            kNothing},
                                        Row{"MissingRhythmFile",
                                            [](const fs::path& root, const fs::path&) {
                                                // 105.mid is rhythm 5's file, so only that rhythm
                                                // must fall silent.
                                                fs::remove(root / "data/105.mid");
                                            },
                                            {"Error: A rhythm file cannot be read; that rhythm "
                                             "plays nothing",
                                             "105.mid\" (Darig): it does not exist"},
                                            kEverything & ~kRhythm5},
                                        Row{"TruncatedRhythmFile",
                                            [](const fs::path& root, const fs::path&) {
                                                // Only the first 30 bytes of rhythm 5's file remain.
                                                truncateFile(root / "data/105.mid", 30);
                                            },
                                            {"105.mid\" (Darig): it is cut short"},
                                            kEverything & ~kRhythm5},
                                        Row{"NoRhythmFileAtAll",
                                            [](const fs::path& root, const fs::path&) {
                                                // Removes 100.mid through 135.mid, one file for each
                                                // of the 36 rhythms.
                                                for (int i = 0; i < 36; ++i)
                                                    fs::remove(root /
                                                               ("data/" + std::to_string(100 + i) +
                                                                ".mid"));
                                            },
                                            {"Error: No rhythm file can be read in"},
                                            kNothing},
                                        Row{"TruncatedSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // With a 44-byte header, 1000 bytes leave 956 bytes
                                                // of sample data, the figure the notice must quote.
                                                truncateFile(
                                                    root / (std::string(kDamagedSample) + "-L"),
                                                    1000);
                                            },
                                            {"ERROR: ",
                                             "-L\" is corrupt or not a Wav file (its sample data "
                                             "ends after 956",
                                             "ERROR: " + kReinstall},
                                            kAllButDamaged},
                                        Row{"ZeroLengthSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // Empties the right file of the damaged sample.
                                                truncateFile(
                                                    root / (std::string(kDamagedSample) + "-R"), 0);
                                            },
                                            {"-R\" is corrupt or not a Wav file", kReinstall},
                                            kAllButDamaged},
                                        Row{"OversizedSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // A declared 2 GB of data in a sparse file.
                                                const fs::path left =
                                                    root / (std::string(kDamagedSample) + "-L");
                                                // At 3 bytes per 24-bit mono frame, 60 s at 44100 Hz
                                                // is 7,938,000 bytes, far below this declared size.
                                                // Offset 40 is the data-size field of a canonical
                                                // 44-byte WAV header.
                                                const std::uint32_t bytes = 2000000001u;
                                                put32(left, 40, bytes);
                                                fs::resize_file(left, 44 + bytes);
                                            },
                                            {"-L\" is corrupt or not a Wav file (longer than 60 s "
                                             "at 44100 Hz)",
                                             kReinstall},
                                            kAllButDamaged},
                                        Row{"BlockAlignOne",
                                            [](const fs::path& root, const fs::path&) {
                                                // Offset 32 is the low byte of the block-align field
                                                // in a canonical WAV header; 1 contradicts the 3
                                                // bytes of a 24-bit mono frame.
                                                putByte(root, 32, 1);
                                            },
                                            {"-L\" is corrupt or not a Wav file (not 24-bit mono: "
                                             "block align 1",
                                             kReinstall},
                                            kAllButDamaged},
                                        Row{"FloatSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // Offset 20 is the format tag of the WAV header, and
                                                // 3 marks IEEE float data.
                                                putByte(root, 20, 3);
                                            },
                                            {"-L\" uses unsupported encoding.", kReinstall},
                                            kAllButDamaged},
                                        Row{"FifoSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // A pipe in place of the left file, which the notice
                                                // reports as unopenable.
                                                replaceWithFifo(
                                                    root / (std::string(kDamagedSample) + "-L"));
                                            },
                                            {"Error : Unable to open file",
                                             "n61-l1-c0-L\" for reading.", kReinstall},
                                            kAllButDamaged},
                                        Row{"MissingSample",
                                            [](const fs::path& root, const fs::path&) {
                                                // Without the right file, only the damaged key
                                                // should be lost.
                                                fs::remove(root /
                                                           (std::string(kDamagedSample) + "-R"));
                                            },
                                            {"n61-l1-c0-R\" for reading.", kReinstall},
                                            kAllButDamaged},
                                        Row{"FileNameLeavesTheSamplesFolder",
                                            [](const fs::path& root, const fs::path&) {
                                                // Rewrites the damaged sample's Filename element so
                                                // that it climbs out of the samples folder through
                                                // "../.."; the row then expects the plug-in to play
                                                // nothing at all.
                                                std::ifstream in(root / "data/SetupData.xml");
                                                std::stringstream text;
                                                text << in.rdbuf();
                                                std::string xml = text.str();
                                                const std::string from =
                                                    "<Filename>k0/n61-l1-c0</Filename>";
                                                xml.replace(
                                                    xml.find(from), from.size(),
                                                    "<Filename>../../k0/n61-l1-c0</Filename>");
                                                writeText(root / "data/SetupData.xml", xml);
                                            },
                                            {"Filename outside the samples folder : "
                                             "../../k0/n61-l1-c0"},
                                            kNothing},
                                        Row{"ConfigSyntaxError",
                                            [](const fs::path& root, const fs::path& ini) {
                                                // The second line has a key with no "=", which makes
                                                // the configuration file unreadable.
                                                writeText(ini, "DataFolder=" + root.string() +
                                                                   "\nDataFolder\n");
                                            },
                                            {"Error: The configuration file",
                                             "kdr.ini\" cannot be read"},
                                            kNothing},
                                        Row{"ConfigKeyInsideASection",
                                            [](const fs::path& root, const fs::path& ini) {
                                                // A key inside a section does not count, so the file
                                                // names no data folder.
                                                writeText(ini, "[paths]\nDataFolder=" +
                                                                   root.string() + "\n");
                                            },
                                            {"kdr.ini\" names no data folder"},
                                            kNothing},
                                        Row{"ConfigWithQuotesAndByteOrderMark",
                                            [](const fs::path& root, const fs::path& ini) {
                                                // A UTF-8 byte order mark, spaces around "=" and a
                                                // quoted value must all be accepted, and the kit
                                                // must play as if intact.
                                                writeText(ini, "\xEF\xBB\xBF"
                                                               "DataFolder = \"" +
                                                                   root.string() + "\"\n");
                                            },
                                            {},
                                            kEverything},
                                        Row{"ConfigRelativeFolder",
                                            [](const fs::path&, const fs::path& ini) {
                                                // A relative path ending in "/", which must still
                                                // lead to the copy.
                                                writeText(ini, "DataFolder=Brenzo Drum/\n");
                                            },
                                            {},
                                            kEverything},
                                        Row{"ConfigHomeFolder",
                                            [](const fs::path& root, const fs::path& ini) {
                                                // The child's home is the scratch folder (HOME is
                                                // restored after the run).
                                                ::setenv("HOME", root.parent_path().c_str(), 1);
                                                // Set in this process before the fork, so the child
                                                // inherits the new HOME and "~" leads to the scratch
                                                // folder.
                                                writeText(ini, "DataFolder=~/Brenzo Drum\n");
                                            },
                                            {},
                                            kEverything},
                                        Row{"SymlinkedPluginWithoutConfig",
                                            [](const fs::path& root, const fs::path& ini) {
                                                // The bundle: the plug-in file with the data beside
                                                // it.
                                                fs::copy_file(KDR_PLUGIN_PATH,
                                                              root / "BrenzoDarvelaDrum.so");
                                                // With no configuration file, the row expects full
                                                // playback from the data that sits beside the real
                                                // plug-in file.
                                                fs::remove(ini);
                                            },
                                            {},
                                            kEverything,
                                            [](const fs::path& scratch) {
                                                // The link sits in its own "vst" folder, which holds
                                                // no data, so the data can only be found beside the
                                                // file the link points to.
                                                fs::create_directories(scratch / "vst");
                                                const fs::path link =
                                                    scratch / "vst" / "BrenzoDarvelaDrum.so";
                                                fs::create_symlink(scratch / "Brenzo Drum" /
                                                                       "BrenzoDarvelaDrum.so",
                                                                   link);
                                                return link.string();
                                            }}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Uses the row's name as the test name.
                             return std::string(info.param.name);
                         });

} // namespace
