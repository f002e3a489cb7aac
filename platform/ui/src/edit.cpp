#include "text_editing.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

namespace {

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

void Edit::setSelection(int start, int end) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    e.setSelection(start, end);
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
}

std::string Edit::selectedText() const { return text().substr(size_t(selStart_), size_t(selEnd_ - selStart_)); }

void Edit::replaceSelection(std::string_view insert) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    auto result = e.replace(insert);
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
    if (e.text != text()) {
        Window::onSetText(e.text);
        notifyParent(notify::editChange);
    }
    if (result == detail::TextEditing::Result::full) notifyParent(notify::editMaxText);
}

void Edit::eraseCharacter(bool forward) {
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    if (e.erase(forward) != detail::TextEditing::Result::changed) return;
    selStart_ = e.selStart;
    selEnd_ = e.selEnd;
    anchor_ = e.anchor;
    Window::onSetText(e.text);
    notifyParent(notify::editChange);
}

int Edit::lineCount() const {
    int lines = 1;
    for (char c : text())
        if (c == '\n') ++lines;
    return lines;
}

void Edit::copy() {
    if (selStart_ != selEnd_ && !hasStyle(style::edit::password)) desktop().setClipboardText(selectedText());
}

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
    if (isMultiLine() && hasStyle(style::edit::wantReturn)) keys |= wantEnter;
    return keys;
}

void Edit::onSetText(std::string_view text) {
    std::string_view fit = text.substr(0, std::min(text.size(), detail::kMaxEditBytes));
    Window::onSetText(fit);
    selStart_ = selEnd_ = anchor_ = 0;
    // The classic edit reports a change even when the program set the text.
    notifyParent(notify::editChange);
}

void Edit::onSetFocus(Window*) { notifyParent(notify::editSetFocus); }

void Edit::onKillFocus(Window*) { notifyParent(notify::editKillFocus); }

void Edit::onKeyDown(Key key, Modifiers m) {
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
    auto e = editingOf(text(), selStart_, selEnd_, anchor_, limit_);
    if (e.caret(key, m) == detail::TextEditing::Result::moved) {
        selStart_ = e.selStart;
        selEnd_ = e.selEnd;
        anchor_ = e.anchor;
    }
}

void Edit::onChar(char32_t ch, Modifiers m) {
    if (isReadOnly() || m.ctrl) return;
    if (ch == '\r') {
        if (isMultiLine() && hasStyle(style::edit::wantReturn)) replaceSelection("\r\n");
        return;
    }
    if (hasStyle(style::edit::number) && ch >= 0x20 && (ch < '0' || ch > '9')) return;
    if (ch == 0x08) {
        eraseCharacter(false);
        return;
    }
    if (ch < 0x20) return;
    replaceSelection(detail::encodeUtf8(ch));
}

void Edit::onMouseDown(MouseButton button, Point p, Modifiers) {
    WindowHandle self = handle();
    setFocus();
    if (!self.isWindow() || button != MouseButton::left) return;
    // Caret at the character boundary nearest to the click on the first line.
    const std::string& t = text();
    int best = int(t.size());
    size_t at = 0;
    int previousWidth = 0;
    for (int steps = 0; at < t.size() && steps < 256; ++steps) {
        size_t next = detail::nextBoundary(t, at);
        int width = textExtent(font(), std::string_view(t).substr(0, next)).width + 2;
        if (p.x < (previousWidth + width) / 2) {
            best = int(at);
            break;
        }
        previousWidth = width;
        at = next;
    }
    selStart_ = selEnd_ = anchor_ = best;
}

bool Edit::onSetCursor(Window*) {
    requestCursor(Cursor::ibeam);
    return true;
}

}  // namespace ui
