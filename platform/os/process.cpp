#include "os/process.h"

#include "os/commandline.h"
#include "platform/files/cp1252.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace os {

namespace {

bool hasZeroByte(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Reads until end of file or error; only interrupted reads are retried.
ssize_t readAll(int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

bool startDetached(const std::string& executable, std::string_view parameters) {
    return startDetached(executable, splitCommandLine(parameters));
}

bool startDetached(const std::string& executable, const std::vector<std::string>& arguments) {
    if (executable.empty() || hasZeroByte(executable)) return false;
    for (const std::string& argument : arguments)
        if (hasZeroByte(argument)) return false;

    // Everything the children need is built before fork: between fork and exec
    // only async-signal-safe calls are allowed, the caller may have threads.
    // The arguments are the system's Windows-1252 text; a program of this
    // machine reads its argument vector as UTF-8.
    std::vector<std::string> native;
    native.reserve(arguments.size());
    for (const std::string& argument : arguments) native.push_back(cp1252::toUtf8(argument));
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (std::string& argument : native) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes its end (close-on-exec), so the parent reads end of file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Double fork: the middle process leaves at once, so the program is
        // adopted by the system and never becomes the caller's zombie.
        ::close(report[0]);
        ::setsid();
        const pid_t program = ::fork();
        if (program < 0) {
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(report[1], &error, sizeof error);
            ::_exit(1);
        }
        if (program == 0) {
            // The program starts with no signal blocked, whatever the caller
            // had blocked in its own threads.
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(executable.c_str(), argv.data());
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(0);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    const ssize_t got = readAll(report[0], &error, sizeof error);
    ::close(report[0]);
    return got == 0;
}

}  // namespace os
