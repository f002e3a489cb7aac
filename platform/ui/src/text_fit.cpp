/*
 * Walks the visible controls below a window and records the labels and buttons whose text,
 * measured in the control's own font, needs more room than the control has. One recursive pass
 * hands statics to one check and buttons to another; both append to a vector that the entry point
 * owns, so results come in tree order, parent before child. A hidden child is skipped with its
 * whole subtree. A second walk of the same shape gathers the visible windows that report showing
 * content.
 */
#include "ui/text_fit.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/font.h"
#include "ui/paint.h"

namespace ui {

namespace {

// The widest line of `text`.
int widestLine(const Font& font, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    // The `<=` lets the empty line after a final break, or an empty text, be measured once; start
    // then becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, textExtent(font, std::string_view(text).substr(start, end - start)).width);
        start = end + 1;
    }
    return widest;
}

// The widest word of `text` (words end at blanks and line breaks).
int widestWord(const Font& font, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        // Two separators in a row give end == start, an empty word that needs no measuring.
        if (end > start) widest = std::max(widest, textExtent(font, std::string_view(text).substr(start, end - start)).width);
        start = end + 1;
    }
    return widest;
}

void checkLabel(Static& s, std::vector<UnfitText>& unfit) {
    const uint64_t kind = s.kind();
    if (kind == style::stat::icon || kind == style::stat::bitmap || kind == style::stat::blackFrame ||
        kind == style::stat::etchedFrame)
        return;
    const std::string shown = captionText(s.text());
    if (shown.empty()) return;
    Rect area = s.clientRect();
    if (s.hasStyle(style::stat::sunken)) area = area.inflate(-2, -1);
    if (s.hasStyle(style::stat::centerImage)) {  // one line, no wrapping
        const int width = widestLine(s.font(), shown);
        if (width > area.width()) unfit.push_back({&s, shown, width, area.width(), false});
        return;
    }
    // A text that may wrap fails on width only if a single word is too wide, since a word is not
    // broken.
    const int word = widestWord(s.font(), shown);
    if (word > area.width()) {
        unfit.push_back({&s, shown, word, area.width(), false});
        return;
    }
    const int lineHeight = textExtent(s.font(), "X").height;
    const int height = DeviceContext::wrappedTextHeight(shown, s.font(), area.width());
    // A control lower than one line is judged by the line height, so a single line is not reported
    // just because its control is short. The final `true` marks the two numbers as heights; the
    // other reports carry widths.
    if (height > std::max(area.height(), lineHeight)) unfit.push_back({&s, shown, height, area.height(), true});
}

void checkButton(Button& b, std::vector<UnfitText>& unfit) {
    const std::string shown = captionText(b.text());
    if (shown.empty()) return;
    const Rect r = b.clientRect();
    int available = 0;
    if (b.kind() == style::button::groupBox) {
        available = r.width() - 16;  // 6 pixels of frame and 2 of gap on either side
    } else if (b.isPushButton() || b.hasStyle(style::button::pushLike)) {
        // A picture button shows its picture alone or beside the text.
        if (!b.icon().isNull() || !b.bitmap().isNull()) return;
        // A default push button 75 pixels wide leaves 75 - 6 - 2 = 67 for its text.
        available = r.width() - 6 - (b.isDefault() ? 2 : 0);  // the face's edges
    } else {
        available = r.width() - (b.isRadio() ? 12 : 13) - 4;  // the mark and its gap
    }
    const int width = widestLine(b.font(), shown);
    if (width > available) unfit.push_back({&b, shown, width, available, false});
}

void collect(const Window& window, std::vector<UnfitText>& unfit) {
    for (Window* child : window.children()) {
        if (!child->isVisible()) continue;
        if (auto* s = dynamic_cast<Static*>(child)) checkLabel(*s, unfit);
        else if (auto* b = dynamic_cast<Button*>(child)) checkButton(*b, unfit);
        collect(*child, unfit);
    }
}

void collectContent(const Window& window, std::vector<Window*>& found) {
    for (Window* child : window.children()) {
        if (!child->isVisible()) continue;
        if (child->showsContent()) found.push_back(child);
        collectContent(*child, found);
    }
}

}  // namespace

std::vector<Window*> controlsWithContent(const Window& window) {
    std::vector<Window*> found;
    collectContent(window, found);
    return found;
}

std::vector<UnfitText> textsThatDoNotFit(const Window& window) {
    std::vector<UnfitText> unfit;
    collect(window, unfit);
    return unfit;
}

}  // namespace ui
