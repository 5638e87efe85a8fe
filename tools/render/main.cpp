// kdr-render: renders the plug-in to a WAV file without a DAW (see --help).
#include "RenderOptions.h"
#include "Renderer.h"
#include "kit/RhythmCatalogue.h"

#include <cstdio>
#include <exception>

namespace {

void listRhythms() {
    std::printf("| Index | Rhythm | Usual tempo | Time signature | Linked kit |\n"
                "|---|---|---|---|---|\n");
    const auto catalogue = bz::rhythmCatalogue();
    for (int i = 0; i < bz::kRhythmCount; ++i) {
        // The index is passed as text so the option parser's rhythm lookup supplies the usual
        // tempo. The catalogue supplies the other columns.
        const bz::render::RhythmChoice choice = bz::render::findRhythm(std::to_string(i));
        const bz::RhythmInfo& info = catalogue[static_cast<size_t>(i)];
        std::printf("| %d | %s | %d (%s) | %s | %u |\n", i, info.name.c_str(), choice.usualTempo,
                    info.tempoRange.c_str(), info.timeSignature.c_str(), info.group);
    }
}

void listKits() {
    // The --kit number is the index modulo 6. The first six kits are natural and the rest are
    // processed, so index 8 prints --kit 2 --processed.
    for (int i = 0; i < bz::kKitNameCount; ++i)
        std::printf("%2d  --kit %d --%s  \"%s\"\n", i, i % 6, i < 6 ? "natural" : "processed",
                    bz::kitName(i).c_str());
}

} // namespace

// Exit status is 2 for options that cannot be parsed, 1 for any error raised while listing or
// rendering, and 0 otherwise.
int main(int argc, char** argv) {
    bz::render::RenderOptions options;
    try {
        options = bz::render::parseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kdr-render: %s (see --help)\n", e.what());
        return 2;
    }
    try {
        // Help takes precedence over the lists, and the lists take precedence over rendering. Both
        // lists can be printed in one run.
        if (options.help) {
            std::fputs(bz::render::helpText().c_str(), stdout);
            return 0;
        }
        if (options.listRhythms || options.listKits) {
            if (options.listRhythms)
                listRhythms();
            if (options.listKits)
                listKits();
            return 0;
        }
        bz::render::Renderer renderer(options);
        // The renderer is given stdout as its output stream. Its errors reach the handlers below.
        renderer.run(stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kdr-render: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kdr-render: unexpected error\n");
    }
    return 1;
}
