// kdr-kitcheck BUNDLE_DIR: measures the kits of a generated data folder
// (decay, attack spectrum, brightness, tail, mono sum, crest factor) and
// lists every target they miss. Exit status 1 when one is missed.
#include "ContentCheck.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kdr-kitcheck BUNDLE_DIR\n");
        return 2;
    }
    try {
        bz::datagen::ContentReport report = bz::datagen::checkContent(argv[1]);
        std::fputs(bz::datagen::formatReport(report).c_str(), stdout);
        return report.misses.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kdr-kitcheck: %s\n", e.what());
        return 2;
    }
}
