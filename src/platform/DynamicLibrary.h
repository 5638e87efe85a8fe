#pragma once
// A shared library loaded by path at run time.
#include <string>

namespace bz::platform {

class DynamicLibrary {
  public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library; a bare file name is looked up the system's way.
    // Returns false (and keeps no handle) when it cannot be loaded.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;

    // The loader's last error text.
    static std::string lastError();

  private:
    void* handle_ = nullptr;
};

} // namespace bz::platform
