// kdr-datagen OUT_DIR: makes the kits from the packaged recordings and
// composes the rhythms of the data folder: OUT_DIR/data/SetupData.xml, the
// rhythm and pattern MIDI files, OUT_DIR/samples/, and the credits and
// licence terms (OUT_DIR/CREDITS, OUT_DIR/data/LICENSE).
#include "Credits.h"
#include "KitContent.h"
#include "LevelCheck.h"
#include "RhythmFiles.h"
#include "SampleFactory.h"
#include "SetupXmlWriter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Exit status 2 marks a bad command line; status 1 is left for failures during generation.
int usage() {
    std::fprintf(stderr, "usage: kdr-datagen OUT_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bz::datagen;
    namespace fs = std::filesystem;
    std::string out, debugWav;
    // "--debug-wav" takes the next argument as a folder. Any other dash argument, or a second
    // positional one, is rejected. A trailing "--debug-wav" with nothing after it also starts with
    // '-', so it falls through to usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--debug-wav") == 0 && i + 1 < argc)
            debugWav = argv[++i]; // listening aid
        else if (argv[i][0] == '-' || !out.empty())
            return usage();
        else
            out = argv[i];
    }
    if (out.empty())
        return usage();
    try {
        auto started = std::chrono::steady_clock::now();
        fs::create_directories(fs::path(out) / "data");
        fs::create_directories(fs::path(out) / "samples");
        if (!debugWav.empty())
            fs::create_directories(debugWav);

        // The XML, credits and rhythm files are written first. The flush at the end lets their
        // progress lines appear before the long sample rendering starts.
        writeSetupXml((fs::path(out) / "data" / "SetupData.xml").string());
        writeCredits(out);
        std::printf("kdr-datagen: wrote data/SetupData.xml (%zu kits)\n", kits().size());
        int midiFiles = writeRhythmFiles((fs::path(out) / "data").string());
        std::printf("kdr-datagen: wrote %d rhythm and pattern files\n", midiFiles);
        std::fflush(stdout);

        SampleFactory factory((fs::path(out) / "samples").string(), debugWav, 2);
        SampleReport report = factory.run();
        std::printf("kdr-datagen: wrote %zu stereo samples\n", report.framesByFile.size());

        // The per-kit size uses a set, so a file that several layers of one kit use is counted
        // once.
        for (const KitDef& kit : kits()) {
            std::set<std::string> files;
            for (const KitPart& part : kitContent(kit).parts)
                for (const KitLayer& layer : part.layers) {
                    files.insert(layer.directFile);
                    files.insert(layer.roomFile);
                }
            std::size_t bytes = 0;
            // The size is frames times 6 bytes per frame. `at` throws for a file the factory did
            // not report, and the catch below turns that into exit status 1.
            for (const std::string& f : files)
                bytes += report.framesByFile.at(f) * 6;
            std::printf("  %-42s %6.1f MB, full-kit peak %5.1f dBFS\n", kit.name.c_str(),
                        double(bytes) / 1e6, fullKitPeakDb(kit, report));
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("kdr-datagen: done in %.1f s\n", seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kdr-datagen: %s\n", e.what());
        return 1;
    }
}
