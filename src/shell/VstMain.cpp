// The plug-in file's entry function, exported as "VSTPluginMain" and, for
// hosts that look for the older name, as "main".
#include "shell/VstEffect.h"

extern "C" {

#ifdef _WIN32
// The DLL's module definition file (exports.def) exports this function
// under both names.
AEffect* VSTPluginMain(HostCallback audioMaster);
#else
__attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback audioMaster);

// The same function under a second symbol name; the assembler label keeps
// the C++ compiler from treating it as the program's main.
__attribute__((visibility("default"), alias("VSTPluginMain"))) AEffect*
vstMainAlias(HostCallback audioMaster) __asm__("main");
#endif

AEffect* VSTPluginMain(HostCallback audioMaster) {
    try {
        // A host that answers version 0 is no host.
        if (audioMaster == nullptr ||
            audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        VstEffect* effect = new VstEffect(audioMaster);
        return effect->getAeffect();
    } catch (...) {
        return nullptr;
    }
}

} // extern "C"
