/*
 * Keeps a text and its selection in step through typing, erasing and caret keys. Between calls 0
 * <= selStart <= selEnd <= text size must hold, as the offsets go straight into string operations.
 * The caret is not stored: it is the end of the selection opposite anchor.
 */
#include "text_editing.h"

#include <algorithm>

namespace ui::detail {

char typedByte(char32_t ch) {
    // Bytes 0x80 to 0x9F pass, since Windows-1252 puts printable characters there.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return 0;
    return static_cast<char>(ch);
}

void TextEditing::setSelection(int start, int end) {
    int size = int(text.size());
    if (start < 0) {
        // A negative start removes the selection and keeps the caret.
        selStart = selEnd = anchor = std::clamp(selEnd, 0, size);
        return;
    }
    if (end < 0 || end > size) end = size;
    start = std::min(start, size);
    if (start > end) std::swap(start, end);
    selStart = start;
    selEnd = end;
    anchor = start;
}

std::string TextEditing::selected() const { return text.substr(size_t(selStart), size_t(selEnd - selStart)); }

TextEditing::Result TextEditing::replace(std::string_view insert) {
    size_t cap = limit ? std::min(limit, kMaxEditBytes) : kMaxEditBytes;
    size_t keep = text.size() - size_t(selEnd - selStart);
    // The test stops the unsigned subtraction from wrapping. With limit 10, 9 bytes and 2
    // selected, keep is 7 and room 3: of 5 new bytes 3 go in, and the result is full.
    size_t room = keep >= cap ? 0 : cap - keep;
    std::string_view fit = insert.substr(0, std::min(insert.size(), room));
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
            // Selects the one character to remove, so both cases share the erase below.
            ++selEnd;
        } else {
            if (selStart == 0) return Result::unchanged;
            --selStart;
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
        // Without Shift, a selection collapses to its edge instead of moving one further.
        target = (!modifiers.shift && selStart != selEnd) ? selStart : std::max(0, caretAt - 1);
        break;
    case Key::right:
        target = (!modifiers.shift && selStart != selEnd) ? selEnd : std::min(int(text.size()), caretAt + 1);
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
    // Comes first because typedByte turns backspace into 0.
    if (ch == 0x08) return erase(false);
    char byte = typedByte(ch);
    if (!byte) return Result::unchanged;
    return replace(std::string_view(&byte, 1));
}

}  // namespace ui::detail
