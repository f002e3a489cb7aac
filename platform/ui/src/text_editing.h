// Internal: the text-editing rules shared by edits and the edit part of
// combo boxes. Text is Windows-1252 bytes, one byte a character, so every
// offset is a character boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/messages.h"

namespace ui::detail {

// The whole text of any edit stays below this.
inline constexpr size_t kMaxEditBytes = 1u << 20;

struct TextEditing {
    std::string text;
    int selStart = 0;
    int selEnd = 0;
    int anchor = 0;   // the fixed end while Shift extends the selection
    size_t limit = 0; // 0: only kMaxEditBytes

    enum class Result { unchanged, moved, changed, full };

    void setSelection(int start, int end);
    void selectAll() { setSelection(0, -1); }
    std::string selected() const;
    // Replaces the selection; as much of `insert` as the limit allows.
    Result replace(std::string_view insert);
    // Backspace, Delete.
    Result erase(bool forward);
    // Caret keys; Shift extends the selection.
    Result caret(Key key, Modifiers modifiers);
    // A typed character (a Windows-1252 byte, as character messages carry
    // it): printable ones are inserted, backspace erases.
    Result typed(char32_t ch);
};

// The byte a character message inserts, or 0 for a control character and
// for a value that is no Windows-1252 byte.
char typedByte(char32_t ch);

}  // namespace ui::detail
