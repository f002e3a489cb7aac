#include <algorithm>
#include <cctype>

#include "text_editing.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

namespace {

int compareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// --- Item list -----------------------------------------------------------------

int ItemControl::addString(std::string_view text) {
    if (!sorted()) return insertString(-1, text);
    int at = 0;
    while (at < count() && compareNoCase(items_[size_t(at)].text, text) <= 0) ++at;
    return insertString(at, text);
}

int ItemControl::insertString(int index, std::string_view text) {
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, ControlItem{std::string(text), 0});
    if (curSel_ >= index) ++curSel_;
    return index;
}

bool ItemControl::deleteString(int index) {
    if (index < 0 || index >= count()) return false;
    items_.erase(items_.begin() + index);
    if (curSel_ == index) curSel_ = -1;
    else if (curSel_ > index) --curSel_;
    return true;
}

void ItemControl::resetContent() {
    items_.clear();
    curSel_ = -1;
}

std::string ItemControl::itemText(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)].text : std::string();
}

bool ItemControl::setItemData(int index, int64_t data) {
    if (index < 0 || index >= count()) return false;
    items_[size_t(index)].data = data;
    return true;
}

int64_t ItemControl::itemData(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)].data : 0;
}

int ItemControl::findStringExact(std::string_view text, int after) const {
    int n = count();
    for (int step = 1; step <= n; ++step) {
        int i = (after + step) % n;
        if (i < 0) i += n;
        if (compareNoCase(items_[size_t(i)].text, text) == 0) return i;
    }
    return -1;
}

// --- Combo box ------------------------------------------------------------------

ComboBox::ComboBox() : ItemControl("ComboBox") {}

void ComboBox::onCreate() {
    // The template gives the height with the list dropped down; the closed
    // control is one line high.
    dropDownHeight_ = rect().height();
    if (kind() != style::combo::simple) {
        int line = textExtent(font(), "X").height + 8;
        Rect r = rect();
        r.bottom = r.top + line;
        setRect(r);
    }
}

bool ComboBox::setCurSel(int index, Notify notify) {
    if (index < -1 || index >= count()) return false;
    selectIndex(index);
    Window::onSetText(index < 0 ? std::string() : itemText(index));
    editStart_ = editAnchor_ = 0;
    editEnd_ = int(text().size());
    if (notify == Notify::yes) notifyParent(notify::comboSelChange);
    return true;
}

int ComboBox::selectString(std::string_view text) {
    // The first item that starts with the text, as the classic control selects.
    for (int i = 0; i < count(); ++i) {
        std::string item = itemText(i);
        if (item.size() >= text.size() && compareNoCase(std::string_view(item).substr(0, text.size()), text) == 0) {
            setCurSel(i);
            return i;
        }
    }
    return -1;
}

void ComboBox::setEditSelection(int start, int end) {
    detail::TextEditing e;
    e.text = text();
    e.setSelection(start, end);
    editStart_ = e.selStart;
    editEnd_ = e.selEnd;
    editAnchor_ = e.anchor;
}

void ComboBox::showDropDown(bool show) {
    if (kind() == style::combo::simple || dropped_ == show) return;
    dropped_ = show;
    notifyParent(show ? notify::comboDropDown : notify::comboCloseUp);
}

bool ComboBox::choose(int index) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow()) return false;
    showDropDown(true);
    if (!self.isWindow()) return false;
    setCurSel(index, Notify::yes);
    if (!self.isWindow()) return false;
    notifyParent(notify::comboSelEndOk);
    if (self.isWindow()) showDropDown(false);
    return true;
}

void ComboBox::onSetText(std::string_view text) {
    if (!hasEditPart()) {
        // A drop-down list can only show one of its items.
        int i = findStringExact(text);
        if (i >= 0) setCurSel(i);
        return;
    }
    Window::onSetText(text.substr(0, std::min(text.size(), detail::kMaxEditBytes)));
    editStart_ = editEnd_ = editAnchor_ = 0;
}

void ComboBox::onSetFocus(Window*) { notifyParent(notify::comboSetFocus); }

void ComboBox::onKillFocus(Window*) {
    WindowHandle self = handle();
    showDropDown(false);
    if (self.isWindow()) notifyParent(notify::comboKillFocus);
}

void ComboBox::editTyped(char32_t ch, Key key, Modifiers m) {
    detail::TextEditing e;
    e.text = text();
    e.selStart = editStart_;
    e.selEnd = editEnd_;
    e.anchor = editAnchor_;
    auto result = ch ? e.typed(ch) : key == Key::del ? e.erase(true) : e.caret(key, m);
    editStart_ = e.selStart;
    editEnd_ = e.selEnd;
    editAnchor_ = e.anchor;
    if (result == detail::TextEditing::Result::changed || result == detail::TextEditing::Result::full) {
        if (e.text == text()) return;
        Window::onSetText(e.text);
        notifyParent(notify::comboEditChange);
    }
}

void ComboBox::onKeyDown(Key key, Modifiers m) {
    if (key == Key::up || key == Key::down) {
        int next = curSel() + (key == Key::down ? 1 : -1);
        if (curSel() < 0) next = 0;
        if (next >= 0 && next < count() && next != curSel()) setCurSel(next, Notify::yes);
        return;
    }
    if (key == Key::f4) {
        showDropDown(!dropped_);
        return;
    }
    if (hasEditPart()) editTyped(0, key, m);
}

void ComboBox::onChar(char32_t ch, Modifiers m) {
    if (m.ctrl) return;
    if (hasEditPart()) {
        editTyped(ch, Key::none, m);
        return;
    }
    // A drop-down list jumps to the next item starting with the letter.
    if (ch < 0x20 || ch > 0x7E || count() == 0) return;
    for (int step = 1; step <= count(); ++step) {
        int i = (curSel() + step) % count();
        std::string t = itemText(i);
        if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(int(ch))) {
            if (i != curSel()) setCurSel(i, Notify::yes);
            return;
        }
    }
}

void ComboBox::onMouseDown(MouseButton button, Point, Modifiers) {
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow() || button != MouseButton::left) return;
    showDropDown(!dropped_);
}

// --- List box -------------------------------------------------------------------

ListBox::ListBox() : ItemControl("ListBox") {}

int ListBox::itemHeight() const { return textExtent(font(), "X").height + 2; }

bool ListBox::setCurSel(int index, Notify notify) {
    if (index < -1 || index >= count()) return false;
    selectIndex(index);
    scrollIntoView();
    // Every list box here tells its parent, as if made with the notify style.
    if (notify == Notify::yes) notifyParent(notify::listSelChange);
    return true;
}

void ListBox::scrollIntoView() {
    if (curSel() < 0) return;
    int visible = std::max(1, clientRect().height() / std::max(1, itemHeight()));
    if (curSel() < top_) top_ = curSel();
    if (curSel() >= top_ + visible) top_ = curSel() - visible + 1;
}

bool ListBox::choose(int index) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow()) return false;
    if (index != curSel()) setCurSel(index, Notify::yes);
    return true;
}

int ListBox::itemAt(Point client) const {
    if (!clientRect().contains(client)) return -1;
    int i = top_ + client.y / std::max(1, itemHeight());
    return i < count() ? i : -1;
}

void ListBox::onSetFocus(Window*) { notifyParent(notify::listSetFocus); }

void ListBox::onKillFocus(Window*) { notifyParent(notify::listKillFocus); }

void ListBox::onKeyDown(Key key, Modifiers) {
    int next = curSel();
    switch (key) {
    case Key::up: next = std::max(0, curSel() - 1); break;
    case Key::down: next = std::min(count() - 1, curSel() + 1); break;
    case Key::home: next = 0; break;
    case Key::end: next = count() - 1; break;
    default: return;
    }
    if (next >= 0 && next != curSel()) setCurSel(next, Notify::yes);
}

void ListBox::onMouseDown(MouseButton button, Point p, Modifiers) {
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow() || button != MouseButton::left) return;
    int i = itemAt(p);
    if (i >= 0 && i != curSel()) setCurSel(i, Notify::yes);
}

void ListBox::onDoubleClick(MouseButton button, Point p, Modifiers m) {
    if (button != MouseButton::left) return;
    if (itemAt(p) != curSel()) onMouseDown(button, p, m);
    if (isLive() && itemAt(p) >= 0) notifyParent(notify::listDoubleClick);
}

// --- Tab control --------------------------------------------------------------------

TabControl::TabControl() : Window("TabControl") {}

int TabControl::insertItem(int index, std::string_view text, int64_t data) {
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, ControlItem{std::string(text), data});
    if (curSel_ < 0) curSel_ = 0;
    else if (curSel_ >= index && count() > 1) ++curSel_;
    return index;
}

bool TabControl::deleteItem(int index) {
    if (index < 0 || index >= count()) return false;
    items_.erase(items_.begin() + index);
    if (curSel_ >= count()) curSel_ = count() - 1;
    return true;
}

void TabControl::deleteAllItems() {
    items_.clear();
    curSel_ = -1;
}

std::string TabControl::itemText(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)].text : std::string();
}

int64_t TabControl::itemData(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)].data : 0;
}

bool TabControl::setCurSel(int index, Notify notify) {
    if (index < 0 || index >= count()) return false;
    curSel_ = index;
    if (notify == Notify::yes) notifyParent(notify::tabSelChange);
    return true;
}

namespace {
int tabRowHeight(const Window& w) { return textExtent(w.font(), "X").height + 8; }
}  // namespace

Rect TabControl::itemRect(int index) const {
    if (index < 0 || index >= count()) return {};
    int x = 2;
    for (int i = 0; i < index; ++i) x += textExtent(font(), items_[size_t(i)].text).width + 12;
    int w = textExtent(font(), items_[size_t(index)].text).width + 12;
    return Rect::fromSize(x, 0, w, tabRowHeight(*this));
}

Rect TabControl::adjustRect(Adjust direction, const Rect& r) const {
    int row = tabRowHeight(*this);
    if (direction == Adjust::toDisplay) return {r.left + 4, r.top + row + 4, r.right - 4, r.bottom - 4};
    return {r.left - 4, r.top - row - 4, r.right + 4, r.bottom + 4};
}

bool TabControl::choose(int index) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    notifyParent(notify::tabSelChanging);
    if (!self.isWindow()) return false;
    curSel_ = index;
    notifyParent(notify::tabSelChange);
    return true;
}

void TabControl::onMouseDown(MouseButton button, Point p, Modifiers) {
    if (button != MouseButton::left) return;
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(p)) {
            if (i != curSel_) choose(i);
            return;
        }
    }
}

void TabControl::onKeyDown(Key key, Modifiers) {
    if (key == Key::left && curSel_ > 0) choose(curSel_ - 1);
    if (key == Key::right && curSel_ + 1 < count()) choose(curSel_ + 1);
}

}  // namespace ui
