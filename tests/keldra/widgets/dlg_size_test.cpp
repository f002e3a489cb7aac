// Dialog sizes and switches in the user's configuration file: a dialog
// reopens at its stored size, also in a new process; a damaged file is read
// as empty and rewritten cleanly.
#include "keldra/dialogs/dlg_size.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "temp_config.h"
#include "tests/support/failing_write.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// Dialog 7300 with a smallest size of 300 x 200, as the dialogs keep it.
struct SizedDialog : ui::Dialog {
    SizedDialog() : ui::Dialog(7300) {}
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override { info.minTrackSize = {300, 200}; }
};

class DlgSizeTest : public TempConfig {
protected:
    Driver driver;
};

TEST_F(DlgSizeTest, FileFollowsTheBaseDirectoryConvention) {
    EXPECT_EQ(dlgSizeFilePath(), storePath());
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(dlgSizeFilePath(), std::string(home) + "/.config/ardovan/dialogs.cfg")
        << "a relative XDG_CONFIG_HOME is ignored";
}

TEST_F(DlgSizeTest, ADialogReopensAtTheSizeItWasClosedWith) {
    {
        SizedDialog d;
        ASSERT_TRUE(d.createModeless());
        EXPECT_FALSE(ChangeDlgSize(&d, "DLG_TEST_SIZE", false)) << "nothing stored yet";
        ASSERT_TRUE(driver.resize(d, {420, 310}));
        d.moveTo({40, 50});
        ASSERT_TRUE(WriteDlgSize(&d, "DLG_TEST_SIZE"));
        d.destroy();
    }
    SizedDialog again;
    ASSERT_TRUE(again.createModeless());
    ui::Point templatePlace = again.rect().topLeft();
    ASSERT_TRUE(ChangeDlgSize(&again, "DLG_TEST_SIZE", false));
    EXPECT_EQ(again.rect().size(), (ui::Size{420, 310}));
    EXPECT_EQ(again.rect().topLeft(), templatePlace) << "false restores the size only";
    ASSERT_TRUE(ChangeDlgSize(&again, "DLG_TEST_SIZE", true));
    EXPECT_EQ(again.rect(), ui::Rect::fromSize(40, 50, 420, 310));
    EXPECT_FALSE(ChangeDlgSize(&again, "DLG_OTHER", true));
    EXPECT_EQ(readStore(), "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 40 50 420 310\n");
}

TEST_F(DlgSizeTest, StoredSizeKeepsTheTrackingLimitsAndTheScreen) {
    // A file from elsewhere: too small for the dialog and placed far off the
    // screen. The dialog keeps its smallest size and stays reachable.
    putStore("ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 5000 -700 100 50\n");
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(ChangeDlgSize(&d, "DLG_TEST_SIZE", true));
    EXPECT_EQ(d.rect().size(), (ui::Size{300, 200}));
    ui::Size screen = ui::desktop().screenSize();
    EXPECT_EQ(d.rect().topLeft(), (ui::Point{screen.width - 300, 0}));
}

TEST_F(DlgSizeTest, SurvivesARestart) {
    // This process stores the size and a switch; a new process of this test
    // program (the case below, started with the child flag) reads them.
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(driver.resize(d, {377, 244}));
    ASSERT_TRUE(WriteDlgSize(&d, "DLG_RESTART"));
    ASSERT_TRUE(writeDlgRegBool("DLG_RESTART", "LARGE_DLG", true));
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "ARDOVAN_DLGSIZE_CHILD=1 XDG_CONFIG_HOME='" + root + "' '" + self +
                          "' --gtest_filter=DlgSizeChild.ReadsWhatTheParentStored "
                          ">/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The child writes what it read, so a child that ran nothing cannot pass.
    std::ifstream in(root + "/child.txt");
    std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(report, "377 244 1");
}

TEST(DlgSizeChild, ReadsWhatTheParentStored) {
    if (!std::getenv("ARDOVAN_DLGSIZE_CHILD")) GTEST_SKIP() << "runs as the restarted program of SurvivesARestart";
    Driver driver;
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(ChangeDlgSize(&d, "DLG_RESTART", false));
    EXPECT_EQ(d.rect().size(), (ui::Size{377, 244}));
    EXPECT_TRUE(readDlgRegBool("DLG_RESTART", "LARGE_DLG", false));
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/child.txt")
        << d.rect().width() << ' ' << d.rect().height() << ' ' << readDlgRegBool("DLG_RESTART", "LARGE_DLG", false);
    ui::desktop().reset();
}

constexpr char kNulKey[] = "ARDOVAN-DIALOGS 1\nsize DLG_\0TEST 1 2 300 300\n";

constexpr int kWrites = 300;  // by each writer

TEST_F(DlgSizeTest, TwoProgramsWritingNeitherLoseEntriesNorLeaveItHalfWritten) {
    // Two programs (this test program, started twice in the background)
    // store sizes and switches under keys of their own as fast as they can
    // while this one keeps reading the file: every read must be a whole,
    // clean file, and in the end every entry of both must be there.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    putStore("ARDOVAN-DIALOGS 1\n");  // so that every read finds a file
    for (const char* key : {"DLG_WRITER_A", "DLG_WRITER_B"}) {
        std::string command = "ARDOVAN_DLGSIZE_WRITER=" + std::string(key) + " XDG_CONFIG_HOME='" + root + "' '" +
                              self + "' --gtest_filter=DlgSizeChild.WritesManyTimes >/dev/null 2>&1 &";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Each writer leaves a file of its own when it has finished.
    auto finished = [&](const char* key) { return std::filesystem::exists(root + "/" + key + ".done"); };
    int reads = 0, damaged = 0;
    for (int i = 0; i < 200000 && !(finished("DLG_WRITER_A") && finished("DLG_WRITER_B")); ++i) {
        DlgSizeStore store;
        ++reads;
        if (!parseDlgSizeStore(readStore(), store)) ++damaged;
        ::usleep(100);
    }
    ASSERT_TRUE(finished("DLG_WRITER_A") && finished("DLG_WRITER_B")) << "both writers finished";
    for (const char* key : {"DLG_WRITER_A", "DLG_WRITER_B"}) {
        std::ifstream done(root + "/" + key + ".done");
        std::string failed((std::istreambuf_iterator<char>(done)), std::istreambuf_iterator<char>());
        EXPECT_EQ(failed, "0") << key << ": writes that failed";
    }
    EXPECT_GT(reads, 10);
    EXPECT_EQ(damaged, 0) << "of " << reads << " reads";
    DlgSizeStore last;
    ASSERT_TRUE(parseDlgSizeStore(readStore(), last));
    EXPECT_EQ(last.sizes.size(), 2u * kWrites);
    EXPECT_EQ(last.flags.size(), 2u * kWrites);
    int missing = 0;
    for (const char* key : {"DLG_WRITER_A", "DLG_WRITER_B"}) {
        for (int i = 0; i < kWrites; ++i) {
            std::string k = std::string(key) + "_" + std::to_string(i);
            auto size = last.sizes.find(k);
            if (size == last.sizes.end() || size->second.size() != ui::Size{300 + i, 200 + i}) ++missing;
            auto flag = last.flags.find({key, "N" + std::to_string(i)});
            if (flag == last.flags.end() || flag->second != (i % 2 == 1)) ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << 4 * kWrites << " entries";
}

TEST(DlgSizeChild, WritesManyTimes) {
    const char* key = std::getenv("ARDOVAN_DLGSIZE_WRITER");
    if (!key) GTEST_SKIP() << "runs as a writer of TwoProgramsWritingNeitherLoseEntriesNorLeaveItHalfWritten";
    Driver driver;
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    // Every write must succeed; the count of failures goes to the parent in
    // the file that says this writer has finished.
    int failed = 0;
    for (int i = 0; i < kWrites; ++i) {
        if (!driver.resize(d, {300 + i, 200 + i})) ++failed;
        std::string k = std::string(key) + "_" + std::to_string(i);
        if (!WriteDlgSize(&d, Kry_String(k))) ++failed;
        if (!writeDlgRegBool(key, Kry_String("N" + std::to_string(i)), i % 2 == 1)) ++failed;
    }
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/" + key + ".done") << failed;
    ui::desktop().reset();
}

TEST_F(DlgSizeTest, DamagedFilesReadAsEmptyAndAreRewrittenCleanly) {
    // Each file is damaged in one way; none may give a size, and the next
    // write leaves a clean file with only what was written.
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02garbage\xff"},
        {"no header", "size DLG_TEST_SIZE 1 2 300 300\n"},
        {"other version", "ARDOVAN-DIALOGS 2\nsize DLG_TEST_SIZE 1 2 300 300\n"},
        {"cut off in the last line", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 300 3"},
        {"width zero", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 0 300\n"},
        {"number too large", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 99999999999 300\n"},
        {"not a number", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 3x0 300\n"},
        {"missing field", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 300\n"},
        {"unknown line", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 300 300\nwidth 5\n"},
        {"flag not 0 or 1", "ARDOVAN-DIALOGS 1\nsize DLG_TEST_SIZE 1 2 300 300\nflag A B 2\n"},
        {"NUL in a key", std::string(kNulKey, sizeof kNulKey - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putStore(c.bytes);
        DlgSizeStore store;
        EXPECT_FALSE(parseDlgSizeStore(c.bytes, store));
        EXPECT_TRUE(store.sizes.empty() && store.flags.empty());
        SizedDialog d;
        ASSERT_TRUE(d.createModeless());
        ui::Rect before = d.rect();
        EXPECT_FALSE(ChangeDlgSize(&d, "DLG_TEST_SIZE", true));
        EXPECT_EQ(d.rect(), before);
        EXPECT_FALSE(readDlgRegBool("A", "B", false));
        ASSERT_TRUE(driver.resize(d, {333, 222}));
        ASSERT_TRUE(WriteDlgSize(&d, "DLG_FRESH"));
        EXPECT_EQ(readStore(), "ARDOVAN-DIALOGS 1\nsize DLG_FRESH " + std::to_string(d.rect().left) + " " +
                                   std::to_string(d.rect().top) + " 333 222\n");
        d.destroy();
    }
}

TEST_F(DlgSizeTest, SwitchesAndSizesShareTheFileWithoutLosingEachOther) {
    EXPECT_TRUE(readDlgRegBool("DLG_SELECT_MACRO", "LARGE_DLG", true)) << "fallback when none is stored";
    ASSERT_TRUE(writeDlgRegBool("DLG_SELECT_MACRO", "LARGE_DLG", false));
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(WriteDlgSize(&d, "DLG_SELECT_MACRO"));
    ASSERT_TRUE(writeDlgRegBool("DLG_SELECT_MACRO", "OTHER", true));
    EXPECT_FALSE(readDlgRegBool("DLG_SELECT_MACRO", "LARGE_DLG", true));
    EXPECT_TRUE(readDlgRegBool("DLG_SELECT_MACRO", "OTHER", false));
    EXPECT_TRUE(ChangeDlgSize(&d, "DLG_SELECT_MACRO", false));

    // Keys that would break the file's lines are refused and change nothing.
    std::string before = readStore();
    EXPECT_FALSE(writeDlgRegBool("DLG WITH BLANK", "X", true));
    EXPECT_FALSE(writeDlgRegBool("DLG_OK", "", true));
    EXPECT_FALSE(WriteDlgSize(&d, "DLG_LINE\nBREAK"));
    EXPECT_FALSE(WriteDlgSize(nullptr, "DLG_NONE"));
    EXPECT_EQ(readStore(), before);

    DlgSizeStore parsed;
    ASSERT_TRUE(parseDlgSizeStore(before, parsed));
    EXPECT_EQ(formatDlgSizeStore(parsed), before) << "the format reads back as written";
}

TEST_F(DlgSizeTest, MinimumSizeIsTheSizeTheDialogOpenedWith) {
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    int w = 0, h = 0;
    ASSERT_TRUE(getDlgSize(&d, w, h, true));
    EXPECT_EQ((ui::Size{w, h}), d.rect().size());
    ASSERT_TRUE(driver.resize(d, {w + 100, h + 50}));
    int tw = 0, th = 0;
    ASSERT_TRUE(getDlgSize(&d, tw, th, false));
    EXPECT_EQ((ui::Size{tw, th}), (ui::Size{w, h})) << "without `current`: the template's size";
    d.destroy();
    int keptW = 7, keptH = 8;
    EXPECT_FALSE(getDlgSize(&d, keptW, keptH, true));
    EXPECT_EQ(keptW, 7);
    EXPECT_EQ(keptH, 8);
}

// The disk fills up half way through a write of the store: the write fails,
// the file keeps the sizes it held, and no temporary file is left beside it.
TEST_F(DlgSizeTest, AFailedWriteKeepsTheOldStoreAndLeavesNoTemporaryFile) {
    DlgSizeStore old;
    old.sizes["DLG_OLD"] = ui::Rect::fromSize(1, 2, 300, 200);
    ASSERT_TRUE(writeDlgSizeStore(old));
    const std::string before = readStore();
    DlgSizeStore big;
    for (int i = 0; i < 40; ++i) big.sizes["DLG_NEW_" + std::to_string(i)] = ui::Rect::fromSize(i, i, 400, 300);
    ASSERT_GT(formatDlgSizeStore(big).size(), 400u);

    const auto run = test_support::writeUnderSizeLimit(root + "/ardovan", before.size() + 50,
                                                       [&] { return writeDlgSizeStore(big); });
    ASSERT_TRUE(run.setUp);
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.created.size(), 1u) << "one temporary file was made";
    EXPECT_EQ(run.created.count("dialogs.cfg"), 0u);
    EXPECT_EQ(run.removed, run.created) << "and removed again";
    EXPECT_EQ(readStore(), before);
    EXPECT_EQ(run.namesAfter, run.namesBefore);
    EXPECT_EQ(readDlgSizeStore(), old);
}

}  // namespace
