// The plain look of every standard control: enough to see what each one
// holds and which state it is in. A look module replaces these with
// setPaintRoutine.
#include <map>
#include <string>

#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/paint.h"

namespace ui::detail {

namespace {

// Gives the colour for the text, not the text itself, which is w.text(); calls below often use
// both side by side.
Color text(const Window& w) {
    return systemColor(w.isEnabled() ? SystemColor::windowText : SystemColor::grayText);
}

// Dark above and left, light below and right reads as pressed in. Only the edge is drawn, so
// anything filling the same area has to come first.
void sunken(DeviceContext& dc, const Rect& r) {
    dc.draw3dRect(r, systemColor(SystemColor::buttonShadow), systemColor(SystemColor::buttonHighlight));
}

void paintStatic(DeviceContext& dc, const Window& w) {
    // The cast is unchecked, here and in the routines below: a routine may only be registered for
    // a class name whose windows really are of that type.
    const auto& s = static_cast<const Static&>(w);
    Rect r = w.clientRect();
    // No case fills the background, so whatever the parent painted shows through around text and
    // frames.
    switch (s.kind()) {
    case style::stat::blackFrame: dc.frameRect(r, systemColor(SystemColor::windowFrame)); return;
    case style::stat::etchedFrame: sunken(dc, r); return;
    case style::stat::bitmap: dc.drawBitmap(s.bitmap(), {0, 0}); return;
    case style::stat::icon: dc.drawBitmap(s.icon().image, {0, 0}, &s.icon().mask); return;
    case style::stat::center: dc.drawText(r, w.text(), w.font(), text(w), TextAlign::center); return;
    case style::stat::right: dc.drawText(r, w.text(), w.font(), text(w), TextAlign::right); return;
    default: dc.drawText(r, w.text(), w.font(), text(w)); return;
    }
}

void paintMark(DeviceContext& dc, const Button& b, const Rect& box) {
    dc.fillRect(box, systemColor(SystemColor::window));
    sunken(dc, box);
    // Three pixels off each side leave a 7 by 7 square of the 13 by 13 box. An unchecked button
    // keeps the box empty.
    Rect inner = box.inflate(-3, -3);
    if (b.check() == CheckState::checked) dc.fillRect(inner, systemColor(SystemColor::windowText));
    if (b.check() == CheckState::indeterminate) dc.fillRect(inner, systemColor(SystemColor::buttonShadow));
}

void paintButton(DeviceContext& dc, const Window& w) {
    const auto& b = static_cast<const Button&>(w);
    Rect r = w.clientRect();
    if (b.kind() == style::button::groupBox) {
        int h = textExtent(w.font(), "X").height;
        // The edge starts at half the text height so that it runs through the middle of the label.
        // The patch then blots out the line behind the label, with 2 pixels to spare on either
        // side, and the text comes last.
        sunken(dc, {r.left, r.top + h / 2, r.right, r.bottom});
        Size t = textExtent(w.font(), w.text());
        Rect label = Rect::fromSize(r.left + 8, r.top, t.width + 4, h);
        dc.fillRect(label, systemColor(SystemColor::buttonFace));
        dc.drawText(label.offset(2, 0), w.text(), w.font(), text(w));
        return;
    }
    bool pushLike = b.isPushButton() || w.hasStyle(style::button::pushLike);
    if (pushLike) {
        // A real push button is down only while pressed. A check or radio button drawn as one also
        // stays down while it is checked or indeterminate.
        bool down = b.isPressed() || (!b.isPushButton() && b.check() != CheckState::unchecked);
        dc.fillRect(r, systemColor(SystemColor::buttonFace));
        if (down)
            dc.draw3dRect(r, systemColor(SystemColor::buttonShadow), systemColor(SystemColor::buttonHighlight));
        else
            dc.draw3dRect(r, systemColor(SystemColor::buttonHighlight), systemColor(SystemColor::buttonDarkShadow));
        // Drawn after the 3D edge because it covers the same outer pixels.
        if (b.isDefault() || b.hasFocus()) dc.frameRect(r, systemColor(SystemColor::windowFrame));
        // An icon wins over a bitmap and a bitmap over the text; only one of them is shown. In a
        // button 75 wide, an image 16 wide starts at (75 - 16) / 2 = 29.
        if (!b.icon().isNull()) {
            Size s = b.icon().image.size();
            dc.drawBitmap(b.icon().image, {(r.width() - s.width) / 2, (r.height() - s.height) / 2}, &b.icon().mask);
        } else if (!b.bitmap().isNull()) {
            Size s = b.bitmap().size();
            dc.drawBitmap(b.bitmap(), {(r.width() - s.width) / 2, (r.height() - s.height) / 2}, &b.bitmapMask());
        } else {
            dc.drawText(r, w.text(), w.font(), text(w), TextAlign::center);
        }
        return;
    }
    int side = 13;
    // Centres the box vertically: at height 20 it starts 3 pixels down.
    Rect box = Rect::fromSize(r.left, r.top + (r.height() - side) / 2, side, side);
    paintMark(dc, b, box);
    dc.drawText({box.right + 4, r.top, r.right, r.bottom}, w.text(), w.font(), text(w));
}

void paintEdit(DeviceContext& dc, const Window& w) {
    const auto& e = static_cast<const Edit&>(w);
    Rect r = w.clientRect();
    dc.fillRect(r, systemColor(e.isReadOnly() || !e.isEnabled() ? SystemColor::buttonFace : SystemColor::window));
    std::string shown = w.text();
    // One star for each byte, put in before the text is split, so line breaks turn into stars as
    // well.
    if (w.hasStyle(style::edit::password)) shown.assign(shown.size(), '*');
    if (e.isMultiLine()) {
        int lineHeight = textExtent(w.font(), "X").height;
        int y = 1;
        size_t start = 0;
        // `<=` lets a text that ends in a line break have its last, empty line. Lines that would
        // start below the control are not drawn.
        while (start <= shown.size() && y < r.height()) {
            size_t nl = shown.find('\n', start);
            std::string line = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            // Lines may end in "\r\n"; the split removes only the "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            dc.drawText({2, y, r.right - 2, y + lineHeight}, line, w.font(), text(w));
            if (nl == std::string::npos) break;
            start = nl + 1;
            y += lineHeight;
        }
    } else {
        dc.drawText(r.inflate(-2, 0), shown, w.font(), text(w));
    }
}

void paintCombo(DeviceContext& dc, const Window& w) {
    const auto& c = static_cast<const ComboBox&>(w);
    Rect r = w.clientRect();
    dc.fillRect(r, systemColor(SystemColor::window));
    sunken(dc, r);
    // A simple combo has no button: with 0 the button rectangle has no width and the text gets the
    // room. Otherwise the button is as wide as the control is high.
    int arrow = c.kind() == style::combo::simple ? 0 : r.height();
    Rect button{r.right - arrow, r.top, r.right, r.bottom};
    if (arrow) {
        dc.fillRect(button.inflate(-1, -1), systemColor(SystemColor::buttonFace));
        Point m = button.center();
        // Each row lies one pixel lower and is drawn in by one at both ends, from m.x - 3 to m.x +
        // 3 down to a point at m.x.
        for (int i = 0; i < 4; ++i)
            dc.line({m.x - 3 + i, m.y - 2 + i}, {m.x + 3 - i, m.y - 2 + i}, text(w));
    }
    dc.drawText({r.left + 3, r.top, button.left - 1, r.bottom}, w.text(), w.font(), text(w));
}

void paintList(DeviceContext& dc, const Window& w) {
    const auto& l = static_cast<const ListBox&>(w);
    Rect r = w.clientRect();
    dc.fillRect(r, systemColor(SystemColor::window));
    int h = l.itemHeight();
    // The top item sits at y = 0 whatever its index. The last row may be cut by the lower edge,
    // and rows wholly below it are skipped.
    for (int i = l.topIndex(), y = 0; i < l.count() && y < r.height(); ++i, y += h) {
        Rect row{0, y, r.width(), y + h};
        bool selected = i == l.curSel();
        if (selected) dc.fillRect(row, systemColor(SystemColor::highlight));
        dc.drawText(row.inflate(-2, 0), l.itemText(i), w.font(),
                    selected ? systemColor(SystemColor::highlightText) : text(w));
    }
}

void paintTabs(DeviceContext& dc, const Window& w) {
    const auto& t = static_cast<const TabControl&>(w);
    Rect display = t.adjustRect(TabControl::Adjust::toDisplay, w.clientRect());
    // The edge goes 2 pixels outside the display area, so it does not cover the page shown there.
    dc.draw3dRect(display.inflate(2, 2), systemColor(SystemColor::buttonHighlight),
                  systemColor(SystemColor::buttonDarkShadow));
    for (int i = 0; i < t.count(); ++i) {
        Rect tab = t.itemRect(i);
        dc.draw3dRect(tab, systemColor(SystemColor::buttonHighlight), systemColor(SystemColor::buttonDarkShadow));
        // Shrunk by one pixel to spare the edge just drawn, and filled before the text, which it
        // would otherwise hide.
        if (i == t.curSel()) dc.fillRect(tab.inflate(-1, -1), systemColor(SystemColor::window));
        dc.drawText(tab, t.itemText(i), w.font(), text(w), TextAlign::center);
    }
}

void paintNothing(DeviceContext&, const Window&) {}

}  // namespace

// The fallback for classes without an entry; what lies behind such a window stays visible.
void paintPlainWindow(DeviceContext&, const Window&) {}

// Frame and title bar of windows with a caption or border.
void paintFrame(DeviceContext& dc, const Window& w) {
    Rect in = w.nonClientInsets();
    // Without insets there is neither border nor caption, and the window's background is left as
    // it was.
    if (in == Rect{}) return;
    Rect all = Rect::fromSize(0, 0, w.rect().width(), w.rect().height());
    // Covers the client area too; the window and its children are painted over it afterwards.
    dc.fillRect(all, systemColor(SystemColor::buttonFace));
    dc.draw3dRect(all, systemColor(SystemColor::buttonHighlight), systemColor(SystemColor::buttonDarkShadow));
    if (w.hasStyle(style::caption)) {
        // The left inset also serves as the upper margin, and one row stays free above the client
        // area. Insets of 3 left, 22 top and 3 right in a window 200 wide give {3, 3, 197, 21}.
        Rect bar{in.left, in.left, all.right - in.right, in.top - 1};
        dc.fillRect(bar, systemColor(SystemColor::highlight));
        // A copy, so that the window's own font does not turn bold.
        Font bold = w.font();
        bold.weight = 700;
        dc.drawText(bar.inflate(-3, 0), w.text(), bold, systemColor(SystemColor::highlightText));
    }
}

// Assigning replaces entries already in the table under these names and leaves all others alone.
void registerPlainLooks(std::map<std::string, PaintRoutine, std::less<>>& table) {
    table["Static"] = &paintStatic;
    table["Button"] = &paintButton;
    table["Edit"] = &paintEdit;
    table["ComboBox"] = &paintCombo;
    table["ListBox"] = &paintList;
    table["TabControl"] = &paintTabs;
    table["ToolTip"] = &paintNothing;
    table["Dialog"] = &paintNothing;
}

}  // namespace ui::detail
