#pragma once
// Fuzz inputs as files that live in memory: an anonymous memory file,
// reachable by a path, rewritten for every input without touching a disk.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace kdrfuzz {

class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("kdr-fuzz", 0)) {
        if (fd_ < 0)
            std::abort();
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Makes the file hold exactly `size` bytes of `data`.
    void set(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0 || (size > 0 && pwrite(fd_, data, size, 0) != ssize_t(size)))
            std::abort();
    }
    // A path that opens the file afresh, from its start.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

} // namespace kdrfuzz
