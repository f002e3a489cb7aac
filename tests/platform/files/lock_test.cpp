// The advisory lock for files that are read, changed and written back.
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs files::FileLock against real files: exclusion and release, waiting, paths that cannot be
// locked, and counting by several threads at once. The fixture makes a fresh temporary folder
// before each test body and removes it afterwards, so lock files left on disk do not reach the
// next test. A test takes a lock by constructing the object, asks held() for the outcome and lets
// go by destroying it.
class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "lock_test_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of
        // templ, which then holds the finished name.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        file = files::toSystem(root + "/counter.txt");
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
    std::string file;
};

TEST_F(FileLockTest, OneHolderAtATimeAndTheLockFileStaysBeside) {
    {
        files::FileLock first(file);
        ASSERT_TRUE(first.held());
        EXPECT_TRUE(fs::is_regular_file(root + "/counter.txt.lock"));
        EXPECT_FALSE(fs::exists(root + "/counter.txt")) << "the file itself is not touched";
        // A second lock, even in this process, waits and gives up.
        files::FileLock second(file, 50);
        EXPECT_FALSE(second.held());
        files::FileLock other(files::toSystem(root + "/other.txt"), 0);
        EXPECT_TRUE(other.held()) << "locks of other files are independent";
    }
    files::FileLock again(file, 0);
    EXPECT_TRUE(again.held()) << "the first lock was let go";
    // The lock file outlives its holder, so its presence alone does not mean that the lock is
    // taken.
    EXPECT_TRUE(fs::is_regular_file(root + "/counter.txt.lock"));
}

TEST_F(FileLockTest, AWaitingLockComesWhenTheHolderLetsGo) {
    // Held by pointer so that the other thread can end the lock's life with reset() while this
    // scope goes on.
    auto holder = std::make_unique<files::FileLock>(file);
    ASSERT_TRUE(holder->held());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        holder.reset();
    });
    files::FileLock waiting(file, 60000);
    EXPECT_TRUE(waiting.held());
    // The thread uses holder by reference and must be joined before either is destroyed;
    // destroying a joinable std::thread ends the program.
    release.join();
}

TEST_F(FileLockTest, PathsWithoutALockFileGiveNoLock) {
    EXPECT_FALSE(files::FileLock("\\\\server\\share\\x.cfg", 0).held()) << "unmappable";
    EXPECT_FALSE(files::FileLock(files::toSystem(root + "/missing/x.cfg"), 0).held()) << "no folder";
    EXPECT_FALSE(files::FileLock(files::toSystem(root + "/"), 0).held()) << "a folder";
    fs::create_directory(root + "/taken.cfg.lock");
    EXPECT_FALSE(files::FileLock(files::toSystem(root + "/taken.cfg"), 0).held()) << "lock name is a folder";
    // The link's target does not exist, so creating the lock file through the link would make
    // "elsewhere" appear.
    fs::create_symlink(root + "/elsewhere", root + "/linked.cfg.lock");
    EXPECT_FALSE(files::FileLock(files::toSystem(root + "/linked.cfg"), 0).held()) << "lock name is a link";
    EXPECT_FALSE(fs::exists(root + "/elsewhere"));
}

TEST_F(FileLockTest, WritersUnderTheLockLoseNoChange) {
    // Each thread adds one to the number in the file, again and again, by
    // reading, changing and renaming a new file over it.
    constexpr int kThreads = 4, kTimes = 40;
    ASSERT_TRUE(files::writeFile(file, "0"));
    std::vector<std::thread> threads;
    // Each thread counts its failures in its own element, so no atomics are needed; the counts are
    // read after the joins.
    std::vector<int> failed(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTimes; ++i) {
                // The lock covers both the read and the write. Without it two threads could both
                // read 7 and both write 8, losing one step.
                files::FileLock lock(file, 60000);
                std::string bytes;
                if (!lock.held() || !files::readFile(file, bytes) ||
                    !files::writeFile(file, std::to_string(std::atoi(bytes.c_str()) + 1)))
                    ++failed[static_cast<size_t>(t)];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failed[static_cast<size_t>(t)], 0) << "thread " << t;
    std::string bytes;
    ASSERT_TRUE(files::readFile(file, bytes));
    // 4 threads times 40 rounds must give exactly "160".
    EXPECT_EQ(bytes, std::to_string(kThreads * kTimes));
}

}  // namespace
