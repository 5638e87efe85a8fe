// Loads a VST 2.4 plug-in file through its binary interface and prints its
// identity, its outputs and its parameters.
#include <cstdio>
#include <string>

#include "host/PluginHost.h"

// Exits with 2 when the program gets no plug-in path or more than one argument, and with 1 when
// loading fails, printing the host's own error text.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLUGIN.so\n", argv[0]);
        return 2;
    }
    bz::host::PluginHost host;
    if (!host.load(argv[1])) {
        std::fprintf(stderr, "kdr-demo: %s\n", host.error().c_str());
        return 1;
    }
    // The queries below all run after start(); suspend() and unload() at the end undo start() and
    // load() in reverse order.
    host.start();
    AEffect* effect = host.effect();

    std::printf("Name:     %s\n", host.effectName().c_str());
    std::printf("Vendor:   %s\n", host.vendorString().c_str());
    std::printf("Product:  %s\n", host.productString().c_str());
    std::printf("Version:  %d (VST %d)\n", host.vendorVersion(), host.vstVersion());
    // The unique id is cast to unsigned so that %08x prints it as eight hex digits, including ids
    // with the top bit set.
    std::printf("Unique id: 0x%08x, %d program(s), %d inputs, %d outputs\n",
                static_cast<unsigned>(effect->uniqueID), effect->numPrograms, effect->numInputs,
                effect->numOutputs);

    std::printf("\nOutputs:\n");
    for (int i = 0; i < effect->numOutputs; ++i) {
        VstPinProperties pin;
        // A zero result means the plug-in filled nothing for this pin, so the pin is left out and
        // the label is never read.
        if (host.outputProperties(i, pin) != 0)
            std::printf("  %2d  %s\n", i, pin.label);
    }

    std::printf("\nParameters:\n");
    std::printf("  %-3s %-20s %-10s %-10s %s\n", "#", "Name", "Display", "Label", "Value");
    for (int i = 0; i < host.numParams(); ++i) {
        std::printf("  %-3d %-20s %-10s %-10s %.6f\n", i, host.parameterName(i).c_str(),
                    host.parameterDisplay(i).c_str(), host.parameterLabel(i).c_str(),
                    static_cast<double>(host.getParameter(i)));
    }
    host.suspend();
    host.unload();
    return 0;
}
