/*
 * Turns the messages sent to chosen windows into readable text lines and compares such lines with
 * an expected sequence in which some entries may be absent. Constructing a MessageLog installs a
 * spy on the desktop, and destroying it removes the spy. Nothing is recorded for a window until
 * watch() has named it. The spy drops noise if asked, finds the target among the watched windows
 * and appends one line made of name, message and decoded parameters. matchesSequence works on
 * plain strings, so it needs no live log.
 */
#include "ui/testing/message_log.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "ui/desktop.h"

namespace ui::testing {

namespace {

// Looks the code up under the source's class name first, so one number can have a different name
// in each class. An unlisted class or code comes out as its decimal number.
std::string codeName(const Window* source, int code) {
    static const std::map<std::string, std::map<int, const char*>> names{
        {"Button",
         {{notify::buttonClicked, "buttonClicked"}, {notify::buttonDoubleClicked, "buttonDoubleClicked"},
          {notify::buttonSetFocus, "buttonSetFocus"}, {notify::buttonKillFocus, "buttonKillFocus"}}},
        {"Edit",
         {{notify::editSetFocus, "editSetFocus"}, {notify::editKillFocus, "editKillFocus"},
          {notify::editChange, "editChange"}, {notify::editMaxText, "editMaxText"}}},
        {"ComboBox",
         {{notify::comboSelChange, "comboSelChange"}, {notify::comboDoubleClick, "comboDoubleClick"},
          {notify::comboSetFocus, "comboSetFocus"}, {notify::comboKillFocus, "comboKillFocus"},
          {notify::comboEditChange, "comboEditChange"}, {notify::comboDropDown, "comboDropDown"},
          {notify::comboCloseUp, "comboCloseUp"}, {notify::comboSelEndOk, "comboSelEndOk"}}},
        {"ListBox",
         {{notify::listSelChange, "listSelChange"}, {notify::listDoubleClick, "listDoubleClick"},
          {notify::listSetFocus, "listSetFocus"}, {notify::listKillFocus, "listKillFocus"}}},
        {"TabControl", {{notify::tabSelChanging, "tabSelChanging"}, {notify::tabSelChange, "tabSelChange"}}},
        {"Static", {{notify::staticClicked, "staticClicked"}, {notify::staticDoubleClicked, "staticDoubleClicked"}}},
    };
    if (source) {
        auto cls = names.find(source->className());
        if (cls != names.end()) {
            auto it = cls->second.find(code);
            if (it != cls->second.end()) return it->second;
        }
    }
    // Commands without a control behind them (Enter, Escape) read as clicks.
    if (!source && code == notify::buttonClicked) return "buttonClicked";
    return std::to_string(code);
}

std::string keyName(Key key) {
    switch (key) {
    case Key::tab: return "tab";
    case Key::enter: return "enter";
    case Key::escape: return "escape";
    case Key::space: return "space";
    case Key::backspace: return "backspace";
    case Key::left: return "left";
    case Key::right: return "right";
    case Key::up: return "up";
    case Key::down: return "down";
    case Key::home: return "home";
    case Key::end: return "end";
    case Key::del: return "delete";
    default: break;
    }
    int k = int(key);
    // Letter and digit keys are taken to have their ASCII codes as values, so 65 gives "A".
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, char(k));
    // Relies on f1 to f12 being consecutive: f1 + 4 gives "f5".
    if (k >= int(Key::f1) && k <= int(Key::f12)) return "f" + std::to_string(k - int(Key::f1) + 1);
    return std::to_string(k);
}

bool isNoise(uint32_t code) {
    return code == msg::paint || code == msg::eraseBackground || code == msg::setCursor || code == msg::mouseMove ||
           code == msg::getMinMaxInfo || code == msg::setFont || code == msg::move;
}

}  // namespace

MessageLog::MessageLog(Noise noise) : noise_(noise) {
    // The lambda captures this, so the log must stay at the same address while the spy is
    // installed.
    desktop().setMessageSpy([this](Window& target, const Message& m) {
        if (noise_ == Noise::skip && isNoise(m.code)) return;
        for (const Watched& w : watched_) {
            if (w.window.get() != &target) continue;
            // Scratch space for messageName; its result is copied into line while the buffer is
            // still alive.
            char buffer[16];
            std::string line = w.name + " " + messageName(m.code, buffer);
            switch (m.code) {
            case msg::command:
                line += " " + std::to_string(commandId(m.wParam)) + " " + codeName(m.source, commandCode(m.wParam));
                break;
            case msg::keyDown:
            case msg::keyUp:
                line += " " + keyName(Key(int(m.wParam)));
                if (m.modifiers.shift) line += " shift";
                if (m.modifiers.ctrl) line += " ctrl";
                if (m.modifiers.alt) line += " alt";
                break;
            case msg::character:
                // Printable ASCII is quoted, so 0x41 reads 'A'; control characters and anything
                // from 0x7F up are written as numbers, so 13 reads 13.
                if (m.wParam >= 0x20 && m.wParam < 0x7F) line += std::string(" '") + char(m.wParam) + "'";
                else line += " " + std::to_string(m.wParam);
                break;
            case msg::timer: line += " " + std::to_string(m.wParam); break;
            case msg::show:
            case msg::enable:
            case msg::activate: line += m.wParam ? " on" : " off"; break;
            default:
                if (m.code >= msg::user) line += " " + std::to_string(m.wParam) + " " + std::to_string(m.lParam);
                break;
            }
            lines_.push_back(std::move(line));
            // The first match ends the search, so a window watched twice is logged once, under its
            // earlier name.
            return;
        }
    });
}

// Clears the spy outright instead of restoring an earlier one.
MessageLog::~MessageLog() { desktop().setMessageSpy(nullptr); }

void MessageLog::watch(Window& window, std::string name) { watched_.push_back({window.handle(), std::move(name)}); }

::testing::AssertionResult matchesSequence(const std::vector<std::string>& actual,
                                           const std::vector<Expected>& expected) {
    size_t n = actual.size(), m = expected.size();
    // can[i][j]: actual[i..] matches expected[j..].
    std::vector<std::vector<char>> can(n + 1, std::vector<char>(m + 1, 0));
    can[n][m] = 1;
    // Once the actual lines run out, the remaining expected entries must all be optional. The
    // cells can[i][m] with i < n stay 0, so surplus actual lines fail.
    for (size_t j = m; j-- > 0;) can[n][j] = expected[j].optional && can[n][j + 1];
    // Both loops run backwards because each cell reads its neighbours at i + 1 and j + 1.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            // Trying both take and skip matters when an optional entry equals a later required
            // one. With actual "a" and expected optional "a", then required "a", taking the
            // optional entry leaves the required one unmatched, but skipping it succeeds.
            bool take = actual[i] == expected[j].line && can[i + 1][j + 1];
            bool skip = expected[j].optional && can[i][j + 1];
            can[i][j] = take || skip;
        }
    }
    if (can[0][0]) return ::testing::AssertionSuccess();
    size_t width = 8;
    // The 4 covers the two parentheses of an optional entry and at least two spaces before the
    // bar.
    for (const auto& e : expected) width = std::max(width, e.line.size() + 4);
    std::ostringstream out;
    out << "message sequence differs\n";
    std::string head = "expected";
    out << "  " << head << std::string(width - head.size(), ' ') << "| actual\n";
    // Rows are paired by index, not by the match found above, so one missing line can also mark
    // the rows after it with "!".
    for (size_t k = 0; k < std::max(n, m); ++k) {
        std::string left = k < m ? (expected[k].optional ? "(" + expected[k].line + ")" : expected[k].line) : "";
        std::string right = k < n ? actual[k] : "";
        bool same = k < m && k < n && expected[k].line == actual[k];
        out << (same ? "  " : "! ") << left << std::string(width > left.size() ? width - left.size() : 1, ' ') << "| "
            << right << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace ui::testing
