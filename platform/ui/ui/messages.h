// Message codes, notification codes, keys and the message record.
//
// Codes are plain numbers so that dialogs can define private messages of
// their own above `msg::user` (0x400) and answer them by number (0x502,
// 0x517, ...). Notifications travel in a `msg::command` message from a
// control to its parent: `wParam` holds the control id in its low 16 bits and
// the notification code in its high 16 bits, `source` the control.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/geometry.h"

namespace ui {

class Window;
class DeviceContext;

namespace msg {
inline constexpr uint32_t create = 0x0001;
inline constexpr uint32_t destroy = 0x0002;
inline constexpr uint32_t move = 0x0003;
inline constexpr uint32_t size = 0x0005;
inline constexpr uint32_t activate = 0x0006;
inline constexpr uint32_t setFocus = 0x0007;
inline constexpr uint32_t killFocus = 0x0008;
inline constexpr uint32_t enable = 0x000A;
inline constexpr uint32_t setText = 0x000C;
inline constexpr uint32_t paint = 0x000F;
inline constexpr uint32_t close = 0x0010;
inline constexpr uint32_t eraseBackground = 0x0014;
inline constexpr uint32_t show = 0x0018;
inline constexpr uint32_t setCursor = 0x0020;
inline constexpr uint32_t getMinMaxInfo = 0x0024;
inline constexpr uint32_t setFont = 0x0030;
inline constexpr uint32_t keyDown = 0x0100;
inline constexpr uint32_t keyUp = 0x0101;
inline constexpr uint32_t character = 0x0102;
inline constexpr uint32_t initDialog = 0x0110;
inline constexpr uint32_t command = 0x0111;
inline constexpr uint32_t timer = 0x0113;
inline constexpr uint32_t mouseMove = 0x0200;
inline constexpr uint32_t leftDown = 0x0201;
inline constexpr uint32_t leftUp = 0x0202;
inline constexpr uint32_t leftDoubleClick = 0x0203;
inline constexpr uint32_t rightDown = 0x0204;
inline constexpr uint32_t rightUp = 0x0205;
inline constexpr uint32_t rightDoubleClick = 0x0206;
// The mouse wheel: lParam holds the notches turned, positive away from the
// user (scrolls up); goes to the window under the pointer.
inline constexpr uint32_t mouseWheel = 0x020A;
// First number free for a window's own messages.
inline constexpr uint32_t user = 0x0400;
}  // namespace msg

// Notification codes sent with msg::command. Codes of different control
// kinds overlap, as the receiving dialog always knows the kind of the sender.
namespace notify {
inline constexpr int buttonClicked = 0;
inline constexpr int buttonDoubleClicked = 5;
inline constexpr int buttonSetFocus = 6;
inline constexpr int buttonKillFocus = 7;

inline constexpr int editSetFocus = 0x0100;
inline constexpr int editKillFocus = 0x0200;
inline constexpr int editChange = 0x0300;
inline constexpr int editMaxText = 0x0501;

inline constexpr int comboSelChange = 1;
inline constexpr int comboDoubleClick = 2;
inline constexpr int comboSetFocus = 3;
inline constexpr int comboKillFocus = 4;
inline constexpr int comboEditChange = 5;
inline constexpr int comboDropDown = 7;
inline constexpr int comboCloseUp = 8;
inline constexpr int comboSelEndOk = 9;

inline constexpr int listSelChange = 1;
inline constexpr int listDoubleClick = 2;
inline constexpr int listSetFocus = 4;
inline constexpr int listKillFocus = 5;

inline constexpr int tabSelChanging = 0x0701;
inline constexpr int tabSelChange = 0x0702;

inline constexpr int staticClicked = 0;
inline constexpr int staticDoubleClicked = 1;
}  // namespace notify

// Standard command ids and message-box results.
namespace id {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
inline constexpr int abort = 3;
inline constexpr int retry = 4;
inline constexpr int ignore = 5;
inline constexpr int yes = 6;
inline constexpr int no = 7;
}  // namespace id

// Virtual key codes. Letters and digits are their upper-case character code:
// `Key('A')`, `Key('7')`.
enum class Key : int {
    none = 0,
    backspace = 0x08,
    tab = 0x09,
    enter = 0x0D,
    shift = 0x10,
    control = 0x11,
    alt = 0x12,
    escape = 0x1B,
    space = 0x20,
    pageUp = 0x21,
    pageDown = 0x22,
    end = 0x23,
    home = 0x24,
    left = 0x25,
    up = 0x26,
    right = 0x27,
    down = 0x28,
    insert = 0x2D,
    del = 0x2E,
    f1 = 0x70,
    f2, f3, f4, f5, f6, f7, f8, f9, f10, f11,
    f12 = 0x7B,
};

// The Shift, Ctrl and Alt state that belongs to a key or mouse message: the
// state at the time the input happened, not at the time the message is handled.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};
inline constexpr Modifiers noModifiers{};
inline constexpr Modifiers withShift{true, false};
inline constexpr Modifiers withCtrl{false, true};
inline constexpr Modifiers withAlt{false, false, true};

enum class MouseButton { left, right };

// Answer to msg::getMinMaxInfo: the smallest and largest window size a user
// may drag the window to.
struct MinMaxInfo {
    Size minTrackSize{1, 1};
    Size maxTrackSize{65535, 65535};
};

// One message. Besides the classic two parameters it carries the unpacked
// extras that the sender knows, so no handler has to decode bit fields.
struct Message {
    uint32_t code = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    Point point{};                 // mouse messages: in the receiver's client coordinates
    Modifiers modifiers{};         // key, character and mouse messages
    Window* source = nullptr;      // msg::command: the notifying control
    DeviceContext* dc = nullptr;   // msg::paint and msg::eraseBackground
    MinMaxInfo* minMax = nullptr;  // msg::getMinMaxInfo
    std::string_view text{};       // msg::setText; valid while the message is handled
};

// msg::size carries the new client width in wParam and height in lParam.

// Packs a control id and a notification code the way msg::command carries them.
inline constexpr uint64_t commandParam(int controlId, int code) {
    return (uint64_t(uint16_t(code)) << 16) | uint16_t(controlId);
}
inline constexpr int commandId(uint64_t wParam) { return int(wParam & 0xFFFF); }
inline constexpr int commandCode(uint64_t wParam) { return int((wParam >> 16) & 0xFFFF); }

// Readable name of a message code ("keyDown", "command", "0x502"), used by
// message logs and failure texts.
const char* messageName(uint32_t code, char (&buffer)[16]);

}  // namespace ui
