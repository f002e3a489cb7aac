// What a test on the real display needs: its own X server, programs started
// and ended by it, bounded waits on a log, and screenshots of the screen.
// Every wait is bounded; whatever was started is ended when the harness goes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ui/bitmap.h"
#include "ui/paint.h"

namespace displaytest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Env = std::map<std::string, std::string>;

inline std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / program;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// Starts a program with extra environment variables; -1 when it could not be.
inline pid_t spawn(const std::vector<std::string>& args, const Env& env, int keepFd = -1) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    ::unsetenv("ARDOVAN_HEADLESS");
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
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

// Runs a command to its end, at most `seconds`; its exit code, -1 on a time-out.
inline int run(const std::vector<std::string>& args, const Env& env, int seconds = 10) {
    pid_t pid = spawn(args, env);
    if (pid < 0) return -1;
    auto end = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (Clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop(pid);
    return -1;
}

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last line of the log that starts with `prefix`, empty when none.
inline std::string lastLine(const fs::path& log, const std::string& prefix) {
    std::stringstream s(readAll(log));
    std::string l, found;
    while (std::getline(s, l))
        if (l.rfind(prefix, 0) == 0) found = l;
    return found;
}

// Waits until the log holds a line starting with `prefix`, at most
// `seconds`; answers the last such line, empty on a time-out.
inline std::string waitForLine(const fs::path& log, const std::string& prefix, int seconds = 10) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        std::string l = lastLine(log, prefix);
        if (!l.empty()) return l;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// Waits until the last line starting with `prefix` is `expected` (an
// earlier line of the same prefix does not count); answers that last line.
inline std::string waitForLastLine(const fs::path& log, const std::string& prefix, const std::string& expected,
                                   int seconds = 10) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    std::string l = lastLine(log, prefix);
    while (l != expected && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        l = lastLine(log, prefix);
    }
    return l;
}

// An X server of its own on a free display number. `skipReason` says why
// a test cannot run here (no server or no xdotool), empty when it can.
struct XServer {
    pid_t server = -1;
    Env env;
    std::string skipReason;
    std::string xdotool;

    XServer() {
        std::string xvfb = onPath("Xvfb");
        xdotool = onPath("xdotool");
        if (xvfb.empty()) {
            skipReason = "Xvfb is not installed (scripts/setup installs it)";
            return;
        }
        if (xdotool.empty()) {
            skipReason = "xdotool is not installed (scripts/setup installs it)";
            return;
        }
        // The server picks a free display number and writes it to the pipe.
        int fds[2];
        if (::pipe(fds) != 0) {
            skipReason = "no pipe for the X server";
            return;
        }
        server = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                       {}, fds[1]);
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
        if (number.find('\n') == std::string::npos) {
            skipReason = "the X server did not start here";
            return;
        }
        number.resize(number.find('\n'));
        env = {{"DISPLAY", ":" + number}, {"SDL_VIDEODRIVER", "x11"}};
    }
    ~XServer() { stop(server); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    int xdo(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        return run(args, env);
    }

    // The whole screen as a picture (ImageMagick's import); false when it
    // could not be taken.
    bool screenshot(const fs::path& file, ui::Bitmap& out) {
        std::string import = onPath("import");
        if (import.empty()) return false;
        if (run({import, "-window", "root", file.string()}, env, 20) != 0) return false;
        return ui::decodePng(readAll(file), out);
    }
};

// A rectangle of the screen, and how many of its pixels are dark (text,
// frames, the caret).
struct Area {
    int left = 0, top = 0, width = 0, height = 0;
};

inline int darkPixels(const ui::Bitmap& b, const Area& a) {
    int n = 0;
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) {
            if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) continue;
            ui::Color c = b.pixel(x, y);
            if (c.r + c.g + c.b < 3 * 96) ++n;
        }
    return n;
}

}  // namespace displaytest
