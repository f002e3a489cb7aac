// Texts that do not fit their controls: measured with the fonts and the text
// areas the classic look draws labels, push buttons, check boxes, radio
// buttons and group boxes with.
#pragma once

#include <string>
#include <vector>

#include "ui/window.h"

namespace ui {

struct UnfitText {
    Window* control = nullptr;
    std::string text;   // as shown, mnemonic markers out
    int needed = 0;     // pixels the text takes: its width, or a label's wrapped height
    int available = 0;  // pixels the control gives it
    bool height = false;  // a label whose wrapped lines are taller than the label
};

// The visible controls inside `window` (its children, theirs, and so on)
// whose text is wider than its control gives room for; a label wraps at
// words, so it does not fit when a word is wider than the label or its lines
// are taller than the label (it always has room for one line).
std::vector<UnfitText> textsThatDoNotFit(const Window& window);

// The visible controls inside `window` that show content (see
// Window::showsContent): none for a dialog that shows nothing of its data,
// an empty frame of labels and buttons.
std::vector<Window*> controlsWithContent(const Window& window);

}  // namespace ui
