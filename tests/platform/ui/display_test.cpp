// The display back-end with real input: the gallery runs on its own X
// server, xdotool moves the real pointer and presses real keys, and the
// gallery's log shows what the window layer delivered to which control;
// screenshots of the X screen show what the user saw.
// Skipped, with the reason, where the X server, xdotool or the screenshot
// program cannot be had.
// Every wait is bounded; whatever was started is ended at the close.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ui/bitmap.h"
#include "ui/paint.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string onPath(const std::string& program) {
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
pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int keepFd = -1) {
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
void stop(pid_t pid) {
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
int run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int seconds = 10) {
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

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until the log holds `line` (a whole line, or its start), at most `seconds`.
bool waitForLine(const fs::path& log, const std::string& line, int seconds = 10) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        std::stringstream s(readAll(log));
        std::string l;
        while (std::getline(s, l))
            if (l.rfind(line, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// How many lines of the log start with `line`.
int countLines(const fs::path& log, const std::string& line) {
    std::stringstream s(readAll(log));
    std::string l;
    int n = 0;
    while (std::getline(s, l))
        if (l.rfind(line, 0) == 0) ++n;
    return n;
}

// Waits until the log holds `line` more than `before` times.
bool waitForMore(const fs::path& log, const std::string& line, int before, int seconds = 10) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (countLines(log, line) > before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Whether two screenshots are alike inside a rectangle (left, top, width, height).
bool sameIn(const ui::Bitmap& a, const ui::Bitmap& b, const std::array<int, 4>& r) {
    for (int y = r[1]; y < r[1] + r[3]; ++y)
        for (int x = r[0]; x < r[0] + r[2]; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

struct Started {
    pid_t server = -1;
    pid_t gallery = -1;
    fs::path folder;
    ~Started() {
        stop(gallery);
        stop(server);
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

// Starts an X server of 1280 x 1024 pixels and a folder for the run; the
// display number, or empty when the server did not start.
std::string startServer(const std::string& xvfb, Started& s, const std::string& name) {
    s.folder = test_support::makeTempFolder("ui_display_" + name);
    if (s.folder.empty()) return {};
    // The server picks a free display number and writes it to the pipe.
    int fds[2];
    if (::pipe(fds) != 0) return {};
    s.server = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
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
    if (number.empty() || number.find('\n') == std::string::npos) return {};
    number.resize(number.find('\n'));
    return number;
}

TEST(UiDisplay, TheGalleryOnTheDisplayGetsRealClicksAndKeysOnTheRightControls) {
    std::string xvfb = onPath("Xvfb"), xdotool = onPath("xdotool");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    std::string import = onPath("import");
    if (import.empty()) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/setup installs it)";
    std::string gallery = std::string(ARDOVAN_BINARY_DIR) + "/platform/ui/gallery/ui-gallery";
    ASSERT_EQ(::access(gallery.c_str(), X_OK), 0) << gallery << " was not built";

    Started s;
    std::string number = startServer(xvfb, s, "clicks");
    if (number.empty()) GTEST_SKIP() << "the X server did not start here";
    std::map<std::string, std::string> env{{"DISPLAY", ":" + number}, {"SDL_VIDEODRIVER", "x11"}};

    fs::path log = s.folder / "gallery.log";
    s.gallery = spawn({gallery, "--log", log.string()}, env);
    ASSERT_GT(s.gallery, 0);
    ASSERT_TRUE(waitForLine(log, "ready", 20)) << "the gallery did not come up:\n" << readAll(log);

    // Where the controls are on the screen, as the gallery reports them.
    std::map<int, std::array<int, 4>> rects;
    {
        std::stringstream in(readAll(log));
        std::string word;
        while (in >> word)
            if (word == "rect") {
                int id = 0;
                std::array<int, 4> r{};
                in >> id >> r[0] >> r[1] >> r[2] >> r[3];
                rects[id] = r;
            }
    }
    ASSERT_TRUE(rects.count(111) && rects.count(131) && rects.count(150) && rects.count(121) && rects.count(136));
    auto centre = [&](int id) {
        const auto& r = rects[id];
        return std::vector<std::string>{std::to_string(r[0] + r[2] / 2), std::to_string(r[1] + r[3] / 2)};
    };
    // The display window sits at the top-left corner of the screen.
    auto moveAndClick = [&](int id) {
        auto c = centre(id);
        return run({xdotool, "mousemove", c[0], c[1], "sleep", "0.1", "click", "1"}, env);
    };

    // The display names its window after the active dialog once it has drawn it.
    // A search may stop on a window that vanishes under it; it is asked again.
    bool shown = false;
    for (auto until = Clock::now() + std::chrono::seconds(15); !shown && Clock::now() < until;) {
        shown = run({xdotool, "search", "--onlyvisible", "--name", "^Control Gallery$"}, env, 5) == 0;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown) << "the gallery's window did not show";

    // A click on the Normal button reaches that button as press and release,
    // and its parent hears it was clicked.
    // The first press may come before the new window takes input; then it
    // is given again, a few times at most.
    bool clicked = false;
    for (int attempt = 0; attempt < 5 && !clicked; ++attempt) {
        ASSERT_EQ(moveAndClick(111), 0);
        clicked = waitForLine(log, "command 111 0", 2);
    }
    EXPECT_TRUE(clicked) << readAll(log);
    // A click on the first edit, then typing into it: keys and characters
    // arrive at the edit, each changing its text.
    ASSERT_EQ(moveAndClick(131), 0);
    ASSERT_TRUE(waitForLine(log, "leftUp 131 Edit"));
    ASSERT_EQ(run({xdotool, "type", "--delay", "20", "ok"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "character 131 Edit 107")) << readAll(log);
    // Tab goes to the dialog manager, which moves the focus to the next edit;
    // Escape then cancels the dialog.
    ASSERT_EQ(run({xdotool, "key", "Tab"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "command 132 256")) << readAll(log);
    // Shift+Tab comes back; Ctrl and the F-keys reach the edit with their state.
    ASSERT_EQ(run({xdotool, "key", "shift+Tab"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "command 131 256")) << readAll(log);
    ASSERT_EQ(run({xdotool, "key", "ctrl+a", "F4"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "keyDown 131 Edit 115")) << readAll(log);
    // The wheel over the list scrolls it; a right click reaches the button.
    auto list = centre(140);
    ASSERT_EQ(run({xdotool, "mousemove", list[0], list[1], "sleep", "0.1", "click", "5"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "mouseWheel 140 ListBox -1")) << readAll(log);
    auto normal = centre(111);
    ASSERT_EQ(run({xdotool, "mousemove", normal[0], normal[1], "sleep", "0.1", "click", "3"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "rightDown 111 Button")) << readAll(log);
    // A drag down the single-selection list moves its selection with the mouse.
    const auto& r = rects[140];
    std::string x = std::to_string(r[0] + 20), y0 = std::to_string(r[1] + 6), y1 = std::to_string(r[1] + r[3] - 8);
    ASSERT_EQ(run({xdotool, "mousemove", x, y0, "sleep", "0.1", "mousedown", "1", "mousemove", x, y1, "sleep", "0.1", "mouseup", "1"},
                  env),
              0);
    EXPECT_TRUE(waitForLine(log, "command 140 1")) << readAll(log);

    // A picture of the whole X screen, once the display has drawn what the
    // log shows (a paint follows each input within a frame or two).
    int shot = 0;
    auto screenshot = [&]() {
        fs::path file = s.folder / ("screen" + std::to_string(shot++) + ".png");
        ui::Bitmap b;
        if (run({import, "-window", "root", file.string()}, env, 20) == 0) ui::decodePng(readAll(file), b);
        return b;
    };
    // The display paints soon after the input, but not at once: pictures
    // are taken until `shows` holds of one, for a few seconds at most.
    auto screenshotWhere = [&](const std::function<bool(const ui::Bitmap&)>& shows) {
        ui::Bitmap b;
        for (auto until = Clock::now() + std::chrono::seconds(8); Clock::now() < until;) {
            b = screenshot();
            if (!b.isNull() && shows(b)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return b;
    };
    ui::Bitmap before = screenshot();
    ASSERT_FALSE(before.isNull()) << "no screenshot";
    EXPECT_EQ(before.width(), 1280) << "the display window fills the screen it fits";

    // Ctrl+Tab from the list switches the tab control to its second page,
    // whose text shows where the edits were.
    ASSERT_EQ(run({xdotool, "key", "ctrl+Tab"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "command 130 1794")) << readAll(log);  // tabSelChange
    ui::Bitmap paged = screenshotWhere([&](const ui::Bitmap& b) { return !sameIn(before, b, rects[136]); });
    EXPECT_FALSE(sameIn(before, paged, rects[136])) << "page two's text did not show";

    // Alt+U is the mnemonic of the "Unchecked" box: it toggles.
    int toggles = countLines(log, "command 121 0");
    ASSERT_EQ(run({xdotool, "key", "alt+u"}, env), 0);
    EXPECT_TRUE(waitForMore(log, "command 121 0", toggles)) << readAll(log);
    const auto& box = rects[121];
    std::array<int, 4> mark{box[0], box[1], 14, box[3]};
    ui::Bitmap checked = screenshotWhere([&](const ui::Bitmap& b) { return !sameIn(paged, b, mark); });
    EXPECT_FALSE(sameIn(paged, checked, mark)) << "the box shows no check mark";

    // Escape in the open drop-down list closes the list, not the dialog.
    const auto& combo = rects[150];
    ASSERT_EQ(moveAndClick(150), 0);
    EXPECT_TRUE(waitForLine(log, "command 150 7")) << readAll(log);  // dropped down
    std::array<int, 4> under{combo[0], combo[1] + combo[3] + 2, combo[2], 40};
    ui::Bitmap open = screenshotWhere([&](const ui::Bitmap& b) { return !sameIn(checked, b, under); });
    EXPECT_FALSE(sameIn(checked, open, under)) << "the list did not show";
    ASSERT_EQ(run({xdotool, "key", "Escape"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "command 150 8")) << readAll(log);  // closed up
    ui::Bitmap closed = screenshotWhere([&](const ui::Bitmap& b) { return sameIn(checked, b, under); });
    EXPECT_TRUE(sameIn(checked, closed, under)) << "the list is still there";
    EXPECT_EQ(countLines(log, "result"), 0) << "the dialog closed";

    // A drag of the bottom-right corner makes the dialog larger; the new
    // part shows the dialog's face where the desktop was.
    int frames = countLines(log, "frame");
    std::array<int, 4> frame{};
    {
        std::stringstream in(readAll(log));
        std::string word;
        while (in >> word)
            if (word == "frame") in >> frame[0] >> frame[1] >> frame[2] >> frame[3];
    }
    int right = frame[0] + frame[2], bottom = frame[1] + frame[3];
    std::string cx = std::to_string(right - 2), cy = std::to_string(bottom - 2);
    std::string tx = std::to_string(right + 78), ty = std::to_string(bottom + 48);
    ASSERT_EQ(run({xdotool, "mousemove", cx, cy, "sleep", "0.2", "mousedown", "1", "mousemove", tx, ty, "sleep",
                   "0.2", "mouseup", "1"},
                  env),
              0);
    EXPECT_TRUE(waitForMore(log, "frame", frames)) << readAll(log);
    auto lastFrame = [&] {
        std::string last;
        std::stringstream in(readAll(log));
        std::string l;
        while (std::getline(in, l))
            if (l.rfind("frame", 0) == 0) last = l;
        return last;
    };
    EXPECT_EQ(lastFrame(), "frame " + std::to_string(frame[0]) + " " + std::to_string(frame[1]) + " " +
                        std::to_string(frame[2] + 80) + " " + std::to_string(frame[3] + 50));
    std::array<int, 4> grown{right + 10, bottom - 60, 40, 30};
    ui::Bitmap larger = screenshotWhere([&](const ui::Bitmap& b) { return !sameIn(closed, b, grown); });
    EXPECT_FALSE(sameIn(closed, larger, grown)) << "the new part of the dialog was not drawn";
    EXPECT_EQ(larger.pixel(right + 20, frame[1] + 60), larger.pixel(frame[0] + 6, frame[1] + 60))
        << "the new part has the dialog's face colour";

    // The display window made smaller: the desktop follows, and the lone
    // dialog is centred in it again.
    int width = frame[2] + 80, height = frame[3] + 50;
    std::string centred = "frame " + std::to_string((1100 - width) / 2) + " " + std::to_string((800 - height) / 2) +
                          " " + std::to_string(width) + " " + std::to_string(height);
    ASSERT_EQ(run({xdotool, "search", "--name", "^Control Gallery$", "windowsize", "1100", "800"}, env), 0);
    for (auto until = Clock::now() + std::chrono::seconds(10); lastFrame() != centred && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(lastFrame(), centred) << readAll(log);

    ASSERT_EQ(run({xdotool, "key", "Escape"}, env), 0);
    EXPECT_TRUE(waitForLine(log, "result 2")) << readAll(log);

    std::string all = readAll(log);
    auto order = [&](std::vector<std::string> lines) {
        size_t at = 0;
        for (const std::string& l : lines) {
            size_t found = all.find("\n" + l, at);
            if (found == std::string::npos) return l;
            at = found + 1;
        }
        return std::string();
    };
    EXPECT_EQ(order({"leftDown 111 Button", "leftUp 111 Button", "command 111 0"}), "");
    // 'O' is key 79, 'o' character 111, 'k' character 107; editChange is 768.
    EXPECT_EQ(order({"leftDown 131 Edit", "keyDown 131 Edit 79", "character 131 Edit 111", "command 131 768",
                     "keyDown 131 Edit 75", "character 131 Edit 107", "command 131 768", "command 131 512",
                     "command 132 256"}),
              "");
    // The dialog manager took the Tab: the edit saw neither the key nor a character.
    EXPECT_EQ(all.find("keyDown 131 Edit 9"), std::string::npos);
    EXPECT_EQ(all.find("character 131 Edit 9"), std::string::npos);
    EXPECT_NE(all.find("\nkeyDown 131 Edit 65 ctrl"), std::string::npos) << "Ctrl+A with its Ctrl";
    EXPECT_NE(all.find("\nkeyDown 132 Edit 16 shift"), std::string::npos) << "the Shift key itself, down";
}

// A display size fixed by the setting: the display window takes it, and
// the dialog opens in the middle of it.
TEST(UiDisplay, TheSizeSettingFixesTheDisplayWindowsSize) {
    std::string xvfb = onPath("Xvfb"), xdotool = onPath("xdotool");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    std::string gallery = std::string(ARDOVAN_BINARY_DIR) + "/platform/ui/gallery/ui-gallery";
    ASSERT_EQ(::access(gallery.c_str(), X_OK), 0) << gallery << " was not built";
    Started s;
    std::string number = startServer(xvfb, s, "size");
    if (number.empty()) GTEST_SKIP() << "the X server did not start here";
    std::map<std::string, std::string> env{
        {"DISPLAY", ":" + number}, {"SDL_VIDEODRIVER", "x11"}, {"ARDOVAN_DISPLAY_SIZE", "1100x800"}};
    fs::path log = s.folder / "gallery.log";
    s.gallery = spawn({gallery, "--log", log.string()}, env);
    ASSERT_GT(s.gallery, 0);
    ASSERT_TRUE(waitForLine(log, "ready", 20)) << "the gallery did not come up:\n" << readAll(log);
    std::array<int, 4> frame{};
    {
        std::stringstream in(readAll(log));
        std::string word;
        while (in >> word && word != "frame") {
        }
        in >> frame[0] >> frame[1] >> frame[2] >> frame[3];
    }
    EXPECT_EQ(frame[0], (1100 - frame[2]) / 2);
    EXPECT_EQ(frame[1], (800 - frame[3]) / 2);
    fs::path geometry = s.folder / "geometry.txt";
    // xdotool prints the window's size; the shell is only there to keep it.
    std::string command = "'" + xdotool + "' search --name '^Control Gallery$' getwindowgeometry > '" +
                          geometry.string() + "'";
    bool sized = false;
    for (auto until = Clock::now() + std::chrono::seconds(10); !sized && Clock::now() < until;) {
        run({"/bin/sh", "-c", command}, env);
        sized = readAll(geometry).find("Geometry: 1100x800") != std::string::npos;
        if (!sized) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(sized) << readAll(geometry);
}

}  // namespace
