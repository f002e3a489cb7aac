/*
 * Runs a text box, one-line or multi-line, by turning keys, typed characters, mouse actions and
 * clipboard text into changes of the selection and of the text kept by Window. Typing, erasing and
 * pasting copy the state into a detail::TextEditing value, work on that, then store the outcome,
 * scroll to the caret and notify the parent. Mouse and line movements measure text to find an
 * offset instead. Selection offsets count bytes, scrollX_ counts pixels and topLine_ counts lines.
 * The scroll bars are derived from these, so syncBars runs before a bar is drawn on for a position
 * or pressed.
 */
#include <algorithm>

#include "text_editing.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

namespace {

// The result is a separate copy: nothing done to it reaches the control until the caller copies
// the fields back.
detail::TextEditing editingOf(const std::string& text, int start, int end, int anchor, size_t limit) {
    detail::TextEditing e;
    e.text = text;
    e.selStart = start;
    e.selEnd = end;
    e.anchor = anchor;
    e.limit = limit;
    return e;
}

}  // namespace

Edit::Edit() : Window("Edit") {}

void Edit::setReadOnly(bool readOnly) { modifyStyle(style::edit::readOnly, readOnly ? style::edit::readOnly : 0); }

// Only the selection is copied back, since the text does not change here. Ctrl+A and focus by Tab
// pass (0, -1) to select everything.
void Edit::setSelection(int start, int end) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    e.setSelection(start, end);
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
    scrollToCaret();
}

int Edit::lineHeight() const { return std::max(1, textExtent(font(), "X").height); }

int Edit::lineOf(int offset) const {
    const std::string& t = text();
    size_t end = std::min(t.size(), size_t(std::max(0, offset)));
    return int(std::count(t.begin(), t.begin() + std::ptrdiff_t(end), '\n'));
}

// A line past the last one gives the text's size, so the result can be used as an offset without a
// further check.
int Edit::lineStart(int line) const {
    const std::string& t = text();
    size_t at = 0;
    for (int i = 0; i < line; ++i) {
        size_t nl = t.find('\n', at);
        if (nl == std::string::npos) return int(t.size());
        at = nl + 1;
    }
    return int(at);
}

// The offset on `line` whose left edge is nearest to `x` pixels from the
// start of the line.
int Edit::offsetAtX(int line, int x) const {
    const std::string& t = text();
    size_t start = size_t(lineStart(line));
    size_t end = t.find('\n', start);
    if (end == std::string::npos) end = t.size();
    // The carriage return is left out of the row, so the caret cannot land between the two bytes
    // of a line break.
    if (end > start && t[end - 1] == '\r') --end;
    std::string_view row = std::string_view(t).substr(start, end - start);
    size_t at = 0;
    int previous = 0;
    // Measured character by character: a line is short, and a very long one
    // is cut off after a few thousand steps.
    for (int steps = 0; at < row.size() && steps < 4096; ++steps) {
        size_t next = at + 1;
        int width = textExtent(font(), row.substr(0, next)).width;
        // The middle of a character decides the side. If it spans pixels 10 to 18, x = 13 gives
        // the offset before it and x = 14 goes on to the next character.
        if (x < (previous + width) / 2) return int(start + at);
        previous = width;
        at = next;
    }
    return int(start + at);
}

bool Edit::hasVerticalBar() const { return isMultiLine() && hasStyle(style::vscroll); }

bool Edit::hasHorizontalBar() const { return isMultiLine() && hasStyle(style::hscroll); }

Rect Edit::textArea() const {
    Rect r = clientRect();
    Rect a{kTextInset, 2, r.right - kTextInset, r.bottom - 2};
    if (hasVerticalBar()) a.right = r.right - 2 - ScrollBar::kThickness;
    if (hasHorizontalBar()) a.bottom = r.bottom - 2 - ScrollBar::kThickness;
    return a;
}

// Walks and measures the whole text on each call. A password is measured as asterisks, one per
// byte.
int Edit::textWidth() const {
    const std::string& t = text();
    if (!isMultiLine()) return textExtent(font(), hasStyle(style::edit::password) ? std::string(t.size(), '*') : t).width;
    int widest = 0;
    // The bound includes t.size() so that the empty row after a final line feed is visited too;
    // the loop ends at the break.
    for (size_t start = 0; start <= t.size();) {
        size_t nl = t.find('\n', start);
        size_t end = nl == std::string::npos ? t.size() : nl;
        std::string_view row = std::string_view(t).substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        widest = std::max(widest, textExtent(font(), row).width);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widest;
}

// Recomputes both bars from the text, styles and scroll position, so code that changes any of
// these need not update the bars. A bar that is not shown gets an empty rectangle.
void Edit::syncBars() const {
    Rect r = clientRect();
    bool v = hasVerticalBar(), h = hasHorizontalBar();
    int k = ScrollBar::kThickness;
    // Where both bars are shown, each stops short by the other's thickness, which leaves the
    // corner free.
    vbar_.setRect(v ? Rect{r.right - 2 - k, r.top + 2, r.right - 2, r.bottom - 2 - (h ? k : 0)} : Rect{});
    vbar_.setRange(lineCount(), std::min(lineCount(), visibleLines()), topLine_);
    hbar_.setRect(h ? Rect{r.left + 2, r.bottom - 2 - k, r.right - 2 - (v ? k : 0), r.bottom - 2} : Rect{});
    Rect a = textArea();
    hbar_.setRange(h ? textWidth() + 1 : 0, std::max(1, a.width()), scrollX_);
}

const ScrollBar& Edit::verticalBar() const {
    syncBars();
    return vbar_;
}

const ScrollBar& Edit::horizontalBar() const {
    syncBars();
    return hbar_;
}

void Edit::scrollToCaret() {
    const std::string& t = text();
    int c = std::clamp(caret(), 0, int(t.size()));
    bool sideways = !isMultiLine() || hasStyle(style::hscroll) || hasStyle(style::edit::autoHScroll);
    int lineBegin = 0;
    if (isMultiLine()) {
        int visible = visibleLines();
        int line = lineOf(c);
        if (line < topLine_) topLine_ = line;
        if (line >= topLine_ + visible) topLine_ = line - visible + 1;
        topLine_ = std::clamp(topLine_, 0, std::max(0, lineCount() - 1));
        // A multi-line edit with no sideways scrolling stays at the left edge, so the measuring
        // below is skipped.
        if (!sideways) {
            scrollX_ = 0;
            return;
        }
        lineBegin = lineStart(line);
    }
    std::string shown = hasStyle(style::edit::password) ? std::string(t.size(), '*') : t;
    int caretX = textExtent(font(), std::string_view(shown).substr(size_t(lineBegin), size_t(c - lineBegin))).width;
    int width = std::max(1, textArea().width() - 1);
    // Scroll by a quarter of the width at a time, as typing past the edge
    // should not make the text jump character by character.
    if (caretX - scrollX_ > width) scrollX_ = caretX - width + width / 4;
    if (caretX < scrollX_) scrollX_ = std::max(0, caretX - width / 4);
    int total = textWidth();
    // Takes back scrolling that would leave blank space after the text. With width 100 and a text
    // 120 pixels wide, a scrollX_ of 45 falls back to 20, the same limit setScrollX applies.
    if (scrollX_ > 0 && total - scrollX_ < width) scrollX_ = std::max(0, total - width);
}

// At least 1 even in a tiny window, as scrollToCaret and the page steps rely on a positive count.
int Edit::visibleLines() const {
    int bar = hasHorizontalBar() ? ScrollBar::kThickness : 0;
    return std::max(1, (clientRect().height() - 2 * kTextInset - bar) / lineHeight());
}

// Stops when the last line reaches the bottom: 20 lines with 6 visible allow topLine_ up to 14,
// and a text that fits stays at 0.
void Edit::scrollLines(int lines) {
    topLine_ = std::clamp(topLine_ + lines, 0, std::max(0, lineCount() - visibleLines()));
}

void Edit::setScrollX(int x) { scrollX_ = std::clamp(x, 0, std::max(0, textWidth() + 1 - textArea().width())); }

// A press on a bar: the arrows scroll by a line (or a few pixels), the
// track by a page, both again and again while held; the thumb follows the
// mouse until released.
bool Edit::scrollBarPress(Point p) {
    // The press is tested against the bars' rectangles, so these must match the current size and
    // text first.
    syncBars();
    return pressEitherBar(*this, vbar_, hbar_, barHeld_, p, [this](ScrollBar::Action a) { applyBarAction(a); });
}

void Edit::applyBarAction(ScrollBar::Action a) {
    syncBars();
    bool vertical = barHeld_ == 1;
    ScrollBar& bar = vertical ? vbar_ : hbar_;
    // stepped gives a position, not a distance. scrollLines wants a distance, hence the
    // subtraction of topLine_, while setScrollX takes the position itself.
    int to = bar.stepped(a, vertical ? 1 : 8, vertical ? visibleLines() : bar.page());
    vertical ? scrollLines(to - topLine_) : setScrollX(to);
}

void Edit::onTimer(int timerId) {
    // The text or size may have changed since the last tick of a held bar.
    if (timerId == ScrollBar::kRepeatTimerId) syncBars();
    repeatHeldBar(*this, vbar_, hbar_, barHeld_, timerId, [this](ScrollBar::Action a) { applyBarAction(a); });
}

void Edit::releaseBars() { releaseHeldBar(*this, vbar_, hbar_, barHeld_); }

int64_t Edit::onMessage(const Message& m) {
    if (m.code != msg::mouseWheel || !isMultiLine()) return 0;
    // A positive lParam scrolls towards the start, three lines for each unit.
    scrollLines(-int(m.lParam) * 3);
    return 1;
}

// Keeps the caret's pixel position rather than its character count. That position is measured anew
// from the caret on each call, so passing through a short line loses the original one.
void Edit::moveLine(int lines, Modifiers m) {
    int c = caret();
    int line = lineOf(c);
    int target = std::clamp(line + lines, 0, lineCount() - 1);
    std::string_view t = text();
    int start = lineStart(line);
    int x = textExtent(font(), t.substr(size_t(start), size_t(c - start))).width;
    moveCaretTo(offsetAtX(target, x), m.shift);
}

// The anchor stays put while extending: with anchor 5, moving to 2 selects 2 to 5, and then moving
// to 8 selects 5 to 8.
void Edit::moveCaretTo(int to, bool extend) {
    if (extend) {
        selStart_ = std::min(anchor_, to);
        selEnd_ = std::max(anchor_, to);
    } else {
        selStart_ = selEnd_ = anchor_ = to;
    }
    scrollToCaret();
}

std::string Edit::selectedText() const { return text().substr(size_t(selStart_), size_t(selEnd_ - selStart_)); }

// Does not test for read-only; cut, paste and onChar do so before calling.
void Edit::replaceSelection(std::string_view insert) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    auto result = e.replace(insert);
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
    if (e.text != text()) {
        // The base version is called on purpose: Edit::onSetText would reset the selection and
        // scroll position to the start.
        Window::onSetText(e.text);
        notifyParent(notify::editChange);
    }
    scrollToCaret();
    if (result == detail::TextEditing::Result::full) notifyParent(notify::editMaxText);
}

void Edit::eraseCharacter(bool forward) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    // With nothing erased, the state stays as it was and the parent gets no notice.
    if (e.erase(forward) != detail::TextEditing::Result::changed) return;
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
    Window::onSetText(e.text);
    scrollToCaret();
    notifyParent(notify::editChange);
}

// An empty text has one line, and a final line feed opens another, so "ab\n" has two. This agrees
// with the numbering of lineOf.
int Edit::lineCount() const {
    int lines = 1;
    for (char c : text())
        if (c == '\n') ++lines;
    return lines;
}

void Edit::copy() {
    if (selStart_ != selEnd_ && !hasStyle(style::edit::password)) desktop().setClipboardText(selectedText());
}

// An empty selection returns early, which leaves the clipboard's content alone.
void Edit::cut() {
    if (isReadOnly() || selStart_ == selEnd_) return;
    copy();
    replaceSelection("");
}

void Edit::paste() {
    if (isReadOnly()) return;
    std::string clip = desktop().clipboardText();
    if (!isMultiLine()) {
        // A one-line edit takes the first line only.
        size_t nl = clip.find_first_of("\r\n");
        if (nl != std::string::npos) clip.resize(nl);
    }
    replaceSelection(clip);
}

unsigned Edit::dialogKeys() const {
    unsigned keys = wantChars | wantArrows;
    // onChar tests the same two conditions before it inserts a line break, so the two must change
    // together.
    if (isMultiLine() && hasStyle(style::edit::wantReturn)) keys |= wantEnter;
    return keys;
}

void Edit::onSetText(std::string_view text) {
    std::string_view fit = text.substr(0, std::min(text.size(), detail::kMaxEditBytes));
    Window::onSetText(fit);
    // Old offsets may lie beyond the new text, so they are reset before the parent is notified and
    // can ask for the selection.
    selStart_ = selEnd_ = anchor_ = 0;
    scrollX_ = topLine_ = 0;
    // The classic edit reports a change even when the program set the text.
    notifyParent(notify::editChange);
}

void Edit::onSetFocus(Window*) {
    // Focus brought by Tab selects a one-line edit's whole text, whoever
    // moved it (the dialog manager or a dialog's own tab order), so that
    // typing replaces the value; a click places the caret afterwards.
    if (!isMultiLine() && desktop().keyBeingRouted() == Key::tab) setSelection(0, -1);
    notifyParent(notify::editSetFocus);
}

void Edit::onKillFocus(Window*) {
    releaseBars();
    // Another window may hold the capture by now, so it is released only if it is still this
    // one's.
    if (selecting_ && desktop().capture() == this) desktop().releaseCapture();
    selecting_ = false;
    notifyParent(notify::editKillFocus);
}

void Edit::onKeyDown(Key key, Modifiers m) {
    // A key pressed with Ctrl ends here, whether or not it has a command.
    if (m.ctrl) {
        switch (int(key)) {
        case 'A': setSelection(0, -1); return;
        case 'C': copy(); return;
        case 'X': cut(); return;
        case 'V': paste(); return;
        default: return;
        }
    }
    if (key == Key::del) {
        if (!isReadOnly()) eraseCharacter(true);
        return;
    }
    if (isMultiLine()) {
        int page = std::max(1, (clientRect().height() - 2 * kTextInset) / lineHeight());
        switch (key) {
        case Key::up: moveLine(-1, m); return;
        case Key::down: moveLine(1, m); return;
        case Key::pageUp: moveLine(-page, m); return;
        case Key::pageDown: moveLine(page, m); return;
        default: break;
        }
    }
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    if (isMultiLine() && (key == Key::home || key == Key::end)) {
        // Home and End stay on the caret's line.
        int line = lineOf(caret());
        int start = lineStart(line);
        int end = line + 1 < lineCount() ? lineStart(line + 1) - 1 : int(text().size());
        if (end > start && text()[size_t(end - 1)] == '\r') --end;
        moveCaretTo(key == Key::home ? start : end, m.shift);
        return;
    }
    if (e.caret(key, m) == detail::TextEditing::Result::moved) {
        selStart_ = e.selStart;
        selEnd_ = e.selEnd;
        anchor_ = e.anchor;
        scrollToCaret();
    }
}

void Edit::onChar(char32_t ch, Modifiers m) {
    if (isReadOnly() || m.ctrl) return;
    if (ch == '\r') {
        if (isMultiLine() && hasStyle(style::edit::wantReturn)) replaceSelection("\r\n");
        return;
    }
    // Codes below 0x20 pass the digit filter, otherwise Backspace would not reach the test below.
    if (hasStyle(style::edit::number) && ch >= 0x20 && (ch < '0' || ch > '9')) return;
    if (ch == 0x08) {
        eraseCharacter(false);
        return;
    }
    char byte = detail::typedByte(ch);
    // A zero byte from typedByte inserts nothing.
    if (byte) replaceSelection(std::string_view(&byte, 1));
}

void Edit::onMouseDown(MouseButton button, Point p, Modifiers m) {
    // setFocus can lead to the parent's code, which may destroy this window. The handle is taken
    // beforehand and tested before members are used.
    WindowHandle self = handle();
    setFocus();
    desktop().restartCaretBlink();
    if (!self.isWindow() || button != MouseButton::left) return;
    // Bars come first, so a press on one does not move the caret or start a selection.
    if (scrollBarPress(p)) return;
    int at = offsetAt(p);
    if (m.shift) {
        // Shift and a click extend the selection from its fixed end.
        selStart_ = std::min(anchor_, at);
        selEnd_ = std::max(anchor_, at);
    } else {
        selStart_ = selEnd_ = anchor_ = at;
    }
    scrollToCaret();
    selecting_ = true;
    desktop().setCapture(this);
}

// The character boundary nearest to a client point, on the line under it,
// taking the scrolled part into account.
int Edit::offsetAt(Point p) const {
    int line = 0;
    if (isMultiLine()) {
        int row = p.y - kTextInset;
        // A point above the text needs its own case because integer division rounds towards zero:
        // -5 / 16 would be 0. Using -1 picks the line above the view, so a drag there scrolls up.
        line = std::clamp(topLine_ + (row < 0 ? -1 : row / lineHeight()), 0, lineCount() - 1);
    }
    return offsetAtX(line, p.x - kTextInset + scrollX_);
}

void Edit::onMouseMove(Point p, Modifiers) {
    // While a bar is held, the mouse moves belong to it and leave the selection alone.
    if (barHeld_) {
        syncBars();
        ScrollBar& bar = barHeld_ == 1 ? vbar_ : hbar_;
        bar.pointerAt(p);
        if (bar.isDragging()) barHeld_ == 1 ? scrollLines(bar.dragTo(p) - topLine_) : setScrollX(bar.dragTo(p));
        return;
    }
    if (!selecting_) return;
    int at = offsetAt(p);
    selStart_ = std::min(anchor_, at);
    selEnd_ = std::max(anchor_, at);
    scrollToCaret();
}

void Edit::onMouseUp(MouseButton, Point, Modifiers) {
    if (barHeld_) {
        releaseBars();
        return;
    }
    if (!selecting_) return;
    selecting_ = false;
    if (desktop().capture() == this) desktop().releaseCapture();
}

bool Edit::onSetCursor(Window*) {
    requestCursor(Cursor::ibeam);
    return true;
}

}  // namespace ui
