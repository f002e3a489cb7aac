#include "text_editing.h"

#include <algorithm>

namespace ui::detail {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t nextBoundary(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

size_t previousBoundary(std::string_view text, size_t at) {
    if (at == 0) return 0;
    at = std::min(at, text.size());
    --at;
    while (at > 0 && isContinuation(static_cast<unsigned char>(text[at]))) --at;
    return at;
}

std::string encodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        if (ch >= 0xD800 && ch < 0xE000) return {};
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x110000) {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
    return out;
}

namespace {
// Moves an offset back onto a character boundary.
int onBoundary(std::string_view text, int at) {
    size_t a = size_t(std::clamp(at, 0, int(text.size())));
    while (a > 0 && a < text.size() && isContinuation(static_cast<unsigned char>(text[a]))) --a;
    return int(a);
}
}  // namespace

void TextEditing::setSelection(int start, int end) {
    int size = int(text.size());
    if (start < 0) {
        // A negative start removes the selection and keeps the caret.
        selStart = selEnd = anchor = onBoundary(text, selEnd);
        return;
    }
    if (end < 0 || end > size) end = size;
    start = onBoundary(text, std::min(start, size));
    end = onBoundary(text, end);
    if (start > end) std::swap(start, end);
    selStart = start;
    selEnd = end;
    anchor = start;
}

std::string TextEditing::selected() const { return text.substr(size_t(selStart), size_t(selEnd - selStart)); }

TextEditing::Result TextEditing::replace(std::string_view insert) {
    size_t cap = limit ? std::min(limit, kMaxEditBytes) : kMaxEditBytes;
    size_t keep = text.size() - size_t(selEnd - selStart);
    size_t room = keep >= cap ? 0 : cap - keep;
    std::string_view fit = insert;
    if (fit.size() > room) {
        size_t cut = room;
        while (cut > 0 && cut < fit.size() && isContinuation(static_cast<unsigned char>(fit[cut]))) --cut;
        fit = fit.substr(0, cut);
    }
    if (fit.empty() && !insert.empty() && selStart == selEnd) return Result::full;
    if (fit.empty() && selStart == selEnd) return Result::unchanged;
    text.replace(size_t(selStart), size_t(selEnd - selStart), fit);
    selStart = selEnd = anchor = selStart + int(fit.size());
    return fit.size() < insert.size() ? Result::full : Result::changed;
}

TextEditing::Result TextEditing::erase(bool forward) {
    if (selStart == selEnd) {
        if (forward) {
            if (size_t(selEnd) >= text.size()) return Result::unchanged;
            selEnd = int(nextBoundary(text, size_t(selEnd)));
        } else {
            if (selStart == 0) return Result::unchanged;
            selStart = int(previousBoundary(text, size_t(selStart)));
        }
    }
    text.erase(size_t(selStart), size_t(selEnd - selStart));
    selEnd = anchor = selStart;
    return Result::changed;
}

TextEditing::Result TextEditing::caret(Key key, Modifiers modifiers) {
    int caretAt = selStart == anchor ? selEnd : selStart;
    int target = caretAt;
    switch (key) {
    case Key::left:
        target = (!modifiers.shift && selStart != selEnd) ? selStart : int(previousBoundary(text, size_t(caretAt)));
        break;
    case Key::right:
        target = (!modifiers.shift && selStart != selEnd) ? selEnd : int(nextBoundary(text, size_t(caretAt)));
        break;
    case Key::home: target = 0; break;
    case Key::end: target = int(text.size()); break;
    default: return Result::unchanged;
    }
    if (modifiers.shift) {
        selStart = std::min(anchor, target);
        selEnd = std::max(anchor, target);
    } else {
        selStart = selEnd = anchor = target;
    }
    return Result::moved;
}

TextEditing::Result TextEditing::typed(char32_t ch) {
    if (ch == 0x08) return erase(false);
    if (ch < 0x20 || ch == 0x7F) return Result::unchanged;
    std::string bytes = encodeUtf8(ch);
    if (bytes.empty()) return Result::unchanged;
    return replace(bytes);
}

}  // namespace ui::detail
