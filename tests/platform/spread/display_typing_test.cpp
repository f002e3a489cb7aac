// Typing on the display back-end: SDL's text events (UTF-8) reach an edit
// and a grid cell as the system's Windows-1252 bytes. The display runs on
// SDL's window-less "dummy" video driver; the events go into SDL's own queue
// and out through the back-end's event loop, as real key presses do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/cp1252.h"
#include "spread/control.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/display.h"
#include "ui/testing/driver.h"

namespace spread {
namespace {

// Environment changes for the display, undone at the end.
class SetEnv {
public:
    SetEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~SetEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

class DisplayTyping : public ::testing::Test {
protected:
    void SetUp() override {
        host.create(nullptr, 0, "host", ui::Rect::fromSize(10, 10, 420, 320), ui::style::visible | ui::style::caption);
        edit = host.addChild(std::make_unique<ui::Edit>(), 101, "", ui::Rect::fromSize(4, 4, 300, 20),
                             ui::style::child | ui::style::visible);
        grid = host.addChild(std::make_unique<GridWindow>(), 102, "", ui::Rect::fromSize(4, 30, 400, 280),
                             ui::style::child | ui::style::visible);
        ASSERT_TRUE(edit && grid);
        grid->sheet().setMaxCols(3);
        grid->sheet().setMaxRows(3);
        if (!ui::useDisplayIfAvailable()) GTEST_SKIP() << "SDL's dummy video driver is not available: " << SDL_GetError();
    }
    void TearDown() override {
        ui::closeDisplay();
        ui::desktop().reset();
    }

    // One key as SDL reports it: the key down, the text it makes, the key up.
    // Letters come with their own key, every other character with the key
    // code SDL gives a layout key that types it (its code point).
    static void pushKey(std::string_view utf8, char32_t codePoint) {
        SDL_Keycode sym = SDL_Keycode(codePoint);
        Uint16 mod = KMOD_NONE;
        if (codePoint >= 'A' && codePoint <= 'Z') {
            sym = SDL_Keycode(codePoint - 'A' + 'a');
            mod = KMOD_LSHIFT;
        }
        SDL_Event down{};
        down.type = down.key.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = sym;
        down.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
        SDL_Event text{};
        text.type = text.text.type = SDL_TEXTINPUT;
        ASSERT_LT(utf8.size(), sizeof text.text.text);
        std::memcpy(text.text.text, utf8.data(), utf8.size());
        ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
        SDL_Event up = down;
        up.type = up.key.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
    }
    static void pushNamedKey(SDL_Keycode sym) {
        SDL_Event down{};
        down.type = down.key.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = sym;
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = up.key.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        SDL_PushEvent(&up);
    }
    // Lets the back-end take everything queued.
    void pump() {
        ASSERT_NE(ui::desktop().inputSource(), nullptr);
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            ui::desktop().inputSource()->waitForInput(host);
    }
    // Each byte 0x20-0xFF typed as the character it stands for. 0x7F (DEL) is
    // a control character, which SDL never sends as text.
    static std::string everyPrintableByte() {
        std::string all;
        for (int b = 0x20; b <= 0xFF; ++b)
            if (b != 0x7F) all += char(b);
        return all;
    }
    void typeEach(const std::string& bytes) {
        for (char b : bytes) {
            const auto byte = static_cast<unsigned char>(b);
            pushKey(cp1252::toUtf8(std::string(1, b)), cp1252::codePoint(byte));
        }
        pump();
    }

    // The driver stands behind the display: its answers and its leak
    // suppressions for the font libraries' caches.
    ui::testing::Driver driver;
    SetEnv headless{"ARDOVAN_HEADLESS", nullptr};
    SetEnv video{"SDL_VIDEODRIVER", "dummy"};
    ui::Window host{"Host"};
    ui::Edit* edit = nullptr;
    GridWindow* grid = nullptr;
};

TEST_F(DisplayTyping, EveryCharacterOfTheCodePageArrivesInAnEditAsItsByte) {
    edit->setFocus();
    const std::string all = everyPrintableByte();
    typeEach(all);
    EXPECT_EQ(edit->text(), all);
    int start = 0, end = 0;
    edit->selection(start, end);
    EXPECT_EQ(end, int(all.size())) << "the caret stands after the last byte";
}

TEST_F(DisplayTyping, EveryCharacterOfTheCodePageArrivesInAGridCellAsItsByte) {
    grid->setFocus();
    grid->sheet().setActiveCell(1, 1);
    const std::string all = everyPrintableByte();
    typeEach(all);
    pushNamedKey(SDLK_RETURN);
    pump();
    EXPECT_FALSE(grid->sheet().editMode()) << "Enter ends the edit";
    EXPECT_EQ(grid->sheet().data(1, 1), all);
}

TEST_F(DisplayTyping, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
    // Each case: what the display sends, what the edit holds.
    const struct {
        const char* utf8;
        char32_t codePoint;
        const char* held;
    } cases[] = {
        {"\xC3\xA4", 0xE4, "\xE4"},                  // a umlaut: its byte
        {"\xE2\x82\xAC", 0x20AC, "\x80"},            // the euro sign: 0x80
        {"\xE6\x97\xA5", 0x65E5, "?"},               // a CJK character
        {"\xF0\x9F\x98\x80", 0x1F600, "?"},          // beyond the BMP
        {"\xCE\xA9", 0x3A9, "?"},                    // Greek capital omega
        {"a\xCC\x88", 'a', "a?"},                    // a with a combining diaeresis
    };
    edit->setFocus();
    std::string expected;
    for (const auto& c : cases) {
        pushKey(c.utf8, c.codePoint);
        pump();
        expected += c.held;
        EXPECT_EQ(edit->text(), expected) << c.utf8;
    }
}

}  // namespace
}  // namespace spread
