#include "platform/MessageBox.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bz::platform {

namespace {

// The notice window is the X toolkit's message program, run as a child
// process: no X connection of ours inside the host's process, and a notice
// that cannot be shown (no program, no server) is an exit status we see.
const char kProgram[] = "xmessage";
constexpr int kTimeLimitSeconds = 600;

void toStandardError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

// Writes the text to a private temporary file (the program reads it from
// there, so texts starting with '-' are not taken for options). Returns the
// path, or an empty string.
std::string writeTextFile(const std::string& text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kdr-notice-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0)
        return {};
    std::string content = text + "\n";
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            unlink(path.c_str());
            return {};
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    close(fd);
    return path;
}

// Runs the notice program; true when the user (or the time limit, or
// `dismiss`) closed a window that was shown.
bool showWindow(const std::string& caption, const std::string& text,
                const std::atomic<bool>* dismiss) {
    std::string file = writeTextFile(text);
    if (file.empty())
        return false;
    std::string timeout = std::to_string(kTimeLimitSeconds);
    const char* argv[] = {kProgram, "-center",    "-title", caption.c_str(), "-buttons",
                          "OK:0",   "-default",   "OK",     "-timeout",      timeout.c_str(),
                          "-file",  file.c_str(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned =
        posix_spawnp(&pid, kProgram, &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        unlink(file.c_str());
        return false;
    }

    bool shown = false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds + 5);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // 0: closed with OK or by the time limit; anything else means
            // the window could not be shown (no server, no program).
            shown = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            break;
        }
        if (done < 0 && errno != EINTR) {
            // The host reaps children itself (SIGCHLD ignored): assume shown.
            shown = true;
            break;
        }
        bool giveUp =
            (dismiss != nullptr && dismiss->load()) || std::chrono::steady_clock::now() > deadline;
        if (giveUp) {
            kill(pid, SIGTERM);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            shown = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    unlink(file.c_str());
    return shown;
}

} // namespace

bool dialogsEnabled() {
    const char* off = std::getenv("KDR_NO_DIALOGS");
    if (off != nullptr && std::strcmp(off, "1") == 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void showMessageBox(const std::string& caption, const std::string& text,
                    const std::atomic<bool>* dismiss) {
    if (dismiss != nullptr && dismiss->load()) {
        toStandardError(caption, text);
        return;
    }
    if (!dialogsEnabled() || !showWindow(caption, text, dismiss))
        toStandardError(caption, text);
}

} // namespace bz::platform
