#include "platform/MessageBox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bz::platform {

namespace {

// The notice window is the X toolkit's message program, run as a process
// of its own: no X connection of ours inside the host's process. It is
// started by absolute path (never through the host's PATH), detached from
// the host, and closes itself after ten minutes.
const char* const kPrograms[] = {"/usr/bin/xmessage", "/usr/local/bin/xmessage",
                                 "/usr/X11R6/bin/xmessage"};
const char kTimeLimitSeconds[] = "600";
// What a pipe holds without a reader; longer texts are cut there.
constexpr std::size_t kMaxText = 16384;

void toStandardError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

const char* noticeProgram() {
    for (const char* program : kPrograms)
        if (access(program, X_OK) == 0)
            return program;
    return nullptr;
}

// In the child of fork(): closes every descriptor from 3 on. Only calls
// that are safe between fork and exec.
void closeInherited() {
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3u, ~0u, 0u) == 0)
        return;
#endif
    const long limit = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd)
        close(static_cast<int>(fd));
}

// Starts the notice program with `text` on its standard input and returns
// at once: the program runs as a grandchild that nobody waits for, with
// none of the host's descriptors. The text goes through a pipe filled
// before the program starts, so no file is left behind whatever happens
// to the host. Returns false when the program could not be started.
bool startWindow(const std::string& caption, const std::string& text) {
    const char* program = noticeProgram();
    if (program == nullptr)
        return false;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const std::string content = text.substr(0, kMaxText) + "\n";
    std::size_t written = 0;
    while (written < content.size()) {
        ssize_t n = write(pipeEnds[1], content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(pipeEnds[1]);

    // Everything the child needs is built before fork().
    const char* argv[] = {program, "-center",  "-title", caption.c_str(), "-buttons",
                          "OK:0",  "-default", "OK",     "-timeout",      kTimeLimitSeconds,
                          "-file", "-",        nullptr};
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    if (child == 0) {
        if (fork() != 0)
            _exit(0);
        setsid();
        dup2(pipeEnds[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        closeInherited();
        execve(program, const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    close(pipeEnds[0]);
    // The child only forks and leaves; the window lives on without it.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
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
    toStandardError(caption, text);
    if (dismiss != nullptr && dismiss->load())
        return;
    if (dialogsEnabled())
        startWindow(caption, text);
}

} // namespace bz::platform
