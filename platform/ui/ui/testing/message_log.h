// Records the messages that chosen windows receive, as readable lines, and
// compares them with an expected sequence.
//
// Lines look like "edit1 killFocus", "dlg command 1002 editKillFocus",
// "dlg keyDown tab shift", "btn leftDown". Paint, erase, cursor and mouse
// move messages are left out unless asked for.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/window.h"

namespace ui::testing {

class MessageLog {
public:
    enum class Noise { skip, record };
    explicit MessageLog(Noise noise = Noise::skip);
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void watch(Window& window, std::string name);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    struct Watched {
        WindowHandle window;
        std::string name;
    };
    Noise noise_;
    std::vector<Watched> watched_;
    std::vector<std::string> lines_;
};

// One expected line; an optional one may be missing from the actual log.
struct Expected {
    std::string line;
    bool optional = false;
    Expected(const char* l) : line(l) {}  // NOLINT: lets a list of plain strings read as a sequence
    Expected(std::string l, bool opt = false) : line(std::move(l)), optional(opt) {}
};
inline Expected optional(std::string line) { return Expected(std::move(line), true); }

// Success when `actual` is `expected` with some optional lines left out. On
// a mismatch the message shows both columns side by side.
::testing::AssertionResult matchesSequence(const std::vector<std::string>& actual,
                                           const std::vector<Expected>& expected);

}  // namespace ui::testing
