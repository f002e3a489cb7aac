// An X server of a test's own (Xvfb) and the programs a test runs on it.
// Every wait is bounded; whatever was started is ended by its owner.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace xdisplay {

using Clock = std::chrono::steady_clock;

inline std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::filesystem::path p = std::filesystem::path(dir) / program;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// Starts a program with extra environment variables, its standard input and
// output from and to files when named; -1 when it could not be started.
inline pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                   const std::string& input = {}, const std::string& output = {}, int keepFd = -1) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    if (!input.empty()) {
        int fd = ::open(input.c_str(), O_RDONLY);
        if (fd < 0) ::_exit(126);
        ::dup2(fd, 0);
    }
    if (!output.empty()) {
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) ::_exit(126);
        ::dup2(fd, 1);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Whether a started program has ended; its exit code then goes to `code`.
inline bool ended(pid_t pid, int& code) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) return false;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// Ends a started program: a polite signal, then a hard one.
inline void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// An Xvfb on a free display number, ended with the object. `display` is
// empty when no server could be started here.
class Server {
public:
    Server() {
        std::string xvfb = onPath("Xvfb");
        if (xvfb.empty()) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     {}, {}, {}, fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end && number.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 100) > 0) {
                char buffer[32];
                ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                number.append(buffer, size_t(n));
            }
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) return;
        number.resize(number.find('\n'));
        display_ = ":" + number;
    }
    ~Server() { stop(pid_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace xdisplay
