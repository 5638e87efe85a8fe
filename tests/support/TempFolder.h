#pragma once
// A private folder below the system's temporary folder for one test's files,
// removed with its content on destruction unless `keep` was called.
#include <string>

namespace kdrtest {

class TempFolder {
  public:
    // `prefix` starts the folder's name; the rest is random and the folder
    // is new (never one that already existed).
    explicit TempFolder(const std::string& prefix = "kdr-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Leaves the folder in place, e.g. to look at a failing test's files.
    void keep() { keep_ = true; }

  private:
    std::string path_;
    bool keep_ = false;
};

} // namespace kdrtest
