// The classic desktop look of every standard control: grey face, two-pixel
// sunken fields, raised 3-D buttons, etched group boxes, a tab control whose
// selected tab stands forward, title bars with a colour gradient. Sizes come
// from the control's font, so a dialog keeps its proportions at any size.
//
// Sections: shared pieces (edges, labels, marks, scroll bars); static and
// picture; buttons; edit; combo box and its open list; list box; tab
// control; tooltip; pop-up menu; frames and title bars; registration.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/paint.h"
#include "ui/scroll_bar.h"
#include "ui/windowed_dialogs.h"

namespace ui::detail {

namespace {

// --- Shared pieces ------------------------------------------------------------------

Color sys(SystemColor c) { return systemColor(c); }

// Two-pixel edges, the classic way: the outer ring and the inner ring each
// have their own light and dark side.
void sunkenEdge(DeviceContext& dc, const Rect& r) {
    // The outer ring runs from shadow to highlight and the inner one from dark shadow to face.
    // raisedEdge uses the same four colours but puts the dark shadow on the outer ring, so it is
    // not simply this edge with its sides swapped.
    dc.draw3dRect(r, sys(SystemColor::buttonShadow), sys(SystemColor::buttonHighlight));
    dc.draw3dRect(r.inflate(-1, -1), sys(SystemColor::buttonDarkShadow), sys(SystemColor::buttonFace));
}

// The edge covers two pixels on each side, and painters that put content inside inset by at least
// that much.
void raisedEdge(DeviceContext& dc, const Rect& r) {
    dc.draw3dRect(r, sys(SystemColor::buttonHighlight), sys(SystemColor::buttonDarkShadow));
    dc.draw3dRect(r.inflate(-1, -1), sys(SystemColor::buttonFace), sys(SystemColor::buttonShadow));
}

void etchedRect(DeviceContext& dc, const Rect& r) {
    // Two one-pixel frames, one shifted by a pixel down and right. The shadow frame comes second,
    // so it wins where the two cross and the groove looks lit from the top left.
    dc.frameRect({r.left + 1, r.top + 1, r.right, r.bottom}, sys(SystemColor::buttonHighlight));
    dc.frameRect({r.left, r.top, r.right - 1, r.bottom - 1}, sys(SystemColor::buttonShadow));
}

// Labels carry '&' before the mnemonic letter; "&&" is a plain ampersand.
std::string visibleLabel(std::string_view text) { return captionText(text); }

// Draws the line under a label's mnemonic letter, with the geometry that
// drawText uses for one line in `r`.
void mnemonicUnderline(DeviceContext& dc, const Rect& r, std::string_view shown, int at, const Font& font,
                       TextAlign align, Color color) {
    // The position refers to the shown text, after the '&' signs are taken out. A negative value
    // means the label has no mnemonic.
    if (at < 0 || size_t(at) >= shown.size()) return;
    size_t next = size_t(at) + 1;
    // The whole character, when it is more than one byte.
    while (next < shown.size() && (static_cast<unsigned char>(shown[next]) & 0xC0) == 0x80) ++next;
    Size all = dc.textExtent(shown, font);
    // The start of the line has to be found exactly as drawText aligns it, or the underline drifts
    // away from its letter.
    int x = r.left;
    if (align == TextAlign::center) x = r.left + (r.width() - all.width) / 2;
    if (align == TextAlign::right) x = r.right - all.width;
    // Measures the text up to the letter and then through it, so the line spans precisely that
    // letter at the place where it was drawn.
    int x0 = x + dc.textExtent(shown.substr(0, size_t(at)), font).width;
    int x1 = x + dc.textExtent(shown.substr(0, next), font).width;
    // The line lies inside the bottom of the text box, an eighth of its height up but at least one
    // pixel. In a 20-pixel row with text 16 high: 2 + 16 - 2 = 16.
    int y = r.top + (r.height() - all.height) / 2 + all.height - std::max(1, all.height / 8);
    // The last pixel of the letter's width is left free, so the line does not run into the next
    // letter. Lines that would fall outside the row are dropped.
    if (x1 > x0 + 1 && y >= r.top && y < r.bottom) dc.fillRect({x0, y, x1 - 1, y + 1}, color);
}

// One line of text; disabled text is embossed (a light copy one pixel down
// and right under a grey one), as the classic controls show it. The
// mnemonic letter is underlined.
void label(DeviceContext& dc, const Rect& r, std::string_view text, const Font& font, bool enabled,
           TextAlign align = TextAlign::left, Color color = sys(SystemColor::buttonText)) {
    std::string shown = visibleLabel(text);
    int at = mnemonicIndex(text);
    if (enabled) {
        dc.drawText(r, shown, font, color, align);
        mnemonicUnderline(dc, r, shown, at, font, align, color);
        return;
    }
    // The light copy must go first; the grey text then covers it except for the one-pixel rim that
    // gives the embossed look.
    dc.drawText(r.offset(1, 1), shown, font, sys(SystemColor::buttonHighlight), align);
    mnemonicUnderline(dc, r.offset(1, 1), shown, at, font, align, sys(SystemColor::buttonHighlight));
    dc.drawText(r, shown, font, sys(SystemColor::grayText), align);
    mnemonicUnderline(dc, r, shown, at, font, align, sys(SystemColor::grayText));
}

void wrappedLabel(DeviceContext& dc, const Rect& r, std::string_view text, const Font& font, bool enabled,
                  TextAlign align) {
    std::string shown = visibleLabel(text);
    // Text that takes one line gets its mnemonic underlined (FIXME: not
    // where the text wraps).
    Size one = dc.textExtent(shown, font);
    bool oneLine = shown.find('\n') == std::string::npos && one.width <= r.width();
    // The underline is placed in a strip one line high at the top, because wrapped text starts
    // there and is not centred vertically as in label.
    Rect line{r.left, r.top, r.right, r.top + one.height};
    int at = oneLine ? mnemonicIndex(text) : -1;
    if (enabled) {
        dc.drawWrappedText(r, shown, font, sys(SystemColor::windowText), align);
        mnemonicUnderline(dc, line, shown, at, font, align, sys(SystemColor::windowText));
        return;
    }
    dc.drawWrappedText(r.offset(1, 1), shown, font, sys(SystemColor::buttonHighlight), align);
    mnemonicUnderline(dc, line.offset(1, 1), shown, at, font, align, sys(SystemColor::buttonHighlight));
    dc.drawWrappedText(r, shown, font, sys(SystemColor::grayText), align);
    mnemonicUnderline(dc, line, shown, at, font, align, sys(SystemColor::grayText));
}

// A small solid triangle pointing down (or up), centred in `r`.
void arrowGlyph(DeviceContext& dc, const Rect& r, bool down, Color color) {
    Point m = r.center();
    // Four rows, 7, 5, 3 and 1 pixels wide. Pointing down, the widest row is two pixels above the
    // centre and the tip one below; pointing up, the rows are stacked from below.
    for (int i = 0; i < 4; ++i) {
        int y = down ? m.y - 2 + i : m.y + 1 - i;
        dc.fillRect({m.x - 3 + i, y, m.x + 4 - i, y + 1}, color);
    }
}

// The classic check mark: seven columns, each three pixels high.
void checkGlyph(DeviceContext& dc, Point origin, Color color) {
    // Each number is the distance from the top at which that column starts. The stroke falls to
    // its lowest point in the third column and climbs to the right end, so the mark fills a 7 by 7
    // square.
    static constexpr int top[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int c = 0; c < 7; ++c)
        dc.fillRect(Rect::fromSize(origin.x + c, origin.y + top[c], 1, 3), color);
}

// A small solid triangle pointing left (or right), centred in `r`.
void sideArrowGlyph(DeviceContext& dc, const Rect& r, bool right, Color color) {
    Point m = r.center();
    // The same triangle as arrowGlyph turned on its side: four columns, 7, 5, 3 and 1 pixels high.
    for (int i = 0; i < 4; ++i) {
        int x = right ? m.x - 2 + i : m.x + 1 - i;
        dc.fillRect({x, m.y - 3 + i, x + 1, m.y + 4 - i}, color);
    }
}

// `forward` means down on a vertical bar and right on a horizontal one. A disabled button keeps
// its raised edge and only its arrow turns grey.
void scrollButton(DeviceContext& dc, const Rect& r, bool vertical, bool forward, bool enabled, bool down) {
    dc.fillRect(r, sys(SystemColor::buttonFace));
    Color ink = sys(enabled ? SystemColor::buttonText : SystemColor::grayText);
    if (down) {
        // Held down: flat with a shadow line, the glyph one pixel on.
        dc.frameRect(r, sys(SystemColor::buttonShadow));
        Rect g = r.offset(1, 1);
        vertical ? arrowGlyph(dc, g, forward, ink) : sideArrowGlyph(dc, g, forward, ink);
        return;
    }
    raisedEdge(dc, r);
    vertical ? arrowGlyph(dc, r, forward, ink) : sideArrowGlyph(dc, r, forward, ink);
}

// A picture greyed for a disabled button: light pixels stay, the rest
// turns into the shadow colour.
Bitmap greyed(const Bitmap& b) {
    Bitmap out = b;
    for (uint32_t& p : out.pixels()) {
        Color c = Color::fromArgb(p);
        // Weighted brightness on a scale of 0 to 255. Pure yellow gives (255*30 + 255*59) / 100 =
        // 226 and becomes the highlight colour; an even grey of 200 is not above the limit and
        // becomes shadow.
        int lum = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
        Color g = lum > 200 ? sys(SystemColor::buttonHighlight) : sys(SystemColor::buttonShadow);
        // The pixel's own alpha is kept, so soft edges and transparent parts of the picture look
        // the same when greyed.
        g.a = c.a;
        p = g.argb();
    }
    return out;
}

// --- Static and picture ----------------------------------------------------------------

void paintStatic(DeviceContext& dc, const Window& w) {
    const auto& s = static_cast<const Static&>(w);
    Rect r = w.clientRect();
    bool centreImage = w.hasStyle(style::stat::centerImage);
    switch (s.kind()) {
    case style::stat::blackFrame: dc.frameRect(r, sys(SystemColor::windowFrame)); return;
    case style::stat::etchedFrame: etchedRect(dc, r); return;
    case style::stat::bitmap:
    case style::stat::icon: {
        const Bitmap& image = s.kind() == style::stat::bitmap ? s.bitmap() : s.icon().image;
        // Only an icon brings its own mask; a bitmap is drawn whole.
        const Mask* mask = s.kind() == style::stat::icon ? &s.icon().mask : nullptr;
        Point at{0, 0};
        if (centreImage) at = {(r.width() - image.width()) / 2, (r.height() - image.height()) / 2};
        // The grey copy is a temporary that lives until the end of the full expression, long
        // enough for the call to use it.
        dc.drawBitmap(w.isEnabled() ? image : greyed(image), at, mask);
        if (w.hasStyle(style::stat::sunken)) dc.draw3dRect(r, sys(SystemColor::buttonShadow), sys(SystemColor::buttonHighlight));
        return;
    }
    default: break;
    }
    Rect text = r;
    if (w.hasStyle(style::stat::sunken)) {
        dc.draw3dRect(r, sys(SystemColor::buttonShadow), sys(SystemColor::buttonHighlight));
        // The text moves inside the sunken line so that it does not touch it.
        text = r.inflate(-2, -1);
    }
    TextAlign align = s.kind() == style::stat::center  ? TextAlign::center
                      : s.kind() == style::stat::right ? TextAlign::right
                                                        : TextAlign::left;
    // For text, the centre-image style means one line centred vertically without wrapping; other
    // text starts at the top and wraps.
    if (centreImage)
        label(dc, text, w.text(), w.font(), w.isEnabled(), align, sys(SystemColor::windowText));
    else
        wrappedLabel(dc, text, w.text(), w.font(), w.isEnabled(), align);
}

// --- Buttons -----------------------------------------------------------------------------

void paintGroupBox(DeviceContext& dc, const Window& w) {
    Rect r = w.clientRect();
    int h = textExtent(w.font(), "X").height;
    // The frame begins half a text line down, so that the caption sits on the line. The caption's
    // strip is filled afterwards to break the line, which fixes the order of these steps.
    etchedRect(dc, {r.left, r.top + h / 2, r.right, r.bottom});
    std::string caption = visibleLabel(w.text());
    if (caption.empty()) return;
    Size t = textExtent(w.font(), caption);
    // The strip is two pixels wider than the text on each side and stops 6 pixels before the right
    // end. In a box 100 wide, a caption of 50 gets a strip of 54 and a very long one gets 88.
    Rect under = Rect::fromSize(r.left + 6, r.top, std::min(t.width + 4, std::max(0, r.width() - 12)), h);
    dc.fillRect(under, dialogBackground());
    label(dc, under.offset(2, 0), w.text(), w.font(), w.isEnabled());
}

void paintPushFace(DeviceContext& dc, const Button& b, bool down) {
    Rect r = b.clientRect();
    // Only check boxes and radio buttons drawn as buttons can be latched or mixed; a true push
    // button ignores its check state here.
    bool pushButton = b.isPushButton();
    bool latched = !pushButton && b.check() == CheckState::checked;
    bool mixed = !pushButton && b.check() == CheckState::indeterminate;
    bool flat = b.hasStyle(style::button::flat);
    Color face = sys(SystemColor::buttonFace);
    // A latched push-like box shows a lighter, checkered face.
    dc.fillRect(r, face);
    if (latched || mixed) {
        dc.fillChecker(r.inflate(-2, -2), face, sys(SystemColor::buttonHighlight));
    }
    Rect body = r;
    // The default button loses one pixel all round to its dark frame, and edge, content and focus
    // rectangle then follow the smaller body.
    if (b.isDefault() && pushButton) {
        dc.frameRect(r, sys(SystemColor::windowFrame));
        body = r.inflate(-1, -1);
    }
    if (flat) {
        // A flat button shows a press only by a darker frame; this case comes first and so
        // replaces the raised and sunken edges.
        dc.frameRect(body, sys(down ? SystemColor::buttonDarkShadow : SystemColor::buttonShadow));
    } else if (down && pushButton) {
        dc.frameRect(body, sys(SystemColor::buttonShadow));
    } else if (down || latched || mixed) {
        sunkenEdge(dc, body);
    } else {
        raisedEdge(dc, body);
    }
    // Pressed or latched content moves one pixel down and right with the face. The mixed state is
    // sunken but does not shift its content.
    int shift = down || latched ? 1 : 0;
    Rect content = body.inflate(-3, -3).offset(shift, shift);
    const Bitmap* picture = nullptr;
    const Mask* mask = nullptr;
    // An icon takes precedence over a bitmap when the button has been given both. The mask always
    // comes from the same source as the picture.
    if (!b.icon().isNull()) {
        picture = &b.icon().image;
        mask = &b.icon().mask;
    } else if (!b.bitmap().isNull()) {
        picture = &b.bitmap();
        mask = &b.bitmapMask();
    }
    // An icon or bitmap button shows its picture alone; a text button that
    // was given a picture shows both.
    const bool pictureOnly = b.hasStyle(style::button::icon) || b.hasStyle(style::button::bitmap);
    // The grey copy is held in a local because drawButtonContent receives a pointer to it. The
    // original mask still fits, since greyed changes colours and not the size.
    const Bitmap shown = picture && !b.isEnabled() ? greyed(*picture) : Bitmap();
    // The text is dropped only when there really is a picture; a button of icon or bitmap style
    // without one falls back to its text.
    drawButtonContent(dc, content, picture && !b.isEnabled() ? &shown : picture, mask,
                      picture && pictureOnly ? std::string_view() : std::string_view(b.text()), b.font(),
                      b.isEnabled());
    if (b.hasFocus()) dc.focusRect(body.inflate(-3, -3), sys(SystemColor::windowText));
}

void paintMarkBox(DeviceContext& dc, const Button& b, const Rect& box) {
    bool pressed = b.isPressed();
    bool enabled = b.isEnabled();
    // The field turns grey while the mouse button is held on it, which is the only sign of a press
    // that this mark shows.
    Color field = sys(pressed || !enabled ? SystemColor::buttonFace : SystemColor::window);
    if (b.isRadio()) {
        // The classic twelve-pixel circle, pixel by pixel: s shadow, d dark
        // shadow, h highlight, f face, w the field, x the dot when checked.
        static constexpr const char* kRadio[12] = {
            "....ssss....", "..ssddddss..", ".sddwwwwddh.", ".sdwwwwwwfh.", "sdwwwxxwwwfh", "sdwwxxxxwwfh",
            "sdwwxxxxwwfh", "sdwwwxxwwwfh", ".sdwwwwwwfh.", ".sffwwwwffh.", "..hhffffhh..", "....hhhh....",
        };
        // An unchecked button paints the dot's pixels in the field colour, so one pattern serves
        // both states.
        Color dot = b.check() == CheckState::checked ? sys(enabled ? SystemColor::windowText : SystemColor::grayText)
                                                     : field;
        for (int y = 0; y < 12; ++y) {
            // Runs of one colour become one rectangle each.
            for (int x = 0; x < 12;) {
                // `end` goes to the first pixel of another kind, and the loop continues from
                // there. Dots mark pixels outside the circle; they are skipped and the background
                // stays visible.
                char k = kRadio[y][x];
                int end = x + 1;
                while (end < 12 && kRadio[y][end] == k) ++end;
                Color c{};
                bool paint = true;
                switch (k) {
                case 's': c = sys(SystemColor::buttonShadow); break;
                case 'd': c = sys(SystemColor::buttonDarkShadow); break;
                case 'h': c = sys(SystemColor::buttonHighlight); break;
                case 'f': c = sys(SystemColor::buttonFace); break;
                case 'w':
                case ' ': c = field; break;
                case 'x': c = dot; break;
                default: paint = false; break;
                }
                if (paint) dc.fillRect({box.left + x, box.top + y, box.left + end, box.top + y + 1}, c);
                x = end;
            }
        }
        return;
    }
    bool mixed = b.check() == CheckState::indeterminate;
    // The third state: a grey mark on a checkered field.
    if (mixed) dc.fillChecker(box, sys(SystemColor::buttonFace), sys(SystemColor::buttonHighlight));
    else dc.fillRect(box, field);
    // The edge is drawn over the filled box, so the fill may cover the full square.
    sunkenEdge(dc, box);
    // The 7-pixel mark is centred in the 13-pixel box: (13 - 7) / 2 = 3. A mixed box uses the same
    // mark in grey.
    if (b.check() != CheckState::unchecked)
        checkGlyph(dc, {box.left + 3, box.top + 3},
                   sys(mixed || !enabled ? SystemColor::buttonShadow : SystemColor::windowText));
}

void paintButton(DeviceContext& dc, const Window& w) {
    const auto& b = static_cast<const Button&>(w);
    // Group boxes are dealt with first, then everything that looks like a push button; what is
    // left are check boxes and radio buttons with a mark and a label.
    if (b.kind() == style::button::groupBox) {
        paintGroupBox(dc, w);
        return;
    }
    if (b.isPushButton() || w.hasStyle(style::button::pushLike)) {
        paintPushFace(dc, b, b.isPressed());
        return;
    }
    Rect r = w.clientRect();
    // The sizes are tied to the drawings in paintMarkBox: the circle pattern has 12 rows and
    // columns, and the check mark is centred for a box of 13.
    int side = b.isRadio() ? 12 : 13;
    bool textLeft = w.hasStyle(style::button::leftText);
    int boxLeft = textLeft ? r.right - side : r.left;
    Rect box = Rect::fromSize(boxLeft, r.top + (r.height() - side) / 2, side, side);
    paintMarkBox(dc, b, box);
    std::string shown = visibleLabel(w.text());
    Size t = textExtent(w.font(), shown);
    // The label gets the rest of the row with 4 pixels between it and the box, and is aligned
    // towards the box on whichever side that lies.
    Rect text = textLeft ? Rect{r.left, r.top, box.left - 4, r.bottom} : Rect{box.right + 4, r.top, r.right, r.bottom};
    label(dc, text, w.text(), w.font(), w.isEnabled(), textLeft ? TextAlign::right : TextAlign::left);
    // An empty label gets no focus rectangle, as there would be nothing to put it round.
    if (b.hasFocus() && !shown.empty()) {
        // The rectangle surrounds the text and not the whole row, and is limited to the space
        // there is. It is anchored at the right end when the text stands to the left of the box.
        int width = std::min(t.width + 2, text.width());
        int left = textLeft ? text.right - width - 1 : text.left - 1;
        int top = r.top + (r.height() - t.height) / 2 - 1;
        dc.focusRect(Rect::fromSize(left, std::max(r.top, top), width + 2, std::min(r.height(), t.height + 2)),
                     sys(SystemColor::windowText));
    }
}

// --- Edit ------------------------------------------------------------------------------------

// One line of an edit: the text, the selected part on the highlight colour
// and the caret, `x` already scrolled.
void editLine(DeviceContext& dc, const Edit& e, const Rect& row, std::string_view line, int lineStart, int x,
              bool showSelection) {
    int s = 0, t = 0;
    e.selection(s, t);
    Color ink = sys(e.isEnabled() ? SystemColor::windowText : SystemColor::grayText);
    // The rectangle is widened to the full text, so a long line is not cut or shifted by drawText
    // itself; the clip set in paintEdit trims it to the field.
    dc.drawText({x, row.top, std::max(row.right, x + 1 + textExtent(e.font(), line).width), row.bottom}, line,
                e.font(), ink);
    // Turns positions in the whole text into positions in this line. For a line that starts at 10
    // with 5 bytes, a selection of 12..20 gives 2..5; one that ends before the line gives 0..0 and
    // nothing is drawn.
    int from = std::clamp(s - lineStart, 0, int(line.size()));
    int to = std::clamp(t - lineStart, 0, int(line.size()));
    if (showSelection && to > from) {
        int x0 = x + textExtent(e.font(), line.substr(0, size_t(from))).width;
        int x1 = x + textExtent(e.font(), line.substr(0, size_t(to))).width;
        Rect band{x0, row.top, x1, row.bottom};
        dc.save();
        // The line is drawn a second time in the highlight colour, clipped to the selected band.
        // Starting from the same x keeps the letters exactly where they were, which drawing only
        // the selected piece might not.
        dc.clip(band.intersect(row));
        dc.fillRect(band, sys(SystemColor::highlight));
        dc.drawText({x, row.top, x1 + 1, row.bottom}, line, e.font(), sys(SystemColor::highlightText));
        dc.restore();
    }
    // On lines other than the caret's this falls below 0 or beyond the line's length, so the caret
    // appears on its own line only. It is also bound to the focus and the desktop's blink state.
    int c = e.caret() - lineStart;
    if (e.hasFocus() && desktop().caretShown() && c >= 0 && c <= int(line.size())) {
        int cx = x + textExtent(e.font(), line.substr(0, size_t(c))).width;
        if (cx >= row.left - 1 && cx <= row.right) dc.fillRect({cx, row.top, cx + 1, row.bottom}, sys(SystemColor::windowText));
    }
}

void paintEdit(DeviceContext& dc, const Window& w) {
    const auto& e = static_cast<const Edit&>(w);
    Rect r = w.clientRect();
    bool greyField = e.isReadOnly() || !e.isEnabled();
    dc.fillRect(r, sys(greyField ? SystemColor::buttonFace : SystemColor::window));
    sunkenEdge(dc, r);
    std::string shown = w.text();
    // One star per byte, not per character, so that selection and caret, which are byte positions,
    // still fit the replaced text.
    if (w.hasStyle(style::edit::password)) shown.assign(shown.size(), '*');
    constexpr int in = Edit::kTextInset;
    Rect field = e.isMultiLine() ? e.textArea() : r.inflate(-in, -2);
    int lineHeight = e.lineHeight();
    dc.save();
    dc.clip(field);
    if (e.isMultiLine()) {
        int line = e.firstVisibleLine();
        size_t start = size_t(e.lineStart(line));
        // Starts at the first visible line and stops at the bottom of the field, so hidden lines
        // cost nothing. After a final line break `start` equals the text's size and one more,
        // empty line is drawn for the caret: "a\n" gives two rows.
        for (int y = in; start <= shown.size() && y < field.bottom; ++line, y += lineHeight) {
            size_t nl = shown.find('\n', start);
            size_t end = nl == std::string::npos ? shown.size() : nl;
            std::string_view row = std::string_view(shown).substr(start, end - start);
            // Only the shown row loses the carriage return; `start` still counts it, so positions
            // in later lines stay right.
            if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
            editLine(dc, e, {field.left, y, field.right, y + lineHeight}, row, int(start), field.left - e.scrollX(),
                     e.hasFocus());
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    } else {
        int textWidth = textExtent(w.font(), shown).width;
        int x = field.left - e.scrollX();
        // Centred and right-aligned placement apply only while the text fits; a longer text
        // follows the scroll position. On the right one pixel is kept free, which is where the
        // caret stands after the last character.
        if (textWidth < field.width()) {
            if (w.hasStyle(style::edit::center)) x = field.left + (field.width() - textWidth) / 2;
            if (w.hasStyle(style::edit::right)) x = field.right - textWidth - 1;
        }
        int top = r.top + (r.height() - lineHeight) / 2;
        editLine(dc, e, {field.left, top, field.right, top + lineHeight}, shown, 0, x, e.hasFocus());
    }
    // The clip has to go before the bars are painted, as it covers only the text field.
    dc.restore();
    if (e.isMultiLine()) {
        const ScrollBar& v = e.verticalBar();
        const ScrollBar& h = e.horizontalBar();
        paintScrollBar(dc, v, e.isEnabled());
        paintScrollBar(dc, h, e.isEnabled());
        // With both bars showing, the square where they meet belongs to neither and is filled
        // separately.
        if (!v.rect().isEmpty() && !h.rect().isEmpty())
            paintScrollCorner(dc, {v.rect().left, h.rect().top, v.rect().right, h.rect().bottom});
    }
}

// --- Combo box and its open list ---------------------------------------------------------

void paintItems(DeviceContext& dc, const Window& w, const Rect& area, int top, int count, int itemHeight,
                const std::function<std::string(int)>& textOf, const std::function<bool(int)>& selected,
                int caretItem, bool showCaret, const ComboBox* decorated = nullptr) {
    // Only a combo passes `decorated`; its entries may have something drawn before the text, and a
    // width of 0 means there is none.
    int decoration = decorated ? decorated->itemDecorationWidth(itemHeight) : 0;
    // Only rows that touch the area are drawn. The last one may be cut off at the bottom, so a
    // partly visible entry still shows.
    for (int i = top, y = area.top; i < count && y < area.bottom; ++i, y += itemHeight) {
        Rect row{area.left, y, area.right, std::min(area.bottom, y + itemHeight)};
        bool on = selected(i);
        if (on) dc.fillRect(row, sys(SystemColor::highlight));
        Color ink = on ? sys(SystemColor::highlightText) : sys(w.isEnabled() ? SystemColor::windowText : SystemColor::grayText);
        Rect text = row.inflate(-2, 0);
        if (decoration > 0) {
            // The decoration is told whether the row is highlighted, so it can pick matching
            // colours; the text then starts 3 pixels behind it.
            decorated->paintItemDecoration(dc, i, {text.left, row.top, text.left + decoration, row.bottom}, on);
            text.left += decoration + 3;
        }
        dc.drawText(text, textOf(i), w.font(), ink);
        if (showCaret && i == caretItem) dc.focusRect(row, on ? sys(SystemColor::highlightText) : sys(SystemColor::windowText));
    }
}

void paintCombo(DeviceContext& dc, const Window& w) {
    const auto& c = static_cast<const ComboBox&>(w);
    Rect r = w.clientRect();
    bool enabled = w.isEnabled();
    if (c.kind() == style::combo::simple) {
        // An edit on top of a list that is always open.
        int line = textExtent(w.font(), "X").height + 6;
        // The edit part takes one line of text plus 6 pixels, or less when the control itself is
        // lower.
        Rect edit{r.left, r.top, r.right, std::min(r.bottom, r.top + line)};
        dc.fillRect(edit, sys(enabled ? SystemColor::window : SystemColor::buttonFace));
        sunkenEdge(dc, edit);
        dc.drawText(edit.inflate(-3, -2), w.text(), w.font(), sys(enabled ? SystemColor::windowText : SystemColor::grayText));
        Rect list{r.left, edit.bottom + 1, r.right, r.bottom};
        if (list.isEmpty()) return;
        dc.fillRect(list, sys(SystemColor::window));
        sunkenEdge(dc, list);
        int h = textExtent(w.font(), "X").height + 2;
        // The list always starts at entry 0 and has neither scroll bar nor caret; the selected
        // entry is highlighted whether or not the combo has the focus.
        paintItems(dc, w, list.inflate(-2, -2), 0, c.count(), h, [&](int i) { return c.itemText(i); },
                   [&](int i) { return i == c.curSel(); }, -1, false, &c);
        return;
    }
    dc.fillRect(r, sys(enabled ? SystemColor::window : SystemColor::buttonFace));
    sunkenEdge(dc, r);
    // In a very narrow combo the arrow button takes at most half the width.
    int arrowWidth = std::min(ListBox::kScrollBarWidth, r.width() / 2);
    Rect button{r.right - 2 - arrowWidth, r.top + 2, r.right - 2, r.bottom - 2};
    dc.fillRect(button, sys(SystemColor::buttonFace));
    if (c.isDroppedDown()) dc.frameRect(button, sys(SystemColor::buttonShadow));
    else raisedEdge(dc, button);
    arrowGlyph(dc, button.offset(c.isDroppedDown() ? 1 : 0, c.isDroppedDown() ? 1 : 0), true,
               sys(enabled ? SystemColor::buttonText : SystemColor::grayText));
    Rect field{r.left + 3, r.top + 3, button.left - 1, r.bottom - 3};
    if (!c.hasEditPart()) {
        // While the list is open the highlight belongs to the list, so the closed part goes back
        // to its normal colours.
        bool focused = c.hasFocus() && !c.isDroppedDown();
        if (focused) {
            dc.fillRect(field, sys(SystemColor::highlight));
            dc.focusRect(field, sys(SystemColor::highlightText));
        }
        Color ink = focused ? sys(SystemColor::highlightText) : sys(enabled ? SystemColor::windowText : SystemColor::grayText);
        Rect text = field.inflate(-1, 0);
        // The decoration is asked for only when an entry is selected, since without one there is
        // no index to pass.
        if (int decoration = c.curSel() >= 0 ? c.itemDecorationWidth(field.height()) : 0; decoration > 0) {
            c.paintItemDecoration(dc, c.curSel(), {field.left, field.top, field.left + decoration, field.bottom}, focused);
            text.left = field.left + decoration + 3;
        }
        dc.drawText(text, w.text(), w.font(), ink);
        return;
    }
    // The edit part: text, selection and caret as an edit shows them.
    int s = 0, t = 0;
    c.editSelection(s, t);
    std::string_view text = w.text();
    Color ink = sys(enabled ? SystemColor::windowText : SystemColor::grayText);
    Rect row = field.inflate(-1, 0);
    dc.drawText(row, text, w.font(), ink);
    if (c.hasFocus()) {
        // The stored selection is limited to the present text length before it is used for
        // cutting, because substr throws when the start lies beyond the end.
        int from = std::clamp(s, 0, int(text.size())), to = std::clamp(t, 0, int(text.size()));
        int x0 = row.left + textExtent(w.font(), text.substr(0, size_t(from))).width;
        int x1 = row.left + textExtent(w.font(), text.substr(0, size_t(to))).width;
        // As in editLine, the text is drawn again under a clip for the selected part. The caret
        // shows only when nothing is selected; both ends then coincide, so x0 is its place.
        if (to > from) {
            Rect band = Rect{x0, row.top, x1, row.bottom}.intersect(row);
            dc.save();
            dc.clip(band);
            dc.fillRect(band, sys(SystemColor::highlight));
            dc.drawText(row, text, w.font(), sys(SystemColor::highlightText));
            dc.restore();
        } else if (desktop().caretShown()) {
            dc.fillRect({x0, row.top + 1, x0 + 1, row.bottom - 1}, sys(SystemColor::windowText));
        }
    }
}

void paintComboList(DeviceContext& dc, const Window& w) {
    const auto& l = static_cast<const ComboListWindow&>(w);
    ComboBox* c = l.combo();
    Rect r = w.clientRect();
    dc.fillRect(r, sys(SystemColor::window));
    // The list can outlive its combo for a moment; it then shows an empty field.
    if (!c) return;
    Rect items = r;
    if (l.hasScrollBar()) {
        // The strip has to be as wide as the one ComboListWindow::itemAt leaves out of its hit
        // test, or clicks near the edge would miss what is shown.
        items.right -= ScrollBar::kThickness;
        // The open list keeps no bar object of its own; this one exists for a single paint and
        // only gives the shapes their positions.
        ScrollBar bar;
        bar.setRect({items.right, r.top, r.right, r.bottom});
        bar.setRange(c->count(), l.visibleCount(), l.topIndex());
        paintScrollBar(dc, bar, true);
    }
    // The combo is passed as the window, so the rows use its font and enabled state. The highlight
    // follows the entry under the mouse and not the combo's selection.
    paintItems(dc, *c, items, l.topIndex(), c->count(), l.itemHeight(), [&](int i) { return c->itemText(i); },
               [&](int i) { return i == l.hotItem(); }, -1, false, c);
}

// --- List box ----------------------------------------------------------------------------------

void paintList(DeviceContext& dc, const Window& w) {
    const auto& l = static_cast<const ListBox&>(w);
    Rect r = w.clientRect();
    dc.fillRect(r, sys(SystemColor::window));
    sunkenEdge(dc, r);
    Rect items = l.itemArea();
    // Each of these calls brings both bars up to date, so position and range fit the current
    // entries. A bar that is not needed has an empty rectangle and paintScrollBar draws nothing
    // for it.
    const ScrollBar& v = l.verticalBar();
    const ScrollBar& h = l.horizontalBar();
    paintScrollBar(dc, v, w.isEnabled());
    paintScrollBar(dc, h, w.isEnabled());
    if (!v.rect().isEmpty() && !h.rect().isEmpty()) paintScrollCorner(dc, {v.rect().left, h.rect().top, v.rect().right, h.rect().bottom});
    dc.save();
    dc.clip(items);
    // Scrolled sideways, the rows are as wide as the widest entry.
    Rect rows = items;
    rows.left -= l.scrollX();
    // With an area from 0 to 100, a widest entry of 180 and an offset of 30, rows run from -30 to
    // 150. The highlight therefore covers the full row at any offset, and the clip hides what lies
    // outside.
    if (l.scrollX() > 0 || l.hasHorizontalScrollBar()) rows.right = std::max(items.right, rows.left + h.total());
    paintItems(dc, w, rows, l.topIndex(), l.count(), l.itemHeight(), [&](int i) { return l.itemText(i); },
               [&](int i) { return l.isSelected(i); }, l.curSel(), l.hasFocus());
    dc.restore();
}

// --- Tab control --------------------------------------------------------------------------------

void paintTabs(DeviceContext& dc, const Window& w) {
    const auto& t = static_cast<const TabControl&>(w);
    Rect r = w.clientRect();
    Rect display = t.adjustRect(TabControl::Adjust::toDisplay, r);
    // Without tabs there is no first rectangle to ask. The display area starts one row height and
    // 4 pixels down, so taking off the 4 gives the same line.
    int rowBottom = t.count() > 0 ? t.itemRect(0).bottom : display.top - 4;
    Rect pane{r.left, rowBottom, r.right, r.bottom};
    raisedEdge(dc, pane);
    Color light = sys(SystemColor::buttonHighlight), shadow = sys(SystemColor::buttonShadow),
          dark = sys(SystemColor::buttonDarkShadow);
    auto drawTab = [&](int i, bool selected) {
        Rect tab = t.itemRect(i);
        // The selected tab is two pixels wider on each side and reaches one pixel into the pane,
        // where it covers the pane's upper edge and seems joined to it. The others start two
        // pixels lower.
        Rect body = selected ? Rect{tab.left - 2, tab.top, tab.right + 2, tab.bottom + 1}
                             : Rect{tab.left, tab.top + 2, tab.right, tab.bottom};
        dc.fillRect(body, sys(SystemColor::buttonFace));
        // Thin strips build the outline: light on the left and top, dark and shadow on the right.
        // The single pixels at the corners make them look rounded, and the bottom stays open.
        dc.fillRect({body.left, body.top + 2, body.left + 1, body.bottom}, light);
        dc.fillRect({body.left + 1, body.top + 1, body.left + 2, body.top + 2}, light);
        dc.fillRect({body.left + 2, body.top, body.right - 2, body.top + 1}, light);
        dc.fillRect({body.right - 2, body.top + 1, body.right - 1, body.top + 2}, dark);
        dc.fillRect({body.right - 1, body.top + 2, body.right, body.bottom}, dark);
        dc.fillRect({body.right - 2, body.top + 2, body.right - 1, body.bottom}, shadow);
        // The selected tab's text is lifted by one pixel, which adds to the effect of standing
        // forward.
        Rect text = body.offset(0, selected ? -1 : 0);
        label(dc, text, t.itemText(i), w.font(), w.isEnabled(), TextAlign::center);
        if (selected && t.hasFocus()) dc.focusRect(text.inflate(-3, -3), sys(SystemColor::windowText));
    };
    // The selected tab goes last because it overlaps its neighbours; drawn in order, the next tab
    // would cover its right side.
    for (int i = 0; i < t.count(); ++i)
        if (i != t.curSel()) drawTab(i, false);
    if (t.curSel() >= 0) drawTab(t.curSel(), true);
}

// --- Tooltip ----------------------------------------------------------------------------------------

void paintToolTip(DeviceContext& dc, const Window& w) {
    Rect r = w.clientRect();
    dc.fillRect(r, sys(SystemColor::infoBackground));
    dc.frameRect(r, sys(SystemColor::windowFrame));
    dc.drawText(r.inflate(-4, -2), w.text(), w.font(), sys(SystemColor::infoText));
}

// --- Pop-up menu ---------------------------------------------------------------------------------------

void paintMenu(DeviceContext& dc, const Window& w) {
    const auto& m = static_cast<const PopupMenuWindow&>(w);
    Rect r = w.clientRect();
    dc.fillRect(r, sys(SystemColor::buttonFace));
    raisedEdge(dc, r);
    // Positions are added up item by item, since separators and entries differ in height. Changes
    // to these heights have to agree with the code that sizes the menu and finds the item under
    // the mouse.
    const auto& items = m.menu().items();
    int h = PopupMenu::itemHeight(w.font());
    int y = PopupMenuWindow::kMargin;
    for (size_t i = 0; i < items.size(); ++i) {
        const PopupMenu::Item& item = items[i];
        if (item.isSeparator()) {
            int mid = y + PopupMenu::separatorHeight() / 2 - 1;
            // A separator is an etched line: a shadow row with a highlight row right under it, in
            // the middle of its height.
            dc.fillRect({r.left + 3, mid, r.right - 3, mid + 1}, sys(SystemColor::buttonShadow));
            dc.fillRect({r.left + 3, mid + 1, r.right - 3, mid + 2}, sys(SystemColor::buttonHighlight));
            y += PopupMenu::separatorHeight();
            continue;
        }
        Rect row{r.left + 3, y, r.right - 3, y + h};
        bool hot = int(i) == m.hotItem();
        bool enabled = item.state != MenuItemState::disabled;
        if (hot) dc.fillRect(row, sys(SystemColor::highlight));
        Color ink = hot ? sys(SystemColor::highlightText) : sys(SystemColor::buttonText);
        // The check mark is 7 pixels high, so this centres it in the row. It takes the row's ink
        // and stays visible on the highlight.
        if (item.state == MenuItemState::checked) checkGlyph(dc, {row.left + 5, row.top + (h - 7) / 2}, ink);
        Rect text{row.left + PopupMenuWindow::kTextLeft, row.top, row.right - 8, row.bottom};
        // A disabled entry under the mouse is drawn in plain grey; the embossed form with its
        // light copy is kept for the normal menu background.
        if (enabled || hot)
            label(dc, text, item.text, w.font(), true, TextAlign::left, enabled ? ink : sys(SystemColor::grayText));
        else
            label(dc, text, item.text, w.font(), false);
        y += h;
    }
}

// Stands in the table for dialogs, so that the lookup by class name finds a routine for them
// although it draws nothing.
void paintNothing(DeviceContext&, const Window&) {}

// A top-level window is shown as the active one when it is, or when it owns
// the active one (a dialog whose message box is up keeps its bright bar).
bool looksActive(const Window& w) {
    // Follows the chain of owners up from the active window, so any number of nested dialogs keeps
    // all their owners bright. Without an active window the answer is no.
    for (Window* a = desktop().activeWindow(); a; a = a->owner())
        if (a == &w) return true;
    return false;
}

}  // namespace

void paintPlainWindow(DeviceContext&, const Window&) {}

// --- Frames and title bars ----------------------------------------------------------------------------

void paintFrame(DeviceContext& dc, const Window& w) {
    // The rectangle is used here as four thicknesses and not as a position. All zero means the
    // window has no frame to paint.
    Rect in = w.nonClientInsets();
    if (in == Rect{}) return;
    // Frame painting works in window coordinates with 0, 0 at the outer corner, not in those of
    // the client area.
    Rect all = Rect::fromSize(0, 0, w.rect().width(), w.rect().height());
    // Pop-ups without a title, such as the combo's list and its like, get a single dark line and
    // are finished.
    if (w.hasStyle(style::popup) && !w.hasStyle(style::caption)) {
        dc.frameRect(all, sys(SystemColor::windowFrame));
        return;
    }
    if (w.hasStyle(style::child) && !w.hasStyle(style::caption) && !w.hasStyle(style::thickFrame)) {
        // A bordered control: the outer ring of a sunken field.
        dc.draw3dRect(all, sys(SystemColor::buttonShadow), sys(SystemColor::buttonHighlight));
        return;
    }
    // Only the frame: the client area is the window's own to erase.
    Color face = sys(SystemColor::buttonFace);
    // Four strips round the client area: top and bottom over the full width, the sides only
    // between them, so no part is filled twice.
    dc.fillRect({0, 0, all.right, in.top}, face);
    dc.fillRect({0, all.bottom - in.bottom, all.right, all.bottom}, face);
    dc.fillRect({0, in.top, in.left, all.bottom - in.bottom}, face);
    dc.fillRect({all.right - in.right, in.top, all.right, all.bottom - in.bottom}, face);
    dc.draw3dRect(all, sys(SystemColor::buttonFace), sys(SystemColor::buttonDarkShadow));
    dc.draw3dRect(all.inflate(-1, -1), sys(SystemColor::buttonHighlight), sys(SystemColor::buttonShadow));
    if (!w.hasStyle(style::caption)) return;
    // The left thickness is also used as the distance from the top, as in.top includes the title
    // bar itself. One pixel is left between the bar and the client area.
    Rect bar{in.left, in.left, all.right - in.right, in.top - 1};
    bool active = looksActive(w);
    Color from = active ? Color::fromRgb(0x0A246A) : Color::fromRgb(0x808080);
    Color to = active ? Color::fromRgb(0xA6CAF0) : Color::fromRgb(0xC0C0C0);
    // Solid under the start of the title, then fading to the light colour.
    int solid = bar.width() / 3;
    int width = std::max(1, bar.width() - solid);
    // Drawn in strips two pixels wide. With a bar of 300 the first 100 stay solid; at 200 the
    // factor is (200 - 100) * 256 / 200 = 128, half way between the two colours.
    for (int x = bar.left; x < bar.right; x += 2) {
        int f = std::max(0, x - bar.left - solid) * 256 / width;
        // Works in int because the second colour may be darker in a channel, and an unsigned
        // difference would wrap round.
        auto mix = [f](uint8_t a, uint8_t b) { return uint8_t(a + (int(b) - int(a)) * f / 256); };
        dc.fillRect({x, bar.top, std::min(bar.right, x + 2), bar.bottom},
                    {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 255});
    }
    Font title = w.font();
    title.weight = 700;
    bool tool = w.hasStyle(style::toolWindow);
    // Tool windows get a title one unit smaller but never under 8. The size is stored as a
    // negative height, so -12 becomes -11.
    if (tool) title.height = -std::max(8, std::abs(title.height) - 1);
    int buttonSide = bar.height() - 4;
    Rect text = bar.inflate(-3, 0);
    // The window's small icon at the left end of a full title bar.
    if (const Icon& icon = w.windowIcon(Window::IconSize::small); !icon.isNull() && !tool) {
        int side = std::min(16, bar.height() - 2);
        if (side > 4) {
            Icon shown = scaleIcon(icon, {side, side});
            // An icon whose mask is empty is passed without one, so the picture is drawn as it is.
            dc.drawBitmap(shown.image, {bar.left + 2, bar.top + (bar.height() - side) / 2},
                          shown.mask.opaque.empty() ? nullptr : &shown.mask);
            text.left = bar.left + 2 + side + 3;
        }
    }
    if (w.hasStyle(style::sysMenu) && buttonSide > 4) {
        // The close box at the right end of the bar.
        Rect close = Rect::fromSize(bar.right - 2 - (buttonSide + 2), bar.top + 2, buttonSide + 2, buttonSide);
        dc.fillRect(close, sys(SystemColor::buttonFace));
        raisedEdge(dc, close);
        Point m = close.center();
        // The cross grows with the box: a side of 14 gives k = 3 and so 7 steps. Each step puts
        // down one piece on either diagonal, two pixels wide to make the strokes bold.
        int k = std::max(2, buttonSide / 4);
        for (int i = -k; i <= k; ++i) {
            dc.fillRect(Rect::fromSize(m.x + i - 1, m.y + i - 1, 2, 1), sys(SystemColor::buttonText));
            dc.fillRect(Rect::fromSize(m.x + i - 1, m.y - i - 1, 2, 1), sys(SystemColor::buttonText));
        }
        // The title ends before the close box, just as it begins after the icon, so neither is
        // written over.
        text.right = close.left - 2;
    }
    dc.drawText(text, w.text(), title, active ? sys(SystemColor::highlightText) : Color::fromRgb(0xD4D0C8));
}

// --- Registration -----------------------------------------------------------------------------------------

void registerClassicLooks(std::map<std::string, PaintRoutine, std::less<>>& table) {
    table["Static"] = &paintStatic;
    table["Button"] = &paintButton;
    table["Edit"] = &paintEdit;
    table["ComboBox"] = &paintCombo;
    table["ComboLBox"] = &paintComboList;
    table["ListBox"] = &paintList;
    table["TabControl"] = &paintTabs;
    table["ToolTip"] = &paintToolTip;
    table["PopupMenu"] = &paintMenu;
    table["Dialog"] = &paintNothing;
}

}  // namespace ui::detail

namespace ui {

void drawButtonContent(DeviceContext& dc, const Rect& content, const Bitmap* picture, const Mask* mask,
                       std::string_view text, const Font& font, bool enabled) {
    const bool hasPicture = picture && !picture->isNull();
    const std::string shown = detail::visibleLabel(text);
    if (!hasPicture) {
        // Without a picture the text is centred in the whole content area; this includes the case
        // of a picture that is present but empty.
        detail::label(dc, content, text, font, enabled, TextAlign::center);
        return;
    }
    const int top = content.top + (content.height() - picture->height()) / 2;
    if (shown.empty()) {
        dc.drawBitmap(*picture, {content.left + (content.width() - picture->width()) / 2, top}, mask);
        return;
    }
    // Picture and text side by side, the pair centred.
    constexpr int kGap = 4;
    // With a picture of 16 and text of 40 the pair is 60 wide, so in 100 pixels it starts at 20.
    // When it does not fit, it starts at the left edge and the picture stays whole.
    const int width = picture->width() + kGap + dc.textExtent(shown, font).width;
    const int left = content.left + std::max(0, (content.width() - width) / 2);
    dc.drawBitmap(*picture, {left, top}, mask);
    const Rect beside{left + picture->width() + kGap, content.top, content.right, content.bottom};
    detail::label(dc, beside, text, font, enabled, TextAlign::left);
}

// --- Scroll bars ------------------------------------------------------------------------------------------

void paintScrollBar(DeviceContext& dc, const ScrollBar& bar, bool enabled) {
    const Rect& r = bar.rect();
    if (r.isEmpty()) return;
    dc.fillRect(r, Color::fromRgb(0xEAE8E3));
    // A bar with nothing to scroll is drawn like a disabled one: grey arrows, no thumb.
    bool live = enabled && bar.canScroll();
    bool vertical = bar.isVertical();
    ScrollBar::Action held = bar.pressed();
    detail::scrollButton(dc, bar.backArrow(), vertical, false, live, live && held == ScrollBar::Action::lineBack);
    detail::scrollButton(dc, bar.forwardArrow(), vertical, true, live, live && held == ScrollBar::Action::lineForward);
    if (!live) return;
    Rect t = bar.thumb();
    // When the track leaves no room for a thumb only the arrows are shown.
    if (t.isEmpty()) return;
    // A held track darkens between the thumb and the pointer's end.
    if (held == ScrollBar::Action::pageBack || held == ScrollBar::Action::pageForward) {
        Rect tr = bar.track();
        // The dark part reaches from the thumb to the end of the track on the side being paged
        // towards. It is filled before the thumb, whose raised edge is then drawn clear of it.
        Rect part = vertical ? (held == ScrollBar::Action::pageBack ? Rect{tr.left, tr.top, tr.right, t.top}
                                                                    : Rect{tr.left, t.bottom, tr.right, tr.bottom})
                             : (held == ScrollBar::Action::pageBack ? Rect{tr.left, tr.top, t.left, tr.bottom}
                                                                    : Rect{t.right, tr.top, tr.right, tr.bottom});
        dc.fillRect(part, systemColor(SystemColor::buttonDarkShadow));
    }
    dc.fillRect(t, systemColor(SystemColor::buttonFace));
    detail::raisedEdge(dc, t);
}

void paintScrollCorner(DeviceContext& dc, const Rect& corner) {
    // The corner is plain face colour; an empty rectangle is accepted and draws nothing.
    if (!corner.isEmpty()) dc.fillRect(corner, systemColor(SystemColor::buttonFace));
}

}  // namespace ui
