#include "tabix/grid/control_layout.h"

#include <cctype>
#include <string_view>

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One direction: near and far edge from the flags, the growth and the scale.
void placeSpan(int flags, int nearEdge, int farEdge, int grow, double scale, int& newNear, int& newFar) {
    if (flags & ControlLayout::keepNear)
        newNear = nearEdge;
    else if ((flags & ControlLayout::keepSize) && (flags & ControlLayout::keepFar))
        newNear = nearEdge + grow;
    else
        newNear = int(nearEdge * scale);  // truncated toward zero

    if (flags & ControlLayout::keepFar)
        newFar = farEdge + grow;
    else if (flags & ControlLayout::keepSize)
        newFar = newNear + (farEdge - nearEdge);
    else
        newFar = int(farEdge * scale);
}

}  // namespace

void ControlLayout::init(ui::Window* dialogWindow) {
    dialog = dialogWindow ? dialogWindow->handle() : ui::WindowHandle();
    entries.clear();
    if (!dialogWindow || !dialogWindow->isLive()) return;
    initialRect = dialogWindow->windowRect();
    for (ui::Window* child : dialogWindow->children()) {
        if (equalNoCase(child->className(), "ToolbarWindow32")) continue;
        entries.push_back({dialogWindow->screenToClient(child->windowRect()), child->handle(), 0, 0});
    }
}

bool ControlLayout::setAnchors(int controlId, int horizontal, int vertical) {
    ui::Window* d = dialog.get();
    ui::Window* control = d ? d->child(controlId) : nullptr;
    if (!control) return false;
    for (Entry& e : entries) {
        if (e.window == control->handle()) {
            e.horizontal = horizontal;
            e.vertical = vertical;
            return true;
        }
    }
    return false;
}

ui::Rect ControlLayout::placeFor(const Entry& entry, int width, int height) const {
    int w0 = initialRect.width();
    int h0 = initialRect.height();
    double sx = w0 != 0 ? double(width) / w0 : 1.0;
    double sy = h0 != 0 ? double(height) / h0 : 1.0;
    ui::Rect r;
    placeSpan(entry.horizontal, entry.rect.left, entry.rect.right, width - w0, sx, r.left, r.right);
    placeSpan(entry.vertical, entry.rect.top, entry.rect.bottom, height - h0, sy, r.top, r.bottom);
    return r;
}

void ControlLayout::apply() {
    ui::Window* d = dialog.get();
    if (!d) return;
    ui::Rect now = d->windowRect();
    // Worked out in full before the first move, so that a child's handler that
    // looks at its siblings during the moves sees one layout, not a mix.
    // Handles, not pointers: a move may make a handler destroy a sibling.
    std::vector<std::pair<ui::WindowHandle, ui::Rect>> moves;
    moves.reserve(entries.size());
    for (const Entry& e : entries)
        if (e.window.isWindow()) moves.emplace_back(e.window, placeFor(e, now.width(), now.height()));
    for (auto& [handle, rect] : moves)
        if (ui::Window* child = handle.get()) child->setRect(rect);
}
