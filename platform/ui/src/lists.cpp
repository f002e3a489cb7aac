/*
 * Holds the behaviour of the item controls: the shared item list, the combo box with its pop-up
 * list window, the list box and the tab control. Mouse and key handlers turn input into an index,
 * which then goes through choose, setCurSel or extendTo; these change the selection and report to
 * the parent through notifyParent. An open combo list is a separate window that captures the mouse
 * and reaches its combo through a handle, so either side can find the other gone. Parent code runs
 * inside notifications and may destroy the control, which is why several methods keep a
 * WindowHandle and test it before touching members again. Scroll positions are entry indexes,
 * mostly clamped against the count of entries that fit.
 */
#include <algorithm>
#include <cctype>

#include "text_editing.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

namespace {

// Compares byte by byte after lower-casing, and when one text is a prefix of the other the shorter
// sorts first: "Tab" comes before "Table". The cast to unsigned char is needed because tolower has
// undefined behaviour for negative values other than EOF.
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
    // An index of -1 makes insertString append, so an unsorted control keeps the order in which
    // entries were added.
    if (!sorted()) return insertString(-1, text);
    // The search steps past equal texts too, so a new entry lands after its equals. Adding "B" to
    // "a", "b", "c" gives index 2. The loop relies on the items already being in order.
    int at = 0;
    while (at < count() && compareNoCase(items_[size_t(at)].text, text) <= 0) ++at;
    return insertString(at, text);
}

// An index outside 0..count() means append, and the index really used is returned. The text goes
// exactly where it is asked for, even in a sorted control; only addString looks for the sorted
// place.
int ItemControl::insertString(int index, std::string_view text) {
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, ControlItem{std::string(text), 0});
    // The selection follows its entry: with entry 2 selected, an insert at 2 or before moves it to
    // 3. No selection is -1, which is below any index here and stays as it is.
    if (curSel_ >= index) ++curSel_;
    return index;
}

bool ItemControl::deleteString(int index) {
    if (index < 0 || index >= count()) return false;
    items_.erase(items_.begin() + index);
    // Deleting the selected entry leaves nothing selected instead of moving on to a neighbour; an
    // entry further down keeps its selection under its new index.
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

// Searches circularly from the entry behind `after` and looks at `after` itself last. With 4
// entries and after = 2 the order is 3, 0, 1, 2; with after = -1 it starts at 0. An empty list
// never enters the loop, so there is no division by zero.
int ItemControl::findStringExact(std::string_view text, int after) const {
    int n = count();
    for (int step = 1; step <= n; ++step) {
        // In C++ the remainder takes the sign of the dividend, so an `after` below -1 can give a
        // negative index that has to be lifted back into range.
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

// Index -1 clears the selection and the text. The text is stored through Window::onSetText because
// the combo's own onSetText calls setCurSel for a drop-down list, and would come back here.
bool ComboBox::setCurSel(int index, Notify notify) {
    if (index < -1 || index >= count()) return false;
    selectIndex(index);
    Window::onSetText(index < 0 ? std::string() : itemText(index));
    // The whole new text becomes selected, so in a combo with an edit part the next typed
    // character replaces it.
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

// TextEditing is used as a short-lived calculator: it gets the text, adjusts the requested range
// by its own rules, and the three resulting positions are copied back. editTyped works in the same
// way.
void ComboBox::setEditSelection(int start, int end) {
    detail::TextEditing e;
    e.text = text();
    e.setSelection(start, end);
    editStart_ = e.selStart;
    editEnd_ = e.selEnd;
    editAnchor_ = e.anchor;
}

int ComboBox::listItemHeight() const { return textExtent(font(), "X").height + 2; }

Rect ComboBox::dropDownRect() const {
    Rect r = windowRect();
    // At least one row is shown even for an empty combo, and at most 30.
    int items = std::max(1, std::min(count(), 30));
    int line = listItemHeight();
    // The template height includes the closed control, so that part is taken off. With 122 from
    // the template, 22 closed, rows of 15 and 4 entries: wanted is 100, the rows need 60, and the
    // list becomes 62 high with its border.
    int wanted = std::max(dropDownHeight_ - r.height(), line);
    int height = std::min(wanted, items * line) + 2;
    Rect list{r.left, r.bottom, r.right, r.bottom + height};
    // Opens upwards when the screen ends below.
    if (list.bottom > desktop().screenSize().height && r.top - height >= 0) list = {r.left, r.top - height, r.right, r.top};
    return list;
}

void ComboBox::showDropDown(bool show) {
    // Asking for the state the list is already in does nothing, so the parent hears of each
    // opening or closing once. The flag is set before any window call, which makes a nested call
    // with the same request return here.
    if (kind() == style::combo::simple || dropped_ == show || !isLive()) return;
    dropped_ = show;
    WindowHandle self = handle();
    if (show) {
        // The list window is created on the first opening and afterwards only hidden, so it is
        // made again only when it has been destroyed in the meantime.
        if (!list_ || !list_->isLive()) {
            list_ = std::make_unique<ComboListWindow>(*this);
            if (!list_->create(this, 0, "", dropDownRect(), style::popup | style::border)) list_.reset();
        }
        if (list_) {
            // The rectangle is worked out for every opening, since the combo may have moved or its
            // entries changed. It must be set before syncToSelection, which derives the number of
            // visible rows from the window's size.
            list_->setRect(dropDownRect());
            static_cast<ComboListWindow*>(list_.get())->syncToSelection();
            list_->setVisible(true);
            list_->bringToTop();
            // With the capture the list also gets presses outside its own area, and that is how
            // ComboListWindow::onMouseDown knows when to close.
            desktop().setCapture(list_.get());
        }
    } else if (list_ && list_->isLive()) {
        // The capture is released only while the list still holds it; another window may have
        // taken it since.
        if (desktop().capture() == list_.get()) desktop().releaseCapture();
        list_->setVisible(false);
    }
    if (self.isWindow()) notifyParent(show ? notify::comboDropDown : notify::comboCloseUp);
}

void ComboBox::onDestroy() {
    // The list is destroyed directly and not through showDropDown, so no close-up notification
    // goes out from a combo that is being destroyed.
    if (list_ && list_->isLive()) list_->destroy();
    dropped_ = false;
}

// --- The open list of a combo ----------------------------------------------------

ComboListWindow::ComboListWindow(ComboBox& combo) : Window("ComboLBox"), combo_(combo.handle()) {}

// Gives null when the handle no longer leads to a combo, so callers test the result, and test
// again after anything that can run parent code.
ComboBox* ComboListWindow::combo() const { return dynamic_cast<ComboBox*>(combo_.get()); }

int ComboListWindow::itemHeight() const {
    ComboBox* c = combo();
    return c ? std::max(1, c->listItemHeight()) : textExtent(font(), "X").height + 2;
}

// Counts whole rows only and reports at least one, so paging and clamping never work with zero.
int ComboListWindow::visibleCount() const { return std::max(1, clientRect().height() / std::max(1, itemHeight())); }

bool ComboListWindow::hasScrollBar() const {
    ComboBox* c = combo();
    return c && c->count() > visibleCount();
}

// Takes a point in client coordinates and gives -1 over the scroll bar, outside the list or below
// the last entry. With top_ = 4, rows of 15 and p.y = 35 the result is 4 + 2 = 6.
int ComboListWindow::itemAt(Point p) const {
    ComboBox* c = combo();
    Rect items = clientRect();
    if (hasScrollBar()) items.right -= ListBox::kScrollBarWidth;
    if (!c || !items.contains(p)) return -1;
    int i = top_ + p.y / std::max(1, itemHeight());
    return i < c->count() ? i : -1;
}

void ComboListWindow::syncToSelection() {
    ComboBox* c = combo();
    if (!c) return;
    hot_ = c->curSel();
    int visible = visibleCount();
    // Scrolls just far enough to show the selected entry. With 5 rows visible, top_ = 0 and entry
    // 7 selected, top_ becomes 3 and the entry is the last row. The final clamp also repairs a
    // top_ left over from a longer list.
    if (hot_ >= 0 && hot_ < top_) top_ = hot_;
    if (hot_ >= top_ + visible) top_ = hot_ - visible + 1;
    top_ = std::clamp(top_, 0, std::max(0, c->count() - visible));
}

void ComboListWindow::onMouseMove(Point p, Modifiers) {
    int i = itemAt(p);
    // Leaving the rows keeps the last highlighted entry, so Enter in popupKey still has one to
    // choose.
    if (i >= 0) hot_ = i;
}

void ComboListWindow::onMouseDown(MouseButton, Point p, Modifiers) {
    ComboBox* c = combo();
    if (!c) return;
    if (!clientRect().contains(p)) {
        // A press anywhere else closes the list; one on the combo itself
        // must not open it again at once.
        c->showDropDown(false);
        return;
    }
    Rect bar = clientRect();
    bar.left = bar.right - ListBox::kScrollBarWidth;
    if (hasScrollBar() && bar.contains(p)) {
        // The bar has no draggable thumb here: a press in its upper half goes back a page and one
        // in the lower half goes forward. A page is one row less than what is visible, so one
        // entry stays in view for orientation.
        int step = p.y < bar.height() / 2 ? -1 : 1;
        top_ = std::clamp(top_ + step * std::max(1, visibleCount() - 1), 0, std::max(0, c->count() - visibleCount()));
        return;
    }
    // Remembers that the press began on the list. onMouseUp needs this to tell a click in the list
    // from a drag that started on the combo.
    pressedInside_ = true;
    hot_ = itemAt(p);
}

void ComboListWindow::onMouseUp(MouseButton button, Point p, Modifiers) {
    ComboBox* c = combo();
    bool wasInside = pressedInside_;
    pressedInside_ = false;
    if (!c || button != MouseButton::left) return;
    int i = itemAt(p);
    // A click inside the list that the combo takes (a check box flipped)
    // leaves the list open.
    if (i >= 0 && wasInside) {
        // The point is made relative to the clicked row, so the combo can tell which part of the
        // entry was hit without knowing the scroll position.
        Point inRow{p.x, p.y - (i - top_) * itemHeight()};
        WindowHandle self = handle();
        if (c->onListItemClick(i, inRow)) {
            if (self.isWindow()) hot_ = i;
            return;
        }
        // onListItemClick may have destroyed the list or the combo; `c` can be used below only
        // after both are found again.
        if (!self.isWindow() || !combo()) return;
    }
    // Releasing over an entry chooses it, whether the press began on the
    // combo (drag into the list) or in the list.
    if (i >= 0) {
        c->choose(i);
        return;
    }
    // A press that began in the list and ends on no entry closes it without changing the
    // selection. A release after merely opening the combo does not get here with wasInside set, so
    // the list stays open.
    if (wasInside) c->showDropDown(false);
}

// Returning true means the key is used up. Only Enter and Escape without Alt are taken.
bool ComboListWindow::popupKey(const Message& m) {
    if (m.code != msg::keyDown || m.modifiers.alt) return false;
    Key key = Key(int(m.wParam));
    if (key != Key::escape && key != Key::enter) return false;
    // The combo closes its list (telling its parent) as it does for these
    // keys itself; the dialog manager never sees them.
    ComboBox* c = combo();
    if (!c || !c->isDroppedDown()) return true;
    // The entry under the mouse is the one shown as chosen.
    if (key == Key::enter && hot_ >= 0 && hot_ != c->curSel()) c->choose(hot_);
    else c->send(m);
    return true;
}

int64_t ComboListWindow::onMessage(const Message& m) {
    ComboBox* c = combo();
    if (m.code == msg::mouseWheel && c) {
        // The wheel value counts notches, positive towards the start, and each notch moves three
        // entries; the clamp stops at the first and last full page.
        top_ = std::clamp(top_ - int(m.lParam) * 3, 0, std::max(0, c->count() - visibleCount()));
        return 1;
    }
    return 0;
}

// Goes through what a user's choice does: focus, open list, new selection, end of selection,
// closed list. Each step can run parent code, so the handle is tested before the next one.
bool ComboBox::choose(int index) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow()) return false;
    // Does nothing when the list is already open. When it is closed, opening it first makes the
    // parent see the full sequence from drop-down to close-up.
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
    // Calls the base class so that the text is stored without touching the list selection; the
    // length limit is the one the editing code declares.
    Window::onSetText(text.substr(0, std::min(text.size(), detail::kMaxEditBytes)));
    editStart_ = editEnd_ = editAnchor_ = 0;
}

void ComboBox::onSetFocus(Window*) { notifyParent(notify::comboSetFocus); }

void ComboBox::onKillFocus(Window*) {
    WindowHandle self = handle();
    // The list closes first, so the parent receives the close-up before the loss of focus.
    showDropDown(false);
    if (self.isWindow()) notifyParent(notify::comboKillFocus);
}

void ComboBox::editTyped(char32_t ch, Key key, Modifiers m) {
    detail::TextEditing e;
    e.text = text();
    e.selStart = editStart_;
    e.selEnd = editEnd_;
    e.anchor = editAnchor_;
    // A non-zero character is typed, Delete erases forwards, and any other key is passed on as a
    // caret movement. The positions are stored back even when the text stays the same.
    auto result = ch ? e.typed(ch) : key == Key::del ? e.erase(true) : e.caret(key, m);
    editStart_ = e.selStart;
    editEnd_ = e.selEnd;
    editAnchor_ = e.anchor;
    if (result == detail::TextEditing::Result::changed || result == detail::TextEditing::Result::full) {
        // A result other than plain movement does not prove that the text differs, so the parent
        // is told only after a real comparison.
        if (e.text == text()) return;
        Window::onSetText(e.text);
        notifyParent(notify::comboEditChange);
    }
}

void ComboBox::onKeyDown(Key key, Modifiers m) {
    if (dropped_ && (key == Key::enter || key == Key::escape)) {
        WindowHandle self = handle();
        if (key == Key::enter) notifyParent(notify::comboSelEndOk);
        if (self.isWindow()) showDropDown(false);
        return;
    }
    if (key == Key::up || key == Key::down) {
        // With nothing selected either arrow goes to entry 0. At the ends `next` falls outside the
        // range and the key has no effect, so the selection does not wrap round.
        int next = curSel() + (key == Key::down ? 1 : -1);
        if (curSel() < 0) next = 0;
        if (next >= 0 && next < count() && next != curSel()) setCurSel(next, Notify::yes);
        // setCurSel does not touch the open list, so its highlight and scroll position are brought
        // up to date here.
        if (dropped_ && list_) static_cast<ComboListWindow*>(list_.get())->syncToSelection();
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
    // The search starts behind the selected entry and comes back to it last, so pressing a letter
    // repeatedly walks through all entries that begin with it. If the selected entry is the only
    // match, nothing changes and nothing is reported.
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
    // Taking the focus can run parent code that destroys the combo, hence the test before the list
    // is toggled.
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow() || button != MouseButton::left) return;
    showDropDown(!dropped_);
}

// --- List box -------------------------------------------------------------------

ListBox::ListBox() : ItemControl("ListBox") {}

int ListBox::itemHeight() const { return textExtent(font(), "X").height + 2; }

namespace {
// The entries sit inside the control's sunken two-pixel edge.
constexpr int kListInset = 2;
}  // namespace

// Which bars show: the vertical one with style::vscroll or more entries than
// fit, the horizontal one (style::hscroll only) when the widest entry is
// wider than the entries' area. Each bar takes room from the other's test.
ListBox::Layout ListBox::layout() const {
    Layout l;
    Rect inner = clientRect().inflate(-kListInset, -kListInset);
    int h = std::max(1, itemHeight());
    if (hasStyle(style::hscroll)) l.extent = widestEntry();
    // At least one row always counts as fitting, so later divisions into pages and the scroll
    // limits hold even in a tiny control.
    auto fits = [&](int height) { return std::max(1, height / h); };
    l.horizontal = l.extent > inner.width();
    l.vertical = hasStyle(style::vscroll) || count() > fits(inner.height() - (l.horizontal ? kScrollBarWidth : 0));
    // The vertical bar narrows the rows and may itself make the horizontal bar necessary. With 100
    // pixels of width, a widest entry of 90 and a bar of 16, only 84 remain and both bars show.
    // The vertical test is then repeated with the smaller height.
    if (!l.horizontal && l.vertical && l.extent > inner.width() - kScrollBarWidth) {
        l.horizontal = true;
        l.vertical = hasStyle(style::vscroll) || count() > fits(inner.height() - kScrollBarWidth);
    }
    l.items = inner;
    if (l.vertical) l.items.right -= kScrollBarWidth;
    if (l.horizontal) l.items.bottom -= kScrollBarWidth;
    l.visible = fits(l.items.height());
    return l;
}

// Measured once for a set of entries: the layout is asked for on every
// paint and mouse event. Entries come and go only by inserts and deletes,
// so their number and total length tell a changed set.
int ListBox::widestEntry() const {
    size_t bytes = 0;
    for (const ControlItem& i : items()) bytes += i.text.size();
    if (count() != extentCount_ || bytes != extentBytes_ || !(font() == extentFont_)) {
        extent_ = 0;
        // The four extra pixels match the two on each side that paintItems leaves around the text.
        for (const ControlItem& i : items()) extent_ = std::max(extent_, textExtent(font(), i.text).width + 4);
        extentCount_ = count();
        extentBytes_ = bytes;
        extentFont_ = font();
    }
    return extent_;
}

Rect ListBox::itemArea() const { return layout().items; }

int ListBox::visibleCount() const { return layout().visible; }

bool ListBox::hasScrollBar() const { return layout().vertical; }

bool ListBox::hasHorizontalScrollBar() const { return layout().horizontal; }

// Brings both bar objects into line with the current layout and scroll position. An empty
// rectangle stands for a bar that is not shown. Code that reads the bars calls this first, since
// nothing updates them when entries change.
void ListBox::syncBars() const {
    Layout l = layout();
    vbar_.setRect(l.vertical ? Rect{l.items.right, l.items.top, l.items.right + kScrollBarWidth, l.items.bottom} : Rect{});
    vbar_.setRange(count(), std::min(count(), l.visible), top_);
    hbar_.setRect(l.horizontal ? Rect{l.items.left, l.items.bottom, l.items.right, l.items.bottom + kScrollBarWidth} : Rect{});
    hbar_.setRange(l.extent, l.items.width(), scrollX_);
}

const ScrollBar& ListBox::verticalBar() const {
    syncBars();
    return vbar_;
}

const ScrollBar& ListBox::horizontalBar() const {
    syncBars();
    return hbar_;
}

bool ListBox::setTopIndex(int index) {
    // An empty list accepts any non-negative index and ends at 0; otherwise the index must exist.
    // The limit keeps the last page full: 10 entries with 4 visible give a top_ of 6 at most.
    if (index < 0 || (index >= count() && count() > 0)) return false;
    top_ = std::min(index, std::max(0, count() - visibleCount()));
    return true;
}

void ListBox::setScrollX(int x) {
    Layout l = layout();
    // Without a horizontal bar the offset always returns to 0, so rows cannot stay shifted out of
    // sight.
    scrollX_ = l.horizontal ? std::clamp(x, 0, std::max(0, l.extent - l.items.width())) : 0;
}

bool ListBox::setCurSel(int index, Notify notify) {
    if (index < -1 || index >= count()) return false;
    // In a multiple-selection list this moves only the caret; the entries' own selected flags are
    // left alone.
    selectIndex(index);
    scrollIntoView();
    // Every list box here tells its parent, as if made with the notify style.
    if (notify == Notify::yes) notifyParent(notify::listSelChange);
    return true;
}

void ListBox::scrollIntoView() {
    if (curSel() < 0) return;
    int visible = visibleCount();
    if (curSel() < top_) top_ = curSel();
    if (curSel() >= top_ + visible) top_ = curSel() - visible + 1;
}

bool ListBox::isSelected(int index) const {
    if (index < 0 || index >= count()) return false;
    return isMultiSelect() ? items()[size_t(index)].selected : index == curSel();
}

bool ListBox::setSel(int index, bool selected, Notify notify) {
    if (index < -1 || index >= count()) return false;
    if (!isMultiSelect()) {
        if (index < 0) return false;
        return setCurSel(selected ? index : -1, notify);
    }
    // With multiple selection, index -1 addresses every entry at once.
    if (index < 0) {
        for (ControlItem& i : items()) i.selected = selected;
    } else {
        items()[size_t(index)].selected = selected;
    }
    if (notify == Notify::yes) notifyParent(notify::listSelChange);
    return true;
}

int ListBox::selCount() const {
    if (!isMultiSelect()) return curSel() >= 0 ? 1 : 0;
    return int(std::count_if(items().begin(), items().end(), [](const ControlItem& i) { return i.selected; }));
}

std::vector<int> ListBox::selItems() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (isSelected(i)) out.push_back(i);
    return out;
}

bool ListBox::setAnchorIndex(int index) {
    if (index < -1 || index >= count()) return false;
    anchor_ = index;
    return true;
}

bool ListBox::selItemRange(int first, int last, bool selected, Notify notify) {
    if (!isMultiSelect() || first < 0 || last < 0 || first >= count() || last >= count()) return false;
    if (first > last) std::swap(first, last);
    for (int i = first; i <= last; ++i) items()[size_t(i)].selected = selected;
    if (notify == Notify::yes) notifyParent(notify::listSelChange);
    return true;
}

// Sets each entry's flag according to whether it lies in the range, and reports whether any flag
// differed. extendTo and the dragging code use the result to stay silent when nothing changed. The
// bounds may come in either order.
bool ListBox::selectOnly(int first, int last) {
    if (first > last) std::swap(first, last);
    bool changed = false;
    for (int i = 0; i < count(); ++i) {
        bool on = i >= first && i <= last;
        changed = changed || items()[size_t(i)].selected != on;
        items()[size_t(i)].selected = on;
    }
    return changed;
}

bool ListBox::choose(int index, Modifiers m) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow()) return false;
    if (isExtendedSel()) {
        // The platform's extended selection: Shift takes the range from the
        // anchor (added to the rest with Ctrl too), Ctrl alone toggles one
        // entry, a plain click selects the entry alone. Every click tells.
        if (anchor_ < 0 || anchor_ >= count()) anchor_ = index;
        if (m.shift && m.ctrl) selItemRange(anchor_, index, true);
        else if (m.shift) selectOnly(anchor_, index);
        else if (m.ctrl) items()[size_t(index)].selected = !items()[size_t(index)].selected;
        else selectOnly(index, index);
        // Shift leaves the anchor where it is, so further Shift clicks pivot round the same entry:
        // anchor 3, then clicks on 6 and 1, select 3..6 and then 1..3.
        if (!m.shift) anchor_ = index;
        setCurSel(index);
        notifyParent(notify::listSelChange);
        return true;
    }
    if (isMultiSelect()) {
        // A click toggles the entry and puts the caret on it.
        anchor_ = index;
        setCurSel(index);
        setSel(index, !isSelected(index), Notify::yes);
        return true;
    }
    // In a single-selection list, choosing the entry that is already selected succeeds but sends
    // no notification.
    if (index != curSel()) setCurSel(index, Notify::yes);
    return true;
}

void ListBox::extendTo(int index, Modifiers m) {
    // A missing anchor is taken from the caret, and this must happen before setCurSel moves the
    // caret to the new entry.
    if (anchor_ < 0 || anchor_ >= count()) anchor_ = curSel() >= 0 ? curSel() : index;
    setCurSel(index);
    // Ctrl alone moves the caret and leaves the selection as it is.
    if (m.ctrl && !m.shift) return;
    bool changed = false;
    if (m.shift) {
        changed = selectOnly(anchor_, index);
    } else {
        anchor_ = index;
        changed = selectOnly(index, index);
    }
    if (changed) notifyParent(notify::listSelChange);
}

int ListBox::itemAt(Point client) const {
    Rect items = itemArea();
    if (!items.contains(client)) return -1;
    int i = top_ + (client.y - items.top) / std::max(1, itemHeight());
    return i < count() ? i : -1;
}

// A press on either bar: arrows scroll by one entry (or a few pixels), the
// track by a page, both again and again while held; the thumb follows the
// mouse until released.
bool ListBox::scrollBarPress(Point p) {
    syncBars();
    return pressEitherBar(*this, vbar_, hbar_, barHeld_, p, [this](ScrollBar::Action a) { applyBarAction(a); });
}

void ListBox::applyBarAction(ScrollBar::Action a) {
    syncBars();
    bool vertical = barHeld_ == 1;
    ScrollBar& bar = vertical ? vbar_ : hbar_;
    // The vertical bar moves by single entries and by pages that keep one entry in view; the
    // horizontal one moves by 8 pixels or the bar's own page. A barHeld_ of 1 stands for the
    // vertical bar.
    int to = bar.stepped(a, vertical ? 1 : 8, vertical ? std::max(1, visibleCount() - 1) : bar.page());
    vertical ? void(top_ = to) : setScrollX(to);
}

void ListBox::releaseBars() { releaseHeldBar(*this, vbar_, hbar_, barHeld_); }

void ListBox::onTimer(int timerId) {
    // The held bar may have moved its thumb on the previous tick, so the bars are refreshed before
    // the repeat is worked out.
    if (timerId == ScrollBar::kRepeatTimerId) syncBars();
    repeatHeldBar(*this, vbar_, hbar_, barHeld_, timerId, [this](ScrollBar::Action a) { applyBarAction(a); });
}

void ListBox::onSetFocus(Window*) { notifyParent(notify::listSetFocus); }

void ListBox::onKillFocus(Window*) {
    // A bar held while the focus goes away is let go, which ends its repeated scrolling.
    releaseBars();
    notifyParent(notify::listKillFocus);
}

void ListBox::onKeyDown(Key key, Modifiers m) {
    int next = curSel();
    int page = std::max(1, visibleCount() - 1);
    switch (key) {
    case Key::up: next = std::max(0, curSel() - 1); break;
    case Key::down: next = std::min(count() - 1, curSel() + 1); break;
    case Key::pageUp: next = std::max(0, curSel() - page); break;
    case Key::pageDown: next = std::min(count() - 1, curSel() + page); break;
    case Key::home: next = 0; break;
    case Key::end: next = count() - 1; break;
    case Key::space:
        // Extended: as a click on the caret's entry with the same keys held.
        if (isExtendedSel() && curSel() >= 0) choose(curSel(), m);
        else if (isMultiSelect() && curSel() >= 0) setSel(curSel(), !isSelected(curSel()), Notify::yes);
        return;
    default: return;
    }
    // In an empty list Down, Page Down and End come out as -1 and stop here.
    if (next < 0) return;
    if (isExtendedSel()) {
        extendTo(next, m);
        return;
    }
    if (next == curSel()) return;
    // With multiple selection the arrows only move the caret.
    setCurSel(next, isMultiSelect() ? Notify::no : Notify::yes);
}

void ListBox::onMouseDown(MouseButton button, Point p, Modifiers m) {
    WindowHandle self = handle();
    if (!hasFocus()) setFocus();
    if (!self.isWindow() || button != MouseButton::left) return;
    // The bars lie outside the entries' area and are tried first; a press they take must not start
    // a selection.
    if (scrollBarPress(p)) return;
    int i = itemAt(p);
    if (i < 0) return;
    if (isExtendedSel()) {
        // Dragging on from the press extends the range from the anchor.
        choose(i, m);
        if (!self.isWindow()) return;
        tracking_ = true;
        trackingAdds_ = m.ctrl;
        // The capture keeps mouse moves coming while the pointer is outside the list, which
        // onMouseMove needs to scroll during a drag.
        desktop().setCapture(this);
        return;
    }
    if (isMultiSelect()) {
        choose(i, m);
        return;
    }
    // Dragging over the entries moves the selection with the mouse.
    tracking_ = true;
    desktop().setCapture(this);
    if (i != curSel()) setCurSel(i, Notify::yes);
}

void ListBox::onMouseMove(Point p, Modifiers) {
    if (barHeld_) {
        ScrollBar& bar = barHeld_ == 1 ? vbar_ : hbar_;
        syncBars();
        bar.pointerAt(p);
        if (!bar.isDragging()) return;
        int to = bar.dragTo(p);
        barHeld_ == 1 ? void(top_ = std::clamp(to, 0, std::max(0, count() - visibleCount()))) : setScrollX(to);
        return;
    }
    if (!tracking_) return;
    Rect items = itemArea();
    // The point is pulled into the entries' area so that a pointer beside the list still picks the
    // row at its height. Above or below the area the next hidden entry is taken instead, and
    // setCurSel scrolls it into view.
    int i = itemAt({std::clamp(p.x, items.left, items.right - 1), std::clamp(p.y, items.top, items.bottom - 1)});
    if (p.y < items.top && top_ > 0) i = top_ - 1;
    if (p.y >= items.bottom && top_ + visibleCount() < count()) i = top_ + visibleCount();
    if (i >= 0 && i != curSel() && isExtendedSel()) {
        setCurSel(i);
        // With Ctrl held at the press the range is added to what is already selected and every
        // step is reported; without it the range replaces the selection and only real changes are
        // reported.
        bool changed = trackingAdds_ ? (selItemRange(anchor_, i, true), true) : selectOnly(anchor_, i);
        if (changed) notifyParent(notify::listSelChange);
        return;
    }
    if (i >= 0 && i != curSel()) setCurSel(i, Notify::yes);
}

void ListBox::onMouseUp(MouseButton, Point, Modifiers) {
    if (barHeld_) {
        releaseBars();
        return;
    }
    if (!tracking_) return;
    tracking_ = false;
    if (desktop().capture() == this) desktop().releaseCapture();
}

int64_t ListBox::onMessage(const Message& m) {
    if (m.code != msg::mouseWheel) return 0;
    // Three entries per notch, as the classic setting has it.
    top_ = std::clamp(top_ - int(m.lParam) * 3, 0, std::max(0, count() - visibleCount()));
    return 1;
}

void ListBox::onDoubleClick(MouseButton button, Point p, Modifiers m) {
    if (button != MouseButton::left) return;
    // A quick second click on another entry is first treated as an ordinary press, so the double
    // click reported below concerns the entry under the mouse.
    if (itemAt(p) != curSel()) onMouseDown(button, p, m);
    if (isLive() && itemAt(p) >= 0) notifyParent(notify::listDoubleClick);
}

// --- Tab control --------------------------------------------------------------------

TabControl::TabControl() : Window("TabControl") {}

int TabControl::insertItem(int index, std::string_view text, int64_t data) {
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, ControlItem{std::string(text), data});
    // The first tab inserted becomes the current one. Later inserts at or before the current tab
    // move its index along with it.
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

// Switches without asking: unlike choose it sends no changing notification, so the parent cannot
// refuse.
bool TabControl::setCurSel(int index, Notify notify) {
    if (index < 0 || index >= count()) return false;
    curSel_ = index;
    if (notify == Notify::yes) notifyParent(notify::tabSelChange);
    return true;
}

namespace {
int tabRowHeight(const Window& w) { return textExtent(w.font(), "X").height + 8; }
}  // namespace

// Tabs stand side by side from x = 2, each as wide as its text plus 12. With texts of 30 and 40
// pixels, tab 1 starts at 44 and is 52 wide. Painting and mouse hits both use this rectangle.
Rect TabControl::itemRect(int index) const {
    if (index < 0 || index >= count()) return {};
    int x = 2;
    for (int i = 0; i < index; ++i) x += textExtent(font(), items_[size_t(i)].text).width + 12;
    int w = textExtent(font(), items_[size_t(index)].text).width + 12;
    return Rect::fromSize(x, 0, w, tabRowHeight(*this));
}

// The two directions are exact inverses: one takes the tab row and a 4-pixel margin off the
// control's rectangle, the other adds them to the rectangle wanted for the content.
Rect TabControl::adjustRect(Adjust direction, const Rect& r) const {
    int row = tabRowHeight(*this);
    if (direction == Adjust::toDisplay) return {r.left + 4, r.top + row + 4, r.right - 4, r.bottom - 4};
    return {r.left - 4, r.top - row - 4, r.right + 4, r.bottom + 4};
}

bool TabControl::choose(int index) {
    if (!isLive() || !isEnabled() || index < 0 || index >= count()) return false;
    WindowHandle self = handle();
    // The flag is cleared before asking, so an old refusal cannot count. The parent may set it
    // while handling the changing notification; then the tab stays and no change is reported.
    vetoed_ = false;
    notifyParent(notify::tabSelChanging);
    if (!self.isWindow()) return false;
    if (vetoed_) {
        vetoed_ = false;
        return false;
    }
    curSel_ = index;
    notifyParent(notify::tabSelChange);
    return true;
}

void TabControl::onMouseDown(MouseButton button, Point p, Modifiers) {
    if (button != MouseButton::left) return;
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(p)) {
            // A click on the current tab sends nothing.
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
