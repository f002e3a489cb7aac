#include "ui/dialog.h"

#include <algorithm>
#include <cstdio>

#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

Dialog::Dialog(int templateId) : Window("Dialog"), templateId_(templateId) {}

Dialog::~Dialog() = default;

// --- Creation -----------------------------------------------------------------

bool Dialog::createFromTemplate(const DialogTemplate& t, Window* parent, bool asModal) {
    if (isLive()) return false;
    if (templateId_ == 0) templateId_ = t.id;
    Font font = t.font();
    baseUnits_ = dialogBaseUnits(font);
    uint64_t st = t.style;
    bool child = (st & style::child) != 0;
    if (child) {
        if (!parent || !parent->isLive()) {
            std::fprintf(stderr, "dialog %d: a child dialog needs a parent\n", t.id);
            return false;
        }
        st |= style::controlParent;
    }
    if (asModal) st |= style::visible;
    Rect client = mapDialogRect(t.rect);
    // Compute the frame for the style before the window exists.
    modifyStyle(~uint64_t(0), st);
    Rect in = nonClientInsets();
    Point origin = client.topLeft();
    Size outerSize{client.width() + in.left + in.right, client.height() + in.top + in.bottom};
    // A top-level dialog opens in the middle of its owner (or of the
    // screen); one that places itself while it initialises stays there.
    if (!child) origin = desktop().centredPosition(outerSize, parent);
    Rect outer = Rect::fromSize(origin.x, origin.y, outerSize.width, outerSize.height);
    if (!create(parent, t.id, t.caption, outer, st)) return false;
    setFont(font);
    WindowHandle self = handle();
    for (const ControlTemplate& c : t.controls) {
        std::unique_ptr<Window> control = createWindowOfClass(c.className);
        if (!control) {
            std::fprintf(stderr, "dialog %d, line %d: no window class \"%s\"\n", t.id, c.line, c.className.c_str());
            destroy();
            return false;
        }
        Window* made = addChild(std::move(control), c.id, c.text, mapDialogRect(c.rect), c.style | style::child);
        if (!self.isWindow()) return false;
        if (auto* b = dynamic_cast<Button*>(made)) {
            // Picture buttons name their icon or bitmap resource in the caption.
            int number = std::atoi(c.text.c_str() + (c.text.starts_with("#") ? 1 : 0));
            if (number > 0 && b->hasStyle(style::button::icon)) {
                Icon icon;
                if (loadIconResource(number, icon)) b->setIcon(icon);
            } else if (number > 0 && b->hasStyle(style::button::bitmap)) {
                Bitmap bmp;
                if (loadBitmapResource(number, bmp)) b->setBitmap(bmp, bmp.pixel(0, bmp.height() - 1));
            }
        }
    }
    bool setDefaultFocus = send(msg::initDialog) != 0;
    if (!self.isWindow()) return false;
    if (!child) {
        // Sized but not moved while initialising (a stored size): centred
        // again at the size it has now. Placed anywhere: kept on the screen.
        Rect now = rect();
        Point at = now.topLeft() == origin ? desktop().centredPosition(now.size(), parent) : now.topLeft();
        Size screen = desktop().screenSize();
        at.x = std::clamp(at.x, 0, std::max(0, screen.width - now.width()));
        at.y = std::clamp(at.y, 0, std::max(0, screen.height - now.height()));
        if (at != now.topLeft()) moveTo(at);
    }
    if (setDefaultFocus && !child && isVisible()) {
        if (Window* first = nextTabItem(nullptr, Direction::forward)) gotoItem(first);
    }
    return self.isWindow();
}

int64_t Dialog::handleMessage(const Message& m) {
    if (m.code == msg::initDialog) return onInitDialog() ? 1 : 0;
    int64_t result = Window::handleMessage(m);
    if (m.code == msg::show && m.wParam != 0) onShownModeless();
    return result;
}

void Dialog::onShownModeless() {
    // A top-level dialog made visible after it was created (a modeless one
    // that a command opens and shows) becomes the active window with the
    // focus on its first tab stop, as showing a window does on the desktop.
    if (modal_ || !isLive() || hasStyle(style::child) || hasStyle(style::popup) || !isVisible() || !isEnabled())
        return;
    // Not while its owner waits for a modal run: that window keeps the keyboard.
    if (owner() && !owner()->isEnabled()) return;
    WindowHandle self = handle();
    setForeground();
    Window* f = desktop().focus();
    if (!self.isWindow() || (f && f->isSelfOrDescendantOf(this))) return;
    if (Window* first = nextTabItem(nullptr, Direction::forward)) gotoItem(first);
}

// --- Runs -------------------------------------------------------------------------

int Dialog::doModal(Window* owner) {
    const DialogTemplate* t = findDialogTemplate(templateId_);
    if (!t) {
        std::fprintf(stderr, "dialog template %d not found\n", templateId_);
        return -1;
    }
    return doModal(*t, owner);
}

int Dialog::doModal(const DialogTemplate& t, Window* owner) {
    if (isLive()) return -1;
    Desktop& d = desktop();
    Window* ownerTop = owner && owner->isLive() ? owner->topLevel() : nullptr;
    WindowHandle ownerHandle = ownerTop ? ownerTop->handle() : WindowHandle{};
    WindowHandle previousFocus = d.focus() ? d.focus()->handle() : WindowHandle{};
    // The owner is disabled before the dialog exists, so its focused
    // control loses the focus (and says so) first.
    bool reenable = ownerTop && ownerTop->isEnabled();
    if (reenable) ownerTop->setEnabled(false);
    modal_ = true;
    ended_ = false;
    result_ = -1;
    bool made = createFromTemplate(t, ownerTop, true);
    if (made && !ended_) {
        setForeground();
        if (!ended_) d.runModalLoop(*this, [this] { return ended_; }, [this] { endDialog(id::cancel); });
    }
    if (isLive()) setVisible(false);
    if (reenable && ownerHandle.isWindow()) {
        ownerTop->setEnabled(true);
        d.setForeground(ownerTop);
    }
    if (Window* f = previousFocus.get(); f && f != this && !f->isSelfOrDescendantOf(this)) d.setFocus(f);
    destroy();
    modal_ = false;
    return made ? result_ : -1;
}

bool Dialog::createModeless(Window* parent) {
    const DialogTemplate* t = findDialogTemplate(templateId_);
    if (!t) {
        std::fprintf(stderr, "dialog template %d not found\n", templateId_);
        return false;
    }
    return createModeless(*t, parent);
}

bool Dialog::createModeless(const DialogTemplate& t, Window* parent) {
    modal_ = false;
    ended_ = false;
    result_ = 0;
    if (!createFromTemplate(t, parent, false)) return false;
    if (!hasStyle(style::child) && isVisible()) setForeground();
    return true;
}

void Dialog::endDialog(int result) {
    result_ = result;
    ended_ = true;
    // A modeless dialog only hides; whoever made it destroys it.
    if (!modal_ && isLive()) setVisible(false);
}

// --- Controls -------------------------------------------------------------------------

bool Dialog::setItemText(int id, std::string_view text) {
    Window* w = item(id);
    if (!w) return false;
    w->setText(text);
    return true;
}

std::string Dialog::itemText(int id) const {
    Window* w = item(id);
    return w ? w->text() : std::string();
}

int64_t Dialog::sendItemMessage(int id, uint32_t code, uint64_t wParam, int64_t lParam) {
    Window* w = item(id);
    return w ? w->send(code, wParam, lParam) : 0;
}

void Dialog::gotoItem(Window* control) {
    if (!control) return;
    // The text is selected before the focus arrives, as the dialog manager does.
    if (auto* e = dynamic_cast<Edit*>(control)) e->setSelection(0, -1);
    if (auto* c = dynamic_cast<ComboBox*>(control); c && c->hasEditPart()) c->setEditSelection(0, -1);
    control->setFocus();
}

namespace {

bool canTakeFocus(const Window* w) { return w->isVisible() && w->isEnabled() && w->acceptsFocus(); }

// Every control below `root` in tab order, descending into control parents
// (child pages) that are visible and enabled.
void flatten(const Window* root, std::vector<Window*>& out) {
    for (Window* c : root->children()) {
        if (c->hasStyle(style::controlParent)) {
            if (c->isVisible() && c->isEnabled()) flatten(c, out);
            continue;
        }
        out.push_back(c);
        // Pages held by a control (a tab control's child dialogs) follow it.
        for (Window* page : c->children())
            if (page->hasStyle(style::controlParent) && page->isVisible() && page->isEnabled()) flatten(page, out);
    }
}

// The checked radio button of the group that starts at `w`, or `w`.
Window* checkedInGroup(Window* w) {
    auto* b = dynamic_cast<Button*>(w);
    if (!b || !b->isRadio() || !w->parent()) return w;
    const auto& kids = w->parent()->children();
    size_t at = 0;
    while (at < kids.size() && kids[at] != w) ++at;
    for (size_t i = at; i < kids.size(); ++i) {
        if (i > at && kids[i]->hasStyle(style::group)) break;
        auto* r = dynamic_cast<Button*>(kids[i]);
        if (r && r->isRadio() && r->check() == CheckState::checked && canTakeFocus(r)) return r;
    }
    return w;
}

}  // namespace

Window* Dialog::nextTabItem(Window* from, Direction direction) const {
    std::vector<Window*> order;
    flatten(this, order);
    if (order.empty()) return nullptr;
    int n = int(order.size());
    int at = -1;
    for (int i = 0; i < n && from; ++i)
        if (from->isSelfOrDescendantOf(order[size_t(i)])) at = i;
    // Within a radio group only the group's own tab stop counts.
    for (int step = 1; step <= n; ++step) {
        int i = direction == Direction::forward ? at + step : (at < 0 ? n : at) - step;
        i = ((i % n) + n) % n;
        Window* w = order[size_t(i)];
        if (w->hasStyle(style::tabStop) && canTakeFocus(w)) {
            Window* target = checkedInGroup(w);
            if (target == from && step < n) continue;
            return target;
        }
    }
    return nullptr;
}

Window* Dialog::nextGroupItem(Window* from, Direction direction) const {
    if (!from || !from->parent()) return nullptr;
    const auto& kids = from->parent()->children();
    int n = int(kids.size());
    int at = 0;
    while (at < n && kids[size_t(at)] != from) ++at;
    if (at == n) return nullptr;
    int start = at;
    while (start > 0 && !kids[size_t(start)]->hasStyle(style::group)) --start;
    int end = at + 1;
    while (end < n && !kids[size_t(end)]->hasStyle(style::group)) ++end;
    int size = end - start;
    for (int step = 1; step < size; ++step) {
        int offset = direction == Direction::forward ? step : -step;
        int i = start + (((at - start + offset) % size) + size) % size;
        if (canTakeFocus(kids[size_t(i)])) return kids[size_t(i)];
    }
    return nullptr;
}

int Dialog::defaultId() const {
    if (defaultId_ != id::ok) return defaultId_;
    std::vector<Window*> order;
    flatten(this, order);
    for (Window* w : order) {
        auto* b = dynamic_cast<Button*>(w);
        if (b && b->isDefault()) return b->id();
    }
    return id::ok;
}

void Dialog::setDefaultId(int id) {
    defaultId_ = id;
    std::vector<Window*> order;
    flatten(this, order);
    for (Window* w : order)
        if (auto* b = dynamic_cast<Button*>(w)) b->setDefault(b->id() == id);
}

void Dialog::bringToFront() { bringToTop(); }

void Dialog::setForeground() { desktop().setForeground(this); }

// --- The dialog manager -----------------------------------------------------------------

bool Dialog::preTranslateMessage(const Message& message) {
    // Child pages leave keys to the dialog that holds them, so that the
    // whole window has one tab order and one default button.
    if (hasStyle(style::child)) return false;
    return isDialogMessage(message);
}

bool Dialog::isDialogMessage(const Message& m) {
    Window* f = desktop().focus();
    if (f && !f->isSelfOrDescendantOf(this)) f = nullptr;
    unsigned wants = f ? f->dialogKeys() : 0;
    if (m.code == msg::character) {
        // The characters of the keys the dialog manager took go nowhere.
        char32_t ch = char32_t(m.wParam);
        if (ch == '\t') return !(wants & wantTab);
        if (ch == '\r') return !(wants & wantEnter);
        if (ch == 0x1B) return !(wants & wantEscape);
        return false;
    }
    if (m.code != msg::keyDown) return false;
    Key key = Key(int(m.wParam));
    if (m.modifiers.ctrl && !m.modifiers.alt &&
        (key == Key::tab || ((key == Key::pageDown || key == Key::pageUp) && !m.modifiers.shift))) {
        bool back = key == Key::pageUp || (key == Key::tab && m.modifiers.shift);
        return switchTabPage(f, back ? Direction::backward : Direction::forward);
    }
    if (m.modifiers.alt || !(wants & wantChars)) {
        int k = int(key);
        bool access = (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9');
        if (access && !m.modifiers.ctrl && pressMnemonic(char(k), f)) return true;
    }
    switch (key) {
    case Key::tab: {
        if (m.modifiers.ctrl || (wants & wantTab)) return false;
        Window* next = nextTabItem(f, m.modifiers.shift ? Direction::backward : Direction::forward);
        if (next) gotoItem(next);
        return true;
    }
    case Key::left:
    case Key::up:
    case Key::right:
    case Key::down: {
        if (!f || (wants & wantArrows)) return false;
        bool back = key == Key::left || key == Key::up;
        Window* next = nextGroupItem(f, back ? Direction::backward : Direction::forward);
        if (!next) return true;
        WindowHandle h = next->handle();
        gotoItem(next);
        auto* b = dynamic_cast<Button*>(h.get());
        if (b && b->kind() == style::button::autoRadioButton) b->click();
        return true;
    }
    case Key::enter: {
        if (wants & wantEnter) return false;
        if (auto* b = dynamic_cast<Button*>(f); b && b->isPushButton()) {
            b->click();
            return true;
        }
        int def = defaultId();
        Window* button = item(def);
        if (button && !button->isEnabled()) return true;
        Message c;
        c.code = msg::command;
        c.wParam = commandParam(def, notify::buttonClicked);
        c.source = button;
        send(c);
        return true;
    }
    case Key::escape: {
        if (wants & wantEscape) return false;
        Message c;
        c.code = msg::command;
        c.wParam = commandParam(id::cancel, notify::buttonClicked);
        c.source = item(id::cancel);
        send(c);
        return true;
    }
    default: return false;
    }
}

// --- Page switching and mnemonics ----------------------------------------------------------

bool Dialog::switchTabPage(Window* focus, Direction direction) {
    std::vector<Window*> order;
    flatten(this, order);
    // The tab control that holds the focus on one of its pages, else the
    // dialog's first one.
    TabControl* tabs = nullptr;
    for (Window* w : order) {
        auto* t = dynamic_cast<TabControl*>(w);
        if (!t || !t->isVisible() || !t->isEnabled() || t->count() < 2) continue;
        if (!tabs) tabs = t;
        if (focus && (focus == t || t->windowRect().contains(focus->windowRect().center()))) {
            tabs = t;
            break;
        }
    }
    if (!tabs) return false;
    int n = tabs->count();
    int next = ((tabs->curSel() + (direction == Direction::forward ? 1 : -1)) % n + n) % n;
    WindowHandle h = tabs->handle();
    tabs->choose(next);
    // A focused control on the page that went out of sight gives the focus
    // to the tab control, as a click on the tab would.
    Window* now = desktop().focus();
    if (h.isWindow() && (!now || !now->isVisible())) tabs->setFocus();
    return true;
}

bool Dialog::pressMnemonic(char key, Window* focus) {
    std::vector<Window*> order;
    flatten(this, order);
    std::vector<Window*> owners;
    for (Window* w : order) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        auto* b = dynamic_cast<Button*>(w);
        auto* st = dynamic_cast<Static*>(w);
        bool label = st && (st->kind() == style::stat::left || st->kind() == style::stat::center ||
                            st->kind() == style::stat::right);
        if ((b || label) && mnemonicOf(w->text()) == key) owners.push_back(w);
    }
    if (owners.empty()) return false;
    // A label or group box hands the focus on to the control after it.
    auto targetOf = [this](Window* w) -> Window* {
        auto* b = dynamic_cast<Button*>(w);
        if (b && b->kind() != style::button::groupBox) return w;
        return nextTabItem(w, Direction::forward);
    };
    if (owners.size() > 1) {
        // Several controls share the letter: each press moves to the next.
        size_t at = 0;
        for (size_t i = 0; i < owners.size(); ++i)
            if (focus && targetOf(owners[i]) == focus) at = i + 1;
        for (size_t step = 0; step < owners.size(); ++step) {
            Window* target = targetOf(owners[(at + step) % owners.size()]);
            if (target && target != focus) {
                gotoItem(target);
                return true;
            }
        }
        return true;
    }
    Window* target = targetOf(owners.front());
    if (!target) return true;
    auto* button = dynamic_cast<Button*>(target);
    if (button && button->isPushButton()) {
        button->click();
        return true;
    }
    WindowHandle h = target->handle();
    gotoItem(target);
    // A check box toggles and a radio button checks, as a click does.
    if (button && h.isWindow()) button->click();
    return true;
}

void Dialog::onCommand(int id, int code, Window*) {
    if (code != notify::buttonClicked) return;
    if (id == id::ok) onOK();
    else if (id == id::cancel) onCancel();
}

}  // namespace ui
