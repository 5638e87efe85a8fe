/*
 * Holds one dlopen handle; open first closes any library already held, and the destructor closes
 * it too.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace bz::platform {

DynamicLibrary::~DynamicLibrary() {
    close();
}

bool DynamicLibrary::open(const std::string& path) {
    close();
    // RTLD_NOW resolves every undefined symbol at load, so a missing one makes open fail here
    // rather than at a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void DynamicLibrary::close() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

std::string DynamicLibrary::lastError() {
    const char* text = dlerror();
    return text != nullptr ? text : "";
}

} // namespace bz::platform
