// What the desktop shares with the system around it. The clipboard: in the
// process when headless; on a display the system's, shared with other
// programs. The windows' icons on the display's window. The display parts
// run an X server of their own with xclip and xprop as the other programs,
// and are skipped, with the reason, where these cannot be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "spread/control.h"
#include "tests/support/x_display.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/display.h"
#include "ui/testing/driver.h"

namespace {

namespace fs = std::filesystem;

// A system clipboard in memory: what the suite hands to the outside.
class MemoryClipboard : public ui::SystemClipboard {
public:
    std::optional<std::string> held;
    bool setText(const std::string& utf8) override {
        held = utf8;
        return true;
    }
    bool text(std::string& utf8) override {
        if (!held) return false;
        utf8 = *held;
        return true;
    }
};

// Outside the text is UTF-8 with LF line ends, inside Windows-1252 with
// CR LF; each row goes out and comes back, and the outside's form of the
// row reads in as the inside's.
TEST(UiClipboard, TextChangesCodePageAndLineEndsAtTheSystemClipboardOnly) {
    struct Case {
        const char* what;
        std::string inside, outside;
    };
    const Case cases[] = {
        {"a letter of the code page", "Gr\xF6\xDF" "e \xE4", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xA4"},
        {"the euro sign and quotes of 0x80..0x9F", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"a byte without a character survives", "a\x81" "b", "a\xC2\x81" "b"},
        {"a grid block: tabs kept, CR LF becomes LF", "a\tb\r\nc\td\r\n", "a\tb\nc\td\n"},
    };
    MemoryClipboard system;
    ui::desktop().setSystemClipboard(&system);
    for (const Case& c : cases) {
        ui::desktop().setClipboardText(c.inside);
        ASSERT_TRUE(system.held) << c.what;
        EXPECT_EQ(*system.held, c.outside) << c.what;
        EXPECT_EQ(ui::desktop().clipboardText(), c.inside) << c.what;
    }
    // What other programs put there: lone LF or CR line ends, characters
    // the code page cannot hold.
    system.held = "x\ny\rz";
    EXPECT_EQ(ui::desktop().clipboardText(), "x\r\ny\r\nz");
    system.held = "\xE2\x88\x9A" "2";  // the square-root sign
    EXPECT_EQ(ui::desktop().clipboardText(), "?2");
    system.held.reset();
    EXPECT_EQ(ui::desktop().clipboardText(), "") << "no text there: nothing to paste";
    ui::desktop().setSystemClipboard(nullptr);
    // Headless, the text stays in the process as it was given.
    ui::desktop().setClipboardText("in\xE4\r\n");
    EXPECT_EQ(ui::desktop().clipboardText(), "in\xE4\r\n");
    ui::desktop().reset();
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the display's own event loop (which serves the clipboard to the
// other program) until `done` answers true, at most `seconds`. The test
// driver is the input source for the test's keys; the display's is put back
// for the run.
bool runDisplayUntil(ui::InputSource* display, ui::Window& window, const std::function<bool()>& done,
                     int seconds = 10) {
    ui::InputSource* before = ui::desktop().inputSource();
    ui::desktop().setInputSource(display);
    auto end = xdisplay::Clock::now() + std::chrono::seconds(seconds);
    bool timedOut = false, finished = false;
    ui::desktop().runModalLoop(
        window,
        [&] {
            if (xdisplay::Clock::now() > end) timedOut = true;
            finished = finished || done();
            return timedOut || finished;
        },
        [] {});
    ui::desktop().setInputSource(before);
    return finished;
}

class OnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        xclip_ = xdisplay::onPath("xclip");
        xprop_ = xdisplay::onPath("xprop");
        xdotool_ = xdisplay::onPath("xdotool");
        if (xclip_.empty() || xprop_.empty() || xdotool_.empty())
            GTEST_SKIP() << "xclip, xprop or xdotool is not installed (scripts/setup installs them)";
        if (server_.display().empty()) GTEST_SKIP() << "no X server could be started here (Xvfb)";
        folder_ = fs::temp_directory_path() / ("ui_clipboard_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        saveEnv("DISPLAY");
        saveEnv("SDL_VIDEODRIVER");
        saveEnv("ARDOVAN_HEADLESS");
        ::setenv("DISPLAY", server_.display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("ARDOVAN_HEADLESS");
        ASSERT_TRUE(ui::useDisplayIfAvailable()) << "the display did not open on " << server_.display();
        ASSERT_NE(ui::desktop().systemClipboard(), nullptr);
        display_ = ui::desktop().inputSource();
    }
    void TearDown() override {
        xdisplay::stop(owner_);
        ui::closeDisplay();
        ui::desktop().reset();
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    void saveEnv(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::map<std::string, std::string> env() const { return {{"DISPLAY", server_.display()}}; }

    // The other program takes the clipboard with `utf8` and holds it until
    // someone else takes it.
    void putOutside(const std::string& utf8) {
        fs::path in = folder_ / "in.txt";
        std::ofstream(in, std::ios::binary) << utf8;
        xdisplay::stop(owner_);
        owner_ = xdisplay::spawn({xclip_, "-quiet", "-selection", "clipboard", "-i"}, env(), in.string(),
                                 (folder_ / "owner.log").string());
        ASSERT_GT(owner_, 0);
    }
    // What the other program reads from the clipboard; the display's loop
    // runs meanwhile, as the suite must answer.
    std::string readOutside(ui::Window& window) {
        fs::path out = folder_ / "out.txt";
        pid_t reader = xdisplay::spawn({xclip_, "-selection", "clipboard", "-o"}, env(), {}, out.string());
        int code = -1;
        bool done = runDisplayUntil(display_, window, [&] { return xdisplay::ended(reader, code); });
        if (!done) xdisplay::stop(reader);
        EXPECT_TRUE(done && code == 0) << "xclip -o did not read the clipboard";
        return readAll(out);
    }

    // Runs a program to its end while the display's loop runs; its output.
    std::string output(ui::Window& window, const std::vector<std::string>& args, int& code) {
        fs::path out = folder_ / "program.txt";
        pid_t pid = xdisplay::spawn(args, env(), {}, out.string());
        code = -1;
        if (!runDisplayUntil(display_, window, [&] { return xdisplay::ended(pid, code); })) xdisplay::stop(pid);
        return readAll(out);
    }

    xdisplay::Server server_;
    std::string xclip_, xprop_, xdotool_;
    fs::path folder_;
    pid_t owner_ = -1;
    ui::InputSource* display_ = nullptr;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Text another program put on the clipboard pastes into an edit and, as a
// tab-separated block, into a grid; what the suite copies the other program
// reads. 0xE4 goes out as "ä" and "ä" comes back as 0xE4.
TEST_F(OnTheDisplay, TextTravelsBetweenTheSuiteAndAnotherProgram) {
    ui::testing::Driver driver;
    ui::DialogTemplate t;
    t.caption = "Clipboard";
    t.rect = {0, 0, 300, 200};
    t.style = ui::style::caption | ui::style::visible;
    t.addControl(10, "Edit", "", {5, 5, 200, 40}, ui::style::tabStop | ui::style::edit::multiLine);
    ui::Dialog dialog;
    ASSERT_TRUE(dialog.createModeless(t));
    auto* grid = dialog.addChild(std::make_unique<spread::GridWindow>(), 20, "", ui::Rect::fromSize(5, 100, 400, 200),
                                 ui::style::child | ui::style::visible | ui::style::tabStop);
    ASSERT_NE(grid, nullptr);
    grid->sheet().setMaxCols(3);
    grid->sheet().setMaxRows(3);
    auto* edit = dialog.itemAs<ui::Edit>(10);
    ASSERT_NE(edit, nullptr);

    putOutside("Stahl \xC3\xA4\tIPE 200\nBlech\t\xE2\x82\xAC 5\n");
    // The other program takes the clipboard a moment after it starts.
    ASSERT_TRUE(runDisplayUntil(display_, dialog, [] { return !ui::desktop().clipboardText().empty(); }))
        << "xclip never offered its text";
    ASSERT_TRUE(edit->setFocus());
    ASSERT_TRUE(driver.pressKey(ui::Key('V'), ui::withCtrl));
    EXPECT_EQ(edit->text(), "Stahl \xE4\tIPE 200\r\nBlech\t\x80 5\r\n");

    ASSERT_TRUE(grid->setFocus());
    grid->sheet().setActiveCell(1, 1);
    ASSERT_TRUE(driver.pressKey(ui::Key('V'), ui::withCtrl));
    EXPECT_EQ(grid->sheet().data(1, 1), "Stahl \xE4");
    EXPECT_EQ(grid->sheet().data(2, 1), "IPE 200");
    EXPECT_EQ(grid->sheet().data(1, 2), "Blech");
    EXPECT_EQ(grid->sheet().data(2, 2), "\x80 5");

    // Copied from the grid: the block as spreadsheet programs take it.
    grid->sheet().setData(3, 2, "\xD6l");
    grid->sheet().setSelectBlock(1, 1, 3, 2);
    ASSERT_TRUE(driver.pressKey(ui::Key('C'), ui::withCtrl));
    EXPECT_EQ(readOutside(dialog), "Stahl \xC3\xA4\tIPE 200\t\nBlech\t\xE2\x82\xAC 5\t\xC3\x96l\n");

    // Copied from the edit: the selected letter alone.
    ASSERT_TRUE(edit->setFocus());
    edit->setSelection(6, 7);
    ASSERT_TRUE(driver.pressKey(ui::Key('C'), ui::withCtrl));
    EXPECT_EQ(readOutside(dialog), "\xC3\xA4");
    // And back: the clipboard now held by the suite reads as it was copied.
    EXPECT_EQ(ui::desktop().clipboardText(), "\xE4");
    dialog.destroy();
}

// The display's window carries the active window's big icon, as the
// window manager and task bars read it (_NET_WM_ICON: width, height, then
// one ARGB value per pixel).
TEST_F(OnTheDisplay, TheDisplaysWindowShowsTheActiveWindowsIcon) {
    ui::DialogTemplate t;
    t.caption = "Icons";
    t.rect = {0, 0, 200, 100};
    t.style = ui::style::caption | ui::style::visible;
    ui::Dialog dialog;
    ASSERT_TRUE(dialog.createModeless(t));
    ui::Icon icon;
    icon.image = ui::Bitmap(32, 32, ui::Color::fromRgb(0x208040));
    icon.image.setPixel(0, 0, ui::Color::fromRgb(0xFF00FF));
    icon.mask = ui::makeMask(icon.image, ui::Color::fromRgb(0xFF00FF));
    dialog.setWindowIcon(icon, ui::Window::IconSize::big);
    dialog.setForeground();

    // The window is found by its title once the display has drawn.
    std::string id;
    for (auto until = xdisplay::Clock::now() + std::chrono::seconds(10); id.empty() && xdisplay::Clock::now() < until;) {
        int code = -1;
        std::string found = output(dialog, {xdotool_, "search", "--name", "^Icons$"}, code);
        if (code == 0) id = found.substr(0, found.find('\n'));
    }
    ASSERT_FALSE(id.empty()) << "the display's window was not found by its title";
    int code = -1;
    // Asked as plain numbers (xprop draws icons as text art otherwise).
    std::string property =
        output(dialog, {xprop_, "-id", id, "-f", "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON"}, code);
    ASSERT_EQ(code, 0) << property;
    // "_NET_WM_ICON(CARDINAL) = 32, 32, 0, 4280320064, ..."
    size_t eq = property.find('=');
    ASSERT_NE(eq, std::string::npos) << "no icon on the window: " << property;
    std::stringstream values(property.substr(eq + 1));
    std::vector<unsigned long> numbers;
    std::string item;
    while (std::getline(values, item, ','))
        if (item.find_first_of("0123456789") != std::string::npos) numbers.push_back(std::stoul(item));
    ASSERT_EQ(numbers.size(), 2u + 32 * 32);
    EXPECT_EQ(numbers[0], 32u);
    EXPECT_EQ(numbers[1], 32u);
    EXPECT_EQ(numbers[2] >> 24, 0u) << "the transparent corner";
    EXPECT_EQ(numbers[3], 0xFF208040u);
    dialog.destroy();
}

}  // namespace
