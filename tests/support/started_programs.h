// Waits for the end of every program started while it lives, whoever
// started it: each inherits the write end of a pipe (as programs inherit
// every descriptor not marked close-on-exec), so the end of file on the read
// end means that all of them have ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace test_support {

class StartedPrograms {
public:
    StartedPrograms() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) {
            fds_[0] = fds_[1] = -1;
            return;
        }
        ::fcntl(fds_[1], F_SETFD, 0);  // programs started from now on inherit it
    }
    ~StartedPrograms() {
        waitForAll();
        if (fds_[0] >= 0) ::close(fds_[0]);
    }
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

    bool ok() const { return fds_[0] >= 0; }

    // Hands the pipe to no further program and waits until every program
    // started so far has ended (or closed what it inherited). True when they
    // have; false only when they still run after `guard`, which keeps a
    // program that never ends from hanging the test.
    bool waitForAll(std::chrono::seconds guard = std::chrono::seconds(120)) {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            fds_[1] = -1;
        }
        if (fds_[0] < 0 || ended_) return ended_ || fds_[0] < 0;
        const auto until = std::chrono::steady_clock::now() + guard;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fds_[0], POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n == 0) return ended_ = true;
        }
    }

private:
    int fds_[2] = {-1, -1};
    bool ended_ = false;
};

}  // namespace test_support
