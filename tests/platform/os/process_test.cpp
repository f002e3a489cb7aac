#include "os/process.h"
#include "tests/support/started_programs.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <csignal>
#include <pthread.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary folder with a recording program: a shell script that writes
// each argument on a line of its own, then its working folder, session id and
// parent id, and finally "done" so that the reader knows the record is whole.
class DetachedStart : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test_support::makeTempFolder("os_process", "/tmp");
        ASSERT_FALSE(folder_.empty());
        recorder_ = (folder_ / "recorder").string();
        writeScript(recorder_,
                    "#!/bin/sh\n"
                    "out=\"$0.out\"\n"
                    ": > \"$out.tmp\"\n"
                    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                    "printf 'cwd=%s\\n' \"$(pwd)\" >> \"$out.tmp\"\n"
                    "printf 'sid=%s\\n' \"$(cut -d' ' -f6 /proc/$$/stat)\" >> \"$out.tmp\"\n"
                    "printf 'ppid=%s\\n' \"$PPID\" >> \"$out.tmp\"\n"
                    "printf 'blocked=%s\\n' \"$(sed -n 's/^SigBlk:[[:space:]]*//p' /proc/$$/status)\" >> \"$out.tmp\"\n"
                    "mv \"$out.tmp\" \"$out\"\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static void writeScript(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0755);
    }

    // The recording, once every program started has ended (they run on
    // their own).
    std::string record(const std::string& program) {
        const std::string out = program + ".out";
        EXPECT_TRUE(started_.waitForAll()) << "a started program did not end";
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::string line(const std::string& record, const std::string& key) {
        const std::size_t at = record.find(key + "=");
        if (at == std::string::npos) return {};
        const std::size_t end = record.find('\n', at);
        return record.substr(at + key.size() + 1, end - at - key.size() - 1);
    }

    fs::path folder_;
    std::string recorder_;
    // Every program the test starts inherits it.
    test_support::StartedPrograms started_;
};

TEST_F(DetachedStart, ProgramReceivesTheSplitArgumentsExactly) {
    ASSERT_TRUE(os::startDetached(recorder_, R"(/ld "Z:\my suite\KryLoader.arx" "a\"b" c\\d "e\\" /nologo)"));
    const std::string text = record(recorder_);
    EXPECT_EQ(text.substr(0, text.find("cwd=")),
              "[/ld]\n[Z:\\my suite\\KryLoader.arx]\n[a\"b]\n[c\\\\d]\n[e\\]\n[/nologo]\n");
}

// The parameter text is Windows-1252, as every text of the system; the
// program receives its arguments in UTF-8.
TEST_F(DetachedStart, ArgumentsReachTheProgramInUtf8) {
    ASSERT_TRUE(os::startDetached(recorder_, "/ld \"Z:\\Gr\xFCn\\KryLoader.arx\" \x80"));
    const std::string text = record(recorder_);
    EXPECT_EQ(text.substr(0, text.find("cwd=")), "[/ld]\n[Z:\\Gr\xC3\xBCn\\KryLoader.arx]\n[\xE2\x82\xAC]\n");
}

TEST_F(DetachedStart, EmptyParameterTextGivesNoArguments) {
    ASSERT_TRUE(os::startDetached(recorder_, ""));
    const std::string text = record(recorder_);
    EXPECT_EQ(text.substr(0, 4), "cwd=") << text;
}

TEST_F(DetachedStart, KeepsTheWorkingFolderAndRunsInItsOwnSessionOutsideTheCaller) {
    ASSERT_TRUE(os::startDetached(recorder_, std::vector<std::string>{}));
    const std::string text = record(recorder_);
    EXPECT_EQ(line(text, "cwd"), fs::current_path().string());
    EXPECT_NE(line(text, "sid"), "");
    EXPECT_NE(line(text, "sid"), std::to_string(::getsid(0)));
    EXPECT_NE(line(text, "ppid"), std::to_string(::getpid()));
}

TEST_F(DetachedStart, ProgramStartsWithNoSignalBlocked) {
    sigset_t usr1, previous;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &previous), 0);
    const bool started = os::startDetached(recorder_, "");
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(line(record(recorder_), "blocked"), "0000000000000000");
}

// The program waits at a gate (a named pipe) that the test opens only after
// the start has returned: a start that waited for the program would never
// return. The test then lets it go and waits for its end.
TEST_F(DetachedStart, ReturnsWithoutWaitingForTheProgram) {
    const std::string waiter = (folder_ / "waiter").string();
    ASSERT_EQ(::mkfifo((waiter + ".gate").c_str(), 0600), 0);
    // Held open for reading and writing, the gate never blocks its opening
    // by the program; the program's read waits for the line.
    const int gate = ::open((waiter + ".gate").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(gate, 0);
    writeScript(waiter, "#!/bin/sh\nread line < \"$0.gate\"\n: > \"$0.out\"\n");
    auto start = std::async(std::launch::async, [&] { return os::startDetached(waiter, ""); });
    // Only a start that hangs reaches the guard; then the gate opens so that
    // the test can end.
    const bool returned = start.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the start waited for the program";
    EXPECT_FALSE(fs::exists(waiter + ".out")) << "the program is still at its gate";
    ASSERT_EQ(::write(gate, "go\n", 3), 3);
    EXPECT_TRUE(start.get());
    EXPECT_TRUE(started_.waitForAll());
    EXPECT_TRUE(fs::exists(waiter + ".out")) << "the program went on once the gate opened";
    ::close(gate);
}

// Programs that cannot start: each gives false, and the caller goes on.
TEST_F(DetachedStart, ReportsProgramsThatCannotStart) {
    const std::string plain = (folder_ / "plain.txt").string();
    std::ofstream(plain) << "not a program\n";  // no execute bit
    const std::string noFormat = (folder_ / "noformat").string();
    writeScript(noFormat, "\x01\x02\x03 no known format\n");
    const struct {
        const char* what;
        std::string executable;
        std::vector<std::string> arguments;
    } cases[] = {
        {"missing file", (folder_ / "missing").string(), {}},
        {"empty name", "", {}},
        {"a folder", folder_.string(), {}},
        {"not executable", plain, {}},
        {"unknown format", noFormat, {}},
        {"zero byte in an argument", recorder_, {std::string("a\0b", 3)}},
        {"zero byte in the name", recorder_ + std::string("\0x", 2), {}},
    };
    for (const auto& c : cases) EXPECT_FALSE(os::startDetached(c.executable, c.arguments)) << c.what;
    ASSERT_TRUE(started_.waitForAll());
    EXPECT_FALSE(fs::exists(recorder_ + ".out")) << "the recorder must not have been started";
}

}  // namespace
