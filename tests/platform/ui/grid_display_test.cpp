// The gallery's grid on the real display: the wheel turned over it scrolls
// it, a character typed into a cell starts an edit that holds it, Escape
// cancels only the edit and Enter commits. Each step waits for the
// gallery's log of the grid and is checked on a screenshot of the screen.
// Skipped, with the reason, where the X server or xdotool cannot be had.
#include <gtest/gtest.h>

#include <sstream>

#include "display_harness.h"
#include "tests/support/temp_drive.h"

namespace {

using namespace displaytest;

// The numbers after `word` in a log line.
std::vector<int> numbersAfter(const std::string& line, const std::string& word, int count) {
    std::vector<int> out;
    size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return out;
    std::stringstream in(line.substr(at + word.size() + 2));
    for (int i = 0, v = 0; i < count && in >> v; ++i) out.push_back(v);
    return out;
}

ui::Color at(const ui::Bitmap& b, int x, int y) { return b.pixel(x, y); }

// The log says what the window layer did; the screen shows it once the
// display has drawn the next frame. Screenshots are taken until one shows
// what `shows` looks for, at most for a few seconds; the last one is kept.
template <class Check>
bool screenShows(XServer& x, const fs::path& file, ui::Bitmap& shot, Check shows) {
    for (auto until = Clock::now() + std::chrono::seconds(5);;) {
        if (!x.screenshot(file, shot)) return false;
        if (shows(shot) || Clock::now() > until) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(UiGridDisplay, TheWheelScrollsTheGridAndATypedCharacterStartsAnEditThatEscapeCancels) {
    XServer x;
    if (!x.skipReason.empty()) GTEST_SKIP() << x.skipReason;
    if (onPath("import").empty()) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/setup installs it)";
    std::string gallery = std::string(ARDOVAN_BINARY_DIR) + "/platform/ui/gallery/ui-gallery";
    ASSERT_EQ(::access(gallery.c_str(), X_OK), 0) << gallery << " was not built";

    fs::path folder = test_support::makeTempFolder("ui_grid_display");
    ASSERT_FALSE(folder.empty());
    struct Cleanup {
        fs::path folder;
        pid_t gallery = -1;
        ~Cleanup() {
            stop(gallery);
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{folder};
    fs::path log = folder / "gallery.log";
    cleanup.gallery = spawn({gallery, "--log", log.string()}, x.env);
    ASSERT_GT(cleanup.gallery, 0);
    ASSERT_FALSE(waitForLine(log, "ready", 20).empty()) << "the gallery did not come up:\n" << readAll(log);
    std::vector<int> grid = numbersAfter(" " + lastLine(log, "rect 181 "), "181", 4);
    ASSERT_EQ(grid.size(), 4u) << readAll(log);
    const int gl = grid[0], gt = grid[1], gw = grid[2], gh = grid[3];
    bool shown = false;
    for (auto until = Clock::now() + std::chrono::seconds(15); !shown && Clock::now() < until;) {
        shown = run({x.xdotool, "search", "--onlyvisible", "--name", "^Control Gallery$"}, x.env, 5) == 0;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown) << "the gallery's window did not show";
    ASSERT_FALSE(waitForLine(log, "grid top 1 left 1 ").empty()) << readAll(log);

    // The vertical bar is the grid's right edge inside its one-pixel border;
    // just below its upper arrow the thumb sits while the grid shows its top.
    const int barX = gl + gw - 1 - 8, belowArrow = gt + 1 + 16 + 3;
    const ui::Color track = ui::Color::fromRgb(0xEAE8E3);
    ui::Bitmap before;
    ASSERT_TRUE(screenShows(x, folder / "before.png", before,
                            [&](const ui::Bitmap& b) { return at(b, barX, belowArrow).rgb() != track.rgb(); }));
    EXPECT_NE(at(before, barX, belowArrow).rgb(), track.rgb()) << "the thumb at the top of the track";

    // Two notches down over the grid: three rows each.
    std::string cx = std::to_string(gl + gw / 3), cy = std::to_string(gt + gh / 2);
    std::string scrolled;
    for (int attempt = 0; attempt < 5 && scrolled.empty(); ++attempt) {
        ASSERT_EQ(x.xdo({"mousemove", cx, cy, "sleep", "0.1", "click", "5"}), 0);
        scrolled = waitForLine(log, "grid top 4 left 1 ", 2);
    }
    ASSERT_FALSE(scrolled.empty()) << readAll(log);
    ASSERT_EQ(x.xdo({"click", "5"}), 0);
    ASSERT_FALSE(waitForLine(log, "grid top 7 left 1 ").empty()) << readAll(log);
    EXPECT_NE(readAll(log).find("mouseWheel 181 fpSpread70 -1"), std::string::npos);
    ui::Bitmap wheeled;
    ASSERT_TRUE(screenShows(x, folder / "wheeled.png", wheeled,
                            [&](const ui::Bitmap& b) { return at(b, barX, belowArrow).rgb() == track.rgb(); }));
    EXPECT_EQ(at(wheeled, barX, belowArrow).rgb(), track.rgb()) << "the thumb moved down the track";

    // A click makes a cell active; the character typed then starts its editor
    // with that character alone in it.
    ASSERT_EQ(x.xdo({"mousemove", std::to_string(gl + 70), std::to_string(gt + 100), "sleep", "0.1", "click", "1"}), 0);
    std::string clicked = waitForLine(log, "grid top 7 left 1 active 1 ");
    ASSERT_FALSE(clicked.empty()) << readAll(log);
    std::vector<int> a = numbersAfter(clicked, "active", 2);
    std::vector<int> cell = numbersAfter(clicked, "at", 4);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(cell.size(), 4u);
    std::string original = clicked.substr(clicked.find(" text ") + 6);
    ASSERT_FALSE(original.empty());
    std::string prefix = "grid top 7 left 1 active 1 " + std::to_string(a[1]) + " edit ";
    Area inside{cell[0] + 3, cell[1] + 3, cell[2] - 6, cell[3] - 6};
    // Shown once the active cell's heavy frame is drawn.
    ui::Bitmap idle;
    ASSERT_TRUE(screenShows(x, folder / "clicked.png", idle, [&](const ui::Bitmap& b) {
        return at(b, cell[0], cell[1] + cell[3] / 2).rgb() == 0x000000u;
    }));
    EXPECT_EQ(at(idle, cell[0], cell[1] + cell[3] / 2).rgb(), 0x000000u) << "the active cell is marked";
    int textBefore = darkPixels(idle, inside);
    EXPECT_GT(textBefore, 0) << "the cell shows its text " << original;

    ASSERT_EQ(x.xdo({"type", "X"}), 0);
    EXPECT_FALSE(waitForLine(log, prefix + "1 at").empty()) << readAll(log);
    EXPECT_NE(lastLine(log, prefix + "1 ").find(" text X"), std::string::npos) << readAll(log);
    ui::Bitmap typed;
    ASSERT_TRUE(screenShows(x, folder / "typed.png", typed,
                            [&](const ui::Bitmap& b) { return darkPixels(b, inside) < textBefore; }));
    int textTyped = darkPixels(typed, inside);
    EXPECT_GT(textTyped, 0) << "the X and the caret";
    EXPECT_LT(textTyped, textBefore) << "the editor holds one character, not the cell's " << original;

    // Escape cancels the edit only: the cell keeps its text, the dialog stays.
    ASSERT_EQ(x.xdo({"key", "Escape"}), 0);
    // The line before typing looked the same: wait for the last one to be it.
    const std::string cancelledLine = prefix + "0 at " + std::to_string(cell[0]) + " " + std::to_string(cell[1]) + " " +
                                      std::to_string(cell[2]) + " " + std::to_string(cell[3]) + " text " + original;
    EXPECT_EQ(waitForLastLine(log, prefix, cancelledLine), cancelledLine) << readAll(log);
    EXPECT_TRUE(lastLine(log, "result").empty()) << "the dialog is still open";
    ui::Bitmap cancelled;
    ASSERT_TRUE(screenShows(x, folder / "cancelled.png", cancelled,
                            [&](const ui::Bitmap& b) { return darkPixels(b, inside) == textBefore; }));
    EXPECT_EQ(darkPixels(cancelled, inside), textBefore) << "the cell shows its text again";

    // Typed again and committed with Enter, the cell holds the new text.
    ASSERT_EQ(x.xdo({"type", "Y"}), 0);
    ASSERT_FALSE(waitForLine(log, prefix + "1 ").empty()) << readAll(log);
    ASSERT_EQ(x.xdo({"key", "Return"}), 0);
    std::string committed;
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        std::string l = lastLine(log, prefix + "0 ");
        if (l.size() >= 7 && l.compare(l.size() - 7, 7, " text Y") == 0) {
            committed = l;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(committed.empty()) << readAll(log);
    EXPECT_TRUE(lastLine(log, "result").empty()) << "Enter went to the grid, not to the OK button";

    // With no edit open, Escape is the dialog's again.
    ASSERT_EQ(x.xdo({"key", "Escape"}), 0);
    EXPECT_FALSE(waitForLine(log, "result 2").empty()) << readAll(log);
}

}  // namespace
