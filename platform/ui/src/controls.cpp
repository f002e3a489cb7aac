/*
 * Creates controls by class name, reads ampersand mnemonics out of captions, and runs picture
 * statics, tooltips and pop-up menus. Tooltips share one list of live handles: the desktop passes
 * mouse positions to ToolTip::mouseAt(), which starts a delay timer when the mouse enters a
 * registered tool, and onTimer() then places and shows the tip. A press, leaving the tool or
 * Escape hides it again. Menus hold their items and leave the choosing to the common dialog
 * handler, whose answer is checked against those items.
 */
#include "ui/controls.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "ui/common_dialogs.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/resources.h"

namespace ui {

// --- Class registry ---------------------------------------------------------

namespace {

// A function-local static is built on first use, so classes can be registered from other static
// initialisers. The transparent comparison lets find() take a string_view without building a
// string.
std::map<std::string, WindowFactory, std::less<>>& classes() {
    static std::map<std::string, WindowFactory, std::less<>> table{
        {"Static", [] { return std::make_unique<Static>(); }},
        {"Button", [] { return std::make_unique<Button>(); }},
        {"Edit", [] { return std::make_unique<Edit>(); }},
        {"ComboBox", [] { return std::make_unique<ComboBox>(); }},
        {"ListBox", [] { return std::make_unique<ListBox>(); }},
        {"TabControl", [] { return std::make_unique<TabControl>(); }},
        {"ToolTip", [] { return std::make_unique<ToolTip>(); }},
    };
    return table;
}

}  // namespace

bool registerWindowClass(std::string className, WindowFactory factory) {
    if (className.empty() || !factory) return false;
    // A name registered twice keeps the later factory, so a built-in class can be replaced as
    // well.
    classes()[std::move(className)] = std::move(factory);
    return true;
}

std::unique_ptr<Window> createWindowOfClass(std::string_view className) {
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : it->second();
}

// --- Mnemonics ---------------------------------------------------------------------

int mnemonicIndex(std::string_view caption) {
    // Counts characters as displayed, so the result indexes captionText(), not the raw caption. In
    // "Save && &Exit" the doubled ampersand counts once and the result is 7, the E of "Save &
    // Exit".
    int shown = 0;
    for (size_t i = 0; i < caption.size(); ++i, ++shown) {
        if (caption[i] != '&') continue;
        // A lone ampersand at the end marks nothing; captionText() drops it too.
        if (i + 1 >= caption.size()) return -1;
        ++i;
        if (caption[i] != '&') return shown;
    }
    return -1;
}

char mnemonicOf(std::string_view caption) {
    int at = mnemonicIndex(caption);
    if (at < 0) return 0;
    std::string shown = captionText(caption);
    unsigned char c = static_cast<unsigned char>(shown[size_t(at)]);
    // Letters are folded to upper case by ASCII range, independent of the locale; accented letters
    // and punctuation give 0.
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return char(c);
    return 0;
}

std::string captionText(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// --- Static ----------------------------------------------------------------------

Static::Static() : Window("Static") {}

bool Static::showsContent() const {
    if (kind() == style::stat::bitmap) return !bitmap_.isNull();
    if (kind() == style::stat::icon) return !icon_.isNull();
    return false;
}

void Static::onCreate() {
    // A picture static names its resource by number in its text ("217" or "#217").
    if (kind() != style::stat::bitmap && kind() != style::stat::icon) return;
    std::string_view t = text();
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.empty()) return;
    char* end = nullptr;
    std::string number(t);
    long id = std::strtol(number.c_str(), &end, 10);
    // Trailing characters, as in "217x", leave end before the terminator and load nothing. A
    // number too large for strtol comes back as a huge value and fails the range test.
    if (*end != '\0' || id <= 0 || id > 65535) return;
    if (kind() == style::stat::bitmap) loadBitmapResource(int(id), bitmap_);
    else loadIconResource(int(id), icon_);
}

void Static::onMouseDown(MouseButton button, Point, Modifiers) {
    if (button == MouseButton::left && hasStyle(style::stat::notify)) notifyParent(notify::staticClicked);
}

void Static::onDoubleClick(MouseButton button, Point, Modifiers) {
    if (button == MouseButton::left && hasStyle(style::stat::notify)) notifyParent(notify::staticDoubleClicked);
}

// --- ToolTip -----------------------------------------------------------------------

namespace {
// Live tooltips, for the desktop's mouse hook.
std::vector<WindowHandle>& liveTips() {
    static std::vector<WindowHandle> tips;
    return tips;
}
constexpr int kTipTimer = 1;
}  // namespace

ToolTip::ToolTip() : Window("ToolTip") {}

// Destroyed here while the object is still a ToolTip; from the base destructor, a virtual call
// would no longer reach onDestroy() and the handle would stay in the live list.
ToolTip::~ToolTip() { destroy(); }

void ToolTip::onCreate() {
    // A tip never takes the focus or the mouse, and pops up over its owner.
    modifyStyle(style::visible, style::popup);
    liveTips().push_back(handle());
}

void ToolTip::onDestroy() {
    auto& tips = liveTips();
    tips.erase(std::remove(tips.begin(), tips.end(), handle()), tips.end());
}

// Takes Escape only while a tip is up; otherwise the key goes on to the dialog.
bool ToolTip::popupKey(const Message& m) {
    if (m.code != msg::keyDown || Key(int(m.wParam)) != Key::escape || !shown_.get()) return false;
    hideTip();
    return true;
}

// Clearing shown_ also lets the next mouse move over the same tool start the delay afresh.
void ToolTip::hideTip() {
    shown_ = {};
    if (isLive() && hasStyle(style::visible)) setVisible(false);
}

void ToolTip::onTimer(int timerId) {
    if (timerId != kTipTimer) return;
    // The timer would otherwise repeat; one delay shows one tip.
    killTimer(kTipTimer);
    Window* tool = pending_.get();
    pending_ = {};
    // The tool may have been destroyed or hidden during the delay.
    if (!tool || !tool->isVisible()) return;
    std::string tip = toolText(*tool);
    if (tip.empty()) return;
    Size t = textExtent(font(), tip);
    Size screen = desktop().screenSize();
    Rect r = Rect::fromSize(at_.x, at_.y + 20, t.width + 8, t.height + 4);
    // Kept on the screen.
    if (r.right > screen.width) r = r.offset(screen.width - r.right, 0);
    // Flips the tip above the mouse instead of pushing it up under the pointer. With the mouse at
    // y 590, a tip 20 high and a screen 600 high, the bottom moves from 630 to 586.
    if (r.bottom > screen.height) r = r.offset(0, at_.y - 4 - r.bottom);
    Window::onSetText(tip);
    setRect(r);
    shown_ = tool->handle();
    setVisible(true);
    bringToTop();
}

void ToolTip::mouseAt(Window* window, Point screen, bool pressed) {
    // Works on a copy, so a tip created or destroyed on the way cannot upset the loop.
    std::vector<WindowHandle> tips = liveTips();
    for (WindowHandle h : tips) {
        auto* tip = dynamic_cast<ToolTip*>(h.get());
        if (!tip) continue;
        if (pressed) {
            tip->killTimer(kTipTimer);
            tip->pending_ = {};
            tip->hideTip();
            continue;
        }
        Window* over = nullptr;
        for (const Tool& t : tip->tools_) {
            Window* w = t.window.get();
            // The test covers descendants of a tool too. There is no break, so where tools nest,
            // the one added last wins.
            if (w && window && window->isSelfOrDescendantOf(w)) over = w;
        }
        if (!over) {
            tip->killTimer(kTipTimer);
            tip->pending_ = {};
            tip->hideTip();
            continue;
        }
        // Moving within the same tool neither restarts the delay nor moves the tip: at_ stays
        // where the mouse was when the delay began.
        if (tip->shown_ == over->handle() || tip->pending_ == over->handle()) continue;
        tip->hideTip();
        tip->pending_ = over->handle();
        tip->at_ = screen;
        tip->setTimer(kTipTimer, kDelayMs);
    }
}

// Adding a tool again replaces its text, so each window has at most one entry.
void ToolTip::addTool(Window& tool, std::string_view text) {
    for (Tool& t : tools_) {
        if (t.window == tool.handle()) {
            t.text = std::string(text);
            return;
        }
    }
    tools_.push_back({tool.handle(), std::string(text)});
}

bool ToolTip::removeTool(Window& tool) {
    for (auto it = tools_.begin(); it != tools_.end(); ++it) {
        if (it->window == tool.handle()) {
            tools_.erase(it);
            return true;
        }
    }
    return false;
}

std::string ToolTip::toolText(const Window& tool) const {
    for (const Tool& t : tools_)
        if (t.window == tool.handle() && t.window.isWindow()) return t.text;
    return {};
}

// --- Pop-up menus --------------------------------------------------------------------

void PopupMenu::append(int id, std::string_view text, MenuItemState state) {
    items_.push_back({id, std::string(text), state});
}

// Separators carry id 0, which setState() and find() refuse to match.
void PopupMenu::appendSeparator() { items_.push_back({0, std::string(), MenuItemState::normal}); }

bool PopupMenu::setState(int id, MenuItemState state) {
    for (Item& i : items_) {
        if (i.id == id && id != 0) {
            i.state = state;
            return true;
        }
    }
    return false;
}

// The pointer goes into items_, so appending an item may invalidate it. With duplicate ids the
// first item is found.
const PopupMenu::Item* PopupMenu::find(int id) const {
    for (const Item& i : items_)
        if (i.id == id && id != 0) return &i;
    return nullptr;
}

int PopupMenu::itemHeight(const Font& font) { return textExtent(font, "X").height + 6; }

int PopupMenu::track(Window* owner, Point screen) const {
    CommonDialogHandler* handler = commonDialogHandler();
    int chosen = handler->popupMenu(*this, owner, screen);
    const Item* item = find(chosen);
    // The handler's answer is not taken as it is: an unknown id or a disabled item counts as no
    // choice.
    if (!item || item->state == MenuItemState::disabled) return 0;
    return chosen;
}

}  // namespace ui
