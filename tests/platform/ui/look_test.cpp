// The classic look: every control kind in each of its states draws, and the
// states look different where a person would see the difference. Pictures
// are compared by region and by the colours that must (or must not) be in a
// region, never whole files, so that a new font does not break them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "ui/windowed_dialogs.h"

namespace {

using ui::Bitmap;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::SystemColor;
using ui::Window;
using ui::testing::Driver;
namespace st = ui::style;

Color sys(SystemColor c) { return ui::systemColor(c); }

// Pixels of `r` that differ between two pictures.
int differing(const Bitmap& a, const Bitmap& b, const Rect& r) {
    int n = 0;
    // Rectangles are half open: right and bottom lie one past the last pixel. A region of {0, 0,
    // 2, 2} compares four pixels, and an empty one gives 0. Both pictures must cover the whole of
    // r, since the same coordinates are read from each.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Looks for an exact match, so a blended or slightly different shade does not count. An empty
// region gives false, which means that a check for a colour's absence proves something only if the
// rectangle really covers the part in question.
bool has(const Bitmap& image, const Rect& r, Color c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (image.pixel(x, y) == c) return true;
    return false;
}

// Darker than mid grey: the ink of text and marks.
bool hasInk(const Bitmap& image, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            Color c = image.pixel(x, y);
            // The limit is on the sum of the three channels. Black gives 0 and counts as ink,
            // while pure red or pure blue gives 255 and does not. The icon cases depend on this: a
            // blue 0x0000FF picture beside or instead of a label is not mistaken for text.
            if (c.r + c.g + c.b < 200) return true;
        }
    return false;
}

// A frameless dialog holding one control; pictures are in the dialog's
// pixels, so a control's rectangle is its rectangle in the picture.
struct OneControl {
    ui::Dialog dialog;
    // Stays null when the dialog could not be created; a test must check it before it uses the
    // control. The dialog owns the window, so the pointer is good for as long as this object
    // lives.
    Window* control = nullptr;

    // Builds a template of two controls, the one under test with id 10 and a plain button with id
    // 11, and creates the dialog from it. Focus then goes to the button, so that the first picture
    // shows the tested control without focus and the rows that call setFocus have a change to
    // show.
    OneControl(const char* cls, uint64_t style, const char* text, Rect dialogUnits) {
        ui::DialogTemplate t;
        t.rect = {0, 0, 160, 100};
        t.style = st::visible;
        ui::ControlTemplate c;
        c.id = 10;
        c.className = cls;
        c.text = text;
        c.rect = dialogUnits;
        // The row's style is added to visible and tabStop, so a table row names just the bits that
        // matter to its case.
        c.style = st::visible | st::tabStop | style;
        t.controls.push_back(c);
        ui::ControlTemplate other;  // somewhere else for the focus to be
        other.id = 11;
        other.className = "Button";
        other.text = "Other";
        other.rect = Rect::fromSize(100, 80, 50, 14);
        other.style = st::visible | st::tabStop;
        t.controls.push_back(other);
        if (dialog.createModeless(t)) control = dialog.item(10);
        if (Window* o = dialog.item(11)) o->setFocus();
    }
    // Popups are included because the list of an open combo box lies outside the combo's own
    // rectangle and would otherwise be missing from the picture.
    Bitmap render() { return ui::renderWindowWithPopups(dialog); }
    // In pixels, unlike the dialog units given to the constructor. Without a control the rectangle
    // is empty, and a comparison over it finds no differences.
    Rect area() const { return control ? control->rect() : Rect{}; }
};

// --- Every kind in every state ---------------------------------------------------------------
// Each row names a control and two of its states; the control's region must
// differ between them. `check` then asks for what the second state must show.
struct StateCase {
    const char* what;
    const char* cls;
    uint64_t style;
    const char* text;
    Rect rect;  // dialog units
    // Brings the control from its first state to its second. It runs between the two pictures; the
    // driver is passed for rows that type or press keys.
    std::function<void(Window&, Driver&)> change;
    // Runs after the change, so w is already in its second state here. That lets a row ask the
    // control itself, for example for its scroll position, as well as look at the pictures.
    std::function<void(const Bitmap& before, const Bitmap& after, Window& w)> check;
};

template <class T>
T& as(Window& w) {
    // The cast is to a reference, so a control of another class throws std::bad_cast instead of
    // giving a null pointer. A row whose class name does not fit its type therefore fails at this
    // point.
    return dynamic_cast<T&>(w);
}

Rect fromSize(int x, int y, int w, int h) { return Rect::fromSize(x, y, w, h); }

// Each row is independent: the test builds a new dialog for it, so a change made by one row is not
// carried into the next. A row needs a change that shows inside the control's rectangle, or in an
// open list below it, because the test compares the two pictures there before it calls the row's
// check.
std::vector<StateCase> stateCases() {
    namespace b = st::button;
    // For rows where it is enough that the two pictures differ. The comparison in the test still
    // applies to them.
    auto none = [](const Bitmap&, const Bitmap&, Window&) {};
    return {
        // Static text: disabled text loses its black ink; alignment moves it.
        {"static text disabled", "Static", st::stat::left, "Some text", fromSize(5, 5, 80, 10),
         [](Window& w, Driver&) { w.setEnabled(false); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // The first picture must contain the black that the second must lack. Without this
             // line a control that drew no text at all would pass the next check.
             EXPECT_TRUE(has(a, w.rect(), sys(SystemColor::windowText)));
             EXPECT_FALSE(has(z, w.rect(), sys(SystemColor::windowText)));
             EXPECT_TRUE(has(z, w.rect(), sys(SystemColor::grayText)));
         }},
        {"static text right aligned", "Static", st::stat::left, "Right", fromSize(5, 5, 120, 10),
         [](Window& w, Driver&) { w.modifyStyle(st::stat::kindMask, st::stat::right); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             Rect r = w.rect();
             // The halves meet at the same column, which belongs to the right one, so no pixel is
             // looked at twice. Checking both halves in both pictures also rules out centred text
             // and old text left behind after the style changed. The label must be short enough to
             // fit into one half.
             Rect leftHalf{r.left, r.top, r.left + r.width() / 2, r.bottom};
             Rect rightHalf{r.left + r.width() / 2, r.top, r.right, r.bottom};
             EXPECT_TRUE(hasInk(a, leftHalf));
             EXPECT_FALSE(hasInk(a, rightHalf));
             EXPECT_FALSE(hasInk(z, leftHalf));
             EXPECT_TRUE(hasInk(z, rightHalf));
         }},
        {"static sunken", "Static", st::stat::left, "Status", fromSize(5, 5, 80, 12),
         [](Window& w, Driver&) { w.modifyStyle(0, st::stat::sunken); },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             // A sunken edge is dark at the top left and light at the bottom right. The far corner
             // is read at right - 1 and bottom - 1 because the rectangle's own right and bottom
             // lie just outside it.
             EXPECT_EQ(z.pixel(w.rect().left, w.rect().top), sys(SystemColor::buttonShadow));
             EXPECT_EQ(z.pixel(w.rect().right - 1, w.rect().bottom - 1), sys(SystemColor::buttonHighlight));
         }},
        {"picture static with a bitmap", "Static", st::stat::bitmap, "", fromSize(5, 5, 30, 20),
         [](Window& w, Driver&) { as<ui::Static>(w).setBitmap(Bitmap(8, 8, Color::fromRgb(0x00FF00))); },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             // Four pixels in from the corner is the middle of an 8 by 8 picture drawn from the
             // control's top left, so a small shift for a border would still hit it.
             EXPECT_EQ(z.pixel(w.rect().left + 4, w.rect().top + 4), Color::fromRgb(0x00FF00));
         }},
        {"group box caption", "Button", b::groupBox, "", fromSize(5, 5, 100, 40),
         [](Window& w, Driver&) { w.setText("Caption"); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // The strip holds the caption and the upper frame line, with four pixels left out at
             // either end. The first check shows that the frame line alone is too light to count
             // as ink, so ink found in the second picture comes from the caption.
             Rect top{w.rect().left + 4, w.rect().top, w.rect().right - 4, w.rect().top + 12};
             EXPECT_FALSE(hasInk(a, top));
             EXPECT_TRUE(hasInk(z, top));
         }},
        // Push buttons: pressed, default, focused, disabled, with an icon.
        {"push button pressed", "Button", b::pushButton, "Push", fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) {
             // The button goes down and is not released, because the pressed look lasts only while
             // it is held. The desktop takes screen coordinates, hence the conversion from the
             // client area's centre.
             ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left,
                                      w.clientToScreen(w.clientRect().center()), ui::noModifiers);
         },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             Point p{w.rect().left, w.rect().top};
             EXPECT_EQ(a.pixel(p.x, p.y), sys(SystemColor::buttonHighlight)) << "raised: light top-left edge";
             EXPECT_NE(z.pixel(p.x, p.y), sys(SystemColor::buttonHighlight)) << "pressed: dark top-left edge";
         }},
        {"push button default", "Button", b::pushButton, "Push", fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) { as<ui::Button>(w).setDefault(true); },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             // The probe sits five pixels below the corner, on the left edge itself, where a
             // default button has its extra dark frame.
             EXPECT_EQ(z.pixel(w.rect().left, w.rect().top + 5), sys(SystemColor::windowFrame));
         }},
        {"push button focused", "Button", b::pushButton, "Push", fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) { w.setFocus(); }, none},
        {"push button disabled", "Button", b::pushButton, "Push", fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) { w.setEnabled(false); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // Three pixels are taken off at each side to keep the button's edges out, so that the
             // colour found is that of the label and not of a dark border line.
             EXPECT_TRUE(has(a, w.rect().inflate(-3, -3), sys(SystemColor::buttonText)));
             EXPECT_FALSE(has(z, w.rect().inflate(-3, -3), sys(SystemColor::buttonText)));
         }},
        {"icon button", "Button", b::pushButton | b::icon, "", fromSize(5, 5, 24, 20),
         [](Window& w, Driver&) {
             ui::Icon icon;
             // The picture is blue throughout and the mask is made for magenta, a colour it does
             // not contain, so no pixel of the icon is transparent and the centre must show pure
             // blue.
             icon.image = Bitmap(10, 10, Color::fromRgb(0x0000FF));
             icon.mask = ui::makeMask(icon.image, Color::fromRgb(0xFF00FF));
             as<ui::Button>(w).setIcon(icon);
         },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             Point c = w.rect().center();
             EXPECT_EQ(z.pixel(c.x, c.y), Color::fromRgb(0x0000FF));
         }},
        // A text button given a picture shows both, the picture left of the
        // text; an icon button shows its picture alone, whatever its text.
        {"text button given an icon", "Button", b::pushButton, "Push", fromSize(5, 5, 60, 16),
         [](Window& w, Driver&) {
             ui::Icon icon;
             icon.image = Bitmap(10, 10, Color::fromRgb(0x0000FF));
             icon.mask = ui::makeMask(icon.image, Color::fromRgb(0xFF00FF));
             as<ui::Button>(w).setIcon(icon);
         },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             // Leaves out the button's edges, so that a dark border line at the right is not taken
             // for the text looked for below.
             const Rect r = w.rect().inflate(-3, -3);
             const Point c = r.center();
             EXPECT_TRUE(has(z, {r.left, r.top, c.x, r.bottom}, Color::fromRgb(0x0000FF))) << "the icon, on the left";
             // Ends up one past the rightmost blue pixel, which makes it the left side of a
             // half-open rectangle for the text. If the last blue column is 20, the search for ink
             // starts at 21. With no blue at all it stays at r.left, but then the check above has
             // already failed.
             int blueRight = r.left;
             for (int y = r.top; y < r.bottom; ++y)
                 for (int x = r.left; x < r.right; ++x)
                     if (z.pixel(x, y) == Color::fromRgb(0x0000FF)) blueRight = std::max(blueRight, x + 1);
             EXPECT_TRUE(hasInk(z, {blueRight, r.top, r.right, r.bottom})) << "the text, right of it";
         }},
        {"icon button with a text", "Button", b::pushButton | b::icon, "Push", fromSize(5, 5, 60, 16),
         [](Window& w, Driver&) {
             ui::Icon icon;
             icon.image = Bitmap(10, 10, Color::fromRgb(0x0000FF));
             icon.mask = ui::makeMask(icon.image, Color::fromRgb(0xFF00FF));
             as<ui::Button>(w).setIcon(icon);
         },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             const Point c = w.rect().center();
             EXPECT_EQ(z.pixel(c.x, c.y), Color::fromRgb(0x0000FF));
             // The blue icon itself does not count as ink, since its channels add up to 255 and
             // the limit is 200. Ink found here could therefore come only from a label.
             EXPECT_FALSE(hasInk(z, w.rect().inflate(-3, -3))) << "no text beside the icon";
         }},
        {"bitmap button disabled greys its picture", "Button", b::pushButton | b::bitmap, "",
         fromSize(5, 5, 24, 20),
         [](Window& w, Driver&) { w.setEnabled(false); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // The red picture is put in by prepare(), which fills buttons that have the bitmap
             // style before the first picture is taken.
             Point c = w.rect().center();
             EXPECT_EQ(a.pixel(c.x, c.y), Color::fromRgb(0xFF0000));
             EXPECT_NE(z.pixel(c.x, c.y), Color::fromRgb(0xFF0000));
         }},
        // Check boxes, radio buttons and push-like boxes in all their states.
        {"check box checked", "Button", b::autoCheckBox, "Check", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) { as<ui::Button>(w).setCheck(ui::CheckState::checked); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // The box is 13 pixels square and centred in the control's height. Three pixels off
             // each side leave 13 - 6 = 7, the inside without its border. In a control 16 pixels
             // high the box starts at (16 - 13) / 2 = 1 and this region at 4. It has to follow the
             // box if its size or place changes.
             Rect box = Rect::fromSize(w.rect().left + 3, w.rect().top + (w.rect().height() - 13) / 2 + 3, 7, 7);
             EXPECT_FALSE(hasInk(a, box));
             EXPECT_TRUE(hasInk(z, box));
         }},
        {"check box third state", "Button", b::autoThreeState, "Check", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) { as<ui::Button>(w).setCheck(ui::CheckState::indeterminate); },
         [](const Bitmap&, const Bitmap& z, Window& w) {
             // Two pixels off each side leave 13 - 4 = 9, a little more of the box than the
             // checked case looks at. The region must hold the shadow colour of the mark and no
             // pixel in the text colour.
             Rect box = Rect::fromSize(w.rect().left + 2, w.rect().top + (w.rect().height() - 13) / 2 + 2, 9, 9);
             EXPECT_TRUE(has(z, box, sys(SystemColor::buttonShadow))) << "a grey mark";
             EXPECT_FALSE(has(z, box, sys(SystemColor::windowText))) << "no black mark";
         }},
        {"check box checked then disabled", "Button", b::autoCheckBox, "Check", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) {
             // The order gives a control that is both checked and disabled. The check covers the
             // whole rectangle, so the label has to lose its black as well as the mark.
             as<ui::Button>(w).setCheck(ui::CheckState::checked);
             w.setEnabled(false);
         },
         [](const Bitmap&, const Bitmap& z, Window& w) { EXPECT_FALSE(has(z, w.rect(), sys(SystemColor::windowText))); }},
        {"check box focused", "Button", b::autoCheckBox, "Check", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) { w.setFocus(); }, none},
        {"check box pressed", "Button", b::autoCheckBox, "Check", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) {
             ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left,
                                      w.clientToScreen(w.clientRect().center()), ui::noModifiers);
         },
         none},
        {"radio button checked", "Button", b::autoRadioButton, "Radio", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) { as<ui::Button>(w).setCheck(ui::CheckState::checked); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // The circle's centre is taken six pixels from the left edge, halfway down. The
             // region around it is two pixels square: with c.x at 6 it covers columns 5 and 6.
             // That is small enough to stay clear of the ring, which would count as ink in the
             // unchecked picture.
             Point c{w.rect().left + 6, w.rect().top + w.rect().height() / 2};
             Rect dot{c.x - 1, c.y - 1, c.x + 1, c.y + 1};
             EXPECT_FALSE(hasInk(a, dot));
             EXPECT_TRUE(hasInk(z, dot));
         }},
        {"radio button disabled", "Button", b::autoRadioButton, "Radio", fromSize(5, 5, 60, 10),
         [](Window& w, Driver&) { w.setEnabled(false); }, none},
        {"push-like check box checked", "Button", b::autoCheckBox | b::pushLike, "Toggle", fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) { as<ui::Button>(w).setCheck(ui::CheckState::checked); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // One corner pixel tells the two apart: light when the box stands up, shadow when it
             // is latched. Here the second colour is named exactly, while the pressed push button
             // is just required not to be light.
             Point p{w.rect().left, w.rect().top};
             EXPECT_EQ(a.pixel(p.x, p.y), sys(SystemColor::buttonHighlight));
             EXPECT_EQ(z.pixel(p.x, p.y), sys(SystemColor::buttonShadow)) << "latched down";
         }},
        {"push-like check box third state", "Button", b::autoThreeState | b::pushLike, "Toggle",
         fromSize(5, 5, 50, 14),
         [](Window& w, Driver&) { as<ui::Button>(w).setCheck(ui::CheckState::indeterminate); }, none},
        // Edits: caret, selection, scrolling, disabled, read-only, password.
        {"edit focused shows the caret", "Edit", 0, "", fromSize(5, 5, 80, 12),
         [](Window& w, Driver&) { w.setFocus(); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // A strip three pixels wide at the start of the text, with three rows cut off at top
             // and bottom to avoid the border. The edit is empty, so ink in the strip can only be
             // the caret.
             Rect start = Rect::fromSize(w.rect().left + 2, w.rect().top + 3, 3, w.rect().height() - 6);
             EXPECT_FALSE(hasInk(a, start));
             EXPECT_TRUE(hasInk(z, start));
         }},
        {"edit selection", "Edit", 0, "Selected words", fromSize(5, 5, 100, 12),
         [](Window& w, Driver&) {
             w.setFocus();
             // Positions 0 to 8 cover the word Selected, which has eight letters, and leave the
             // second word unselected.
             as<ui::Edit>(w).setSelection(0, 8);
         },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             EXPECT_FALSE(has(a, w.rect(), sys(SystemColor::highlight)));
             EXPECT_TRUE(has(z, w.rect(), sys(SystemColor::highlight)));
         }},
        {"edit scrolled to its end", "Edit", st::edit::autoHScroll, "", fromSize(5, 5, 40, 12),
         [](Window& w, Driver& d) {
             // Focus comes first because type() names no window: the characters go to whichever
             // one has the focus, and that is the other button until now.
             w.setFocus();
             d.type("abcdefghijklmnopqrstuvwxyz0123456789");
         },
         [](const Bitmap&, const Bitmap&, Window& w) { EXPECT_GT(as<ui::Edit>(w).scrollX(), 0); }},
        {"edit disabled", "Edit", 0, "Text", fromSize(5, 5, 80, 12),
         [](Window& w, Driver&) { w.setEnabled(false); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             Point c = w.rect().center();
             // Four pixels from the right edge is beyond the end of the short text, so the probe
             // reads the background and not a letter.
             EXPECT_EQ(a.pixel(w.rect().right - 4, c.y), sys(SystemColor::window));
             EXPECT_EQ(z.pixel(w.rect().right - 4, c.y), sys(SystemColor::buttonFace));
         }},
        {"edit read-only", "Edit", 0, "Text", fromSize(5, 5, 80, 12),
         [](Window& w, Driver&) { as<ui::Edit>(w).setReadOnly(true); }, none},
        {"edit password", "Edit", 0, "iiii", fromSize(5, 5, 80, 12),
         [](Window& w, Driver&) { w.modifyStyle(0, st::edit::password); }, none},
        {"multi-line edit scrolled down", "Edit", st::edit::multiLine | st::vscroll, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7",
         fromSize(5, 5, 80, 20),
         [](Window& w, Driver& d) {
             w.setFocus();
             // Seven lines need six steps from the first to the last. The edit is far too low to
             // show them all, so following the caret must move the first visible line.
             for (int i = 0; i < 6; ++i) d.pressKey(ui::Key::down);
         },
         [](const Bitmap&, const Bitmap&, Window& w) { EXPECT_GT(as<ui::Edit>(w).firstVisibleLine(), 0); }},
        // Combo boxes: a focused drop-down list, an open list, typed text.
        {"drop-down list focused", "ComboBox", st::combo::dropDownList, "", fromSize(5, 5, 80, 60),
         [](Window& w, Driver&) {
             // The entry is added here and not in prepare(), so the first picture shows an empty
             // box and the second a chosen, focused entry.
             as<ui::ComboBox>(w).addString("One");
             as<ui::ComboBox>(w).setCurSel(0);
             w.setFocus();
         },
         [](const Bitmap&, const Bitmap& z, Window& w) { EXPECT_TRUE(has(z, w.rect(), sys(SystemColor::highlight))); }},
        {"drop-down list open", "ComboBox", st::combo::dropDownList, "", fromSize(5, 5, 80, 60),
         [](Window& w, Driver&) {
             auto& c = as<ui::ComboBox>(w);
             for (const char* s : {"One", "Two", "Three"}) c.addString(s);
             c.setCurSel(1);
             c.showDropDown(true);
         },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             // Starts at the closed control's bottom edge, so the highlight found must belong to
             // the list and not to the field above it. The same area is checked in the first
             // picture to show that nothing highlighted was there before.
             Rect below{w.rect().left, w.rect().bottom, w.rect().right, w.rect().bottom + 40};
             EXPECT_FALSE(has(a, below, sys(SystemColor::highlight)));
             EXPECT_TRUE(has(z, below, sys(SystemColor::highlight))) << "the chosen entry is highlighted";
             EXPECT_TRUE(has(z, below, sys(SystemColor::window)));
         }},
        {"drop-down combo typed", "ComboBox", st::combo::dropDown, "", fromSize(5, 5, 80, 60),
         [](Window& w, Driver& d) {
             w.setFocus();
             d.type("Typed");
         },
         none},
        {"simple combo selection", "ComboBox", st::combo::simple, "", fromSize(5, 5, 80, 50),
         [](Window& w, Driver&) {
             auto& c = as<ui::ComboBox>(w);
             for (const char* s : {"One", "Two"}) c.addString(s);
             // The index counts from zero, so this selects Two. A simple combo keeps its list open
             // inside its own rectangle, which is why the check needs no area below the control.
             c.setCurSel(1);
         },
         [](const Bitmap&, const Bitmap& z, Window& w) { EXPECT_TRUE(has(z, w.rect(), sys(SystemColor::highlight))); }},
        // List boxes: selection, scrolling, multiple selection.
        {"list box selection moves", "ListBox", 0, "", fromSize(5, 5, 80, 40),
         [](Window& w, Driver&) { as<ui::ListBox>(w).setCurSel(2); }, none},
        {"list box scrolled", "ListBox", 0, "", fromSize(5, 5, 80, 30),
         [](Window& w, Driver&) { as<ui::ListBox>(w).setTopIndex(5); },
         [](const Bitmap&, const Bitmap&, Window& w) { EXPECT_EQ(as<ui::ListBox>(w).topIndex(), 5); }},
        {"multi-select list with two entries", "ListBox", st::list::multipleSel, "", fromSize(5, 5, 80, 40),
         [](Window& w, Driver&) { as<ui::ListBox>(w).setSel(3, true); }, none},
        {"list box disabled", "ListBox", 0, "", fromSize(5, 5, 80, 40),
         [](Window& w, Driver&) { w.setEnabled(false); }, none},
        // Tab control: the selected tab stands forward.
        {"tab control selection", "TabControl", 0, "", fromSize(5, 5, 140, 60),
         [](Window& w, Driver&) { as<ui::TabControl>(w).setCurSel(1); },
         [](const Bitmap& a, const Bitmap& z, Window& w) {
             auto& t = as<ui::TabControl>(w);
             // itemRect() is relative to the tab control, while the picture is in the dialog's
             // pixels; the offset turns the one into the other.
             Rect second = t.itemRect(1).offset(w.rect().left, w.rect().top);
             // The top row of the selected tab reaches the control's top edge.
             Rect topRow{second.left + 3, second.top, second.right - 3, second.top + 1};
             // One row high, with three pixels off either end to leave out the tab's corners and
             // sides. While the first tab is selected the second one sits lower, and this row has
             // no light edge yet.
             EXPECT_FALSE(has(a, topRow, sys(SystemColor::buttonHighlight)));
             EXPECT_TRUE(has(z, topRow, sys(SystemColor::buttonHighlight)));
         }},
        {"tab control focused", "TabControl", 0, "", fromSize(5, 5, 140, 60),
         [](Window& w, Driver&) { w.setFocus(); }, none},
    };
}

// Content some controls need before either picture is taken.
void prepare(Window& w) {
    // Twelve entries are more than the boxes can show, which leaves room to scroll to index 5.
    // Entry 0 is selected to begin with, so that moving the selection to 2 or adding entry 3
    // changes the picture.
    if (auto* l = dynamic_cast<ui::ListBox*>(&w)) {
        for (int i = 0; i < 12; ++i) l->addString("Entry " + std::to_string(i));
        l->setSel(0, true);
        // A multiple-selection list keeps a state for each entry, set by the line above. A
        // single-selection list has one current entry, which is set here.
        if (!l->isMultiSelect()) l->setCurSel(0);
    }
    if (auto* t = dynamic_cast<ui::TabControl*>(&w)) {
        // Two tabs are needed, since the selection case switches to index 1 and measures that tab.
        t->insertItem(-1, "First");
        t->insertItem(-1, "Second");
    }
    // Only the bitmap style is filled here. Icon buttons start without a picture and receive it as
    // their change. The red picture contains no magenta, the transparent colour, so it is drawn in
    // full.
    if (auto* b = dynamic_cast<ui::Button*>(&w); b && b->hasStyle(st::button::bitmap)) {
        b->setBitmap(Bitmap(10, 10, Color::fromRgb(0xFF0000)), Color::fromRgb(0xFF00FF));
    }
}

// Takes each row through the same steps: create, prepare, picture, change, picture, compare,
// check. The driver is declared before the dialog and so is destroyed after it. A failed ASSERT
// ends the whole test and skips the remaining rows, while a failed EXPECT lets them run.
TEST(UiLook, EveryControlStateDrawsAndDiffersFromTheOtherState) {
    for (const StateCase& c : stateCases()) {
        SCOPED_TRACE(c.what);
        Driver driver;
        OneControl one(c.cls, c.style, c.text, c.rect);
        ASSERT_NE(one.control, nullptr);
        prepare(*one.control);
        Bitmap before = one.render();
        // Picture and dialog must have the same size, since the control's rectangle is used
        // directly as picture coordinates.
        ASSERT_EQ(before.size(), one.dialog.rect().size());
        c.change(*one.control, driver);
        Bitmap after = one.render();
        // Read after the change and used for both pictures, so a change that moved or resized the
        // control would be compared at its new place.
        Rect region = one.area();
        // An open drop-down list lies below the control.
        if (auto* combo = dynamic_cast<ui::ComboBox*>(one.control); combo && combo->isDroppedDown())
            region.bottom = before.height();
        EXPECT_GT(differing(before, after, region), 0) << "the two states look the same";
        // Comes after the general comparison, so a row that fails both reports first that nothing
        // changed at all.
        c.check(before, after, *one.control);
        EXPECT_TRUE(driver.failures().empty());
    }
}

// --- Whole windows ----------------------------------------------------------------------------

TEST(UiLook, ActiveAndInactiveTitleBarsDiffer) {
    Driver driver;
    ui::DialogTemplate t;
    t.caption = "Title";
    t.rect = {0, 0, 100, 40};
    t.style = st::caption | st::sysMenu | st::visible;
    ui::Dialog first, second;
    ASSERT_TRUE(first.createModeless(t));
    // Must be taken before the second dialog is created, because creating that one takes the
    // activation away. The later picture is of the same window, which leaves the activation as the
    // difference between them.
    Bitmap active = ui::renderWindow(first);
    ASSERT_TRUE(second.createModeless(t));
    ASSERT_EQ(ui::desktop().activeWindow(), &second);
    Bitmap inactive = ui::renderWindow(first);
    // Inside the three-pixel frame and within the caption's height. The highlight colour is the
    // active bar's background, so its absence shows that the inactive bar is filled with something
    // else.
    Rect bar{3, 3, first.rect().width() - 3, 20};
    EXPECT_TRUE(has(active, bar, sys(SystemColor::highlight)));
    EXPECT_FALSE(has(inactive, bar, sys(SystemColor::highlight)));
}

// A window's small icon shows at the left of its title bar, the title moving
// right to make room; a big icon alone stands in, scaled to 16 pixels; a
// tool window's thin bar shows none. The icon's transparent pixels show the
// bar below.
TEST(UiLook, TheTitleBarShowsTheWindowsIcon) {
    Driver driver;
    ui::DialogTemplate t;
    t.caption = "Title";
    t.rect = {0, 0, 100, 40};
    t.style = st::caption | st::sysMenu | st::visible;
    // A 16-pixel icon: a red square with a clear border of two pixels.
    ui::Icon small;
    // Magenta is filled in first and stays as the outer two pixels; the red square covers 2 to 13
    // in both directions, 12 by 12. makeMask() then turns the remaining magenta into the
    // transparent part.
    small.image = Bitmap(16, 16, Color::fromRgb(0xFF00FF));
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) small.image.setPixel(x, y, Color::fromRgb(0xFF0000));
    small.mask = ui::makeMask(small.image, Color::fromRgb(0xFF00FF));
    // Doubling the icon makes each pixel a block of two by two. One blue pixel at (16, 16) lands
    // on (8, 8) when the icon is halved again, while its surroundings stay red.
    ui::Icon big = ui::scaleIcon(small, {32, 32});
    big.image.setPixel(16, 16, Color::fromRgb(0x0000FF));  // tells the big one from the small one
    ui::Dialog plain, withSmall, withBig, tool;
    ASSERT_TRUE(plain.createModeless(t));
    ASSERT_TRUE(withSmall.createModeless(t));
    ASSERT_TRUE(withBig.createModeless(t));
    // The template is shared, so the tool window has to be created last; the three dialogs before
    // it are made without this style.
    t.style |= st::toolWindow;
    ASSERT_TRUE(tool.createModeless(t));
    withSmall.setWindowIcon(small, Window::IconSize::small);
    withBig.setWindowIcon(big, Window::IconSize::big);
    tool.setWindowIcon(small, Window::IconSize::small);
    EXPECT_EQ(withSmall.windowIcon(Window::IconSize::big).image, small.image) << "the small one stands in";
    Rect in = plain.nonClientInsets();
    // The icon stands two pixels inside the frame and is centred in the bar, whose lowest row is
    // not counted. With a frame of 3 and a top inset of 23, x is 5 and y is 3 + (23 - 1 - 3 - 16)
    // / 2 = 4.
    Point origin{in.left + 2, in.left + (in.top - 1 - in.left - 16) / 2};
    Bitmap none = ui::renderWindow(plain), shotSmall = ui::renderWindow(withSmall), shotBig = ui::renderWindow(withBig);
    // The first point is (8, 8) within the icon, red in the small one and blue in the big one. The
    // second is the icon's corner, which lies in its transparent border.
    Point inside{origin.x + 8, origin.y + 8}, border{origin.x, origin.y};
    EXPECT_EQ(shotSmall.pixel(inside.x, inside.y), Color::fromRgb(0xFF0000));
    EXPECT_EQ(shotSmall.pixel(border.x, border.y), none.pixel(border.x, border.y)) << "transparent: the bar shows";
    EXPECT_EQ(shotBig.pixel(inside.x, inside.y), Color::fromRgb(0x0000FF)) << "the big one, halved";
    // Two pixels further on the halved icon is red again, so the blue is a single spot and the
    // picture has really been scaled down.
    EXPECT_EQ(shotBig.pixel(inside.x + 2, inside.y + 2), Color::fromRgb(0xFF0000));
    // The window without an icon must not be red there, or the check on the small icon would prove
    // nothing.
    EXPECT_NE(none.pixel(inside.x, inside.y), Color::fromRgb(0xFF0000));
    // The title starts after the icon: the bar's first 20 pixels differ only
    // where the icon is, and the text has moved.
    Rect titleArea{origin.x + 18, in.left, 60, in.top - 1};
    // The area begins 18 pixels after the icon's left edge, past its 16 pixels, so a difference
    // here comes from the moved title and not from the icon.
    EXPECT_GT(differing(shotSmall, none, titleArea), 0) << "the title moved right";
    Bitmap toolShot = ui::renderWindow(tool);
    // Covers the full width down to the client area, so an icon drawn anywhere in the thin bar
    // would be found.
    Rect toolBar{0, 0, tool.rect().width(), tool.nonClientInsets().top};
    EXPECT_FALSE(has(toolShot, toolBar, Color::fromRgb(0xFF0000))) << "no icon on a tool window";
}

TEST(UiLook, ToolWindowsHaveAThinnerTitleBar) {
    Driver driver;
    ui::DialogTemplate t;
    t.caption = "Tool";
    t.rect = {0, 0, 100, 40};
    t.style = st::caption | st::visible;
    ui::Dialog normal, tool;
    ASSERT_TRUE(normal.createModeless(t));
    t.style |= st::toolWindow;
    ASSERT_TRUE(tool.createModeless(t));
    EXPECT_LT(tool.nonClientInsets().top, normal.nonClientInsets().top);
    // Equal client widths from the same template show that the style changes the bar's height and
    // leaves the side frames as they are.
    EXPECT_EQ(tool.clientRect().width(), normal.clientRect().width());
    // The script word sets the same bit.
    ui::ResourceScript script;
    // The parse result is asserted first, since the dialog count and the style are read from the
    // script it fills.
    ASSERT_TRUE(ui::parseResourceScript("DIALOG 7 0 0 50 20\nSTYLE caption toolwindow\nBEGIN\nEND\n", script));
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_TRUE(script.dialogs[0].style & st::toolWindow);
}

TEST(UiLook, TheDialogBackgroundIsOneSettingForEveryDialog) {
    Driver driver;
    ui::DialogTemplate t;
    t.rect = {0, 0, 60, 30};
    t.style = st::visible;
    ui::Dialog d;
    ASSERT_TRUE(d.createModeless(t));
    // The colour is shared by all dialogs in the process, so the old value is kept to be put back.
    Color old = ui::dialogBackground();
    EXPECT_EQ(ui::renderWindow(d).pixel(5, 5), old);
    // The dialog already exists when the colour changes, so the test also shows that the colour is
    // looked up on drawing and not stored at creation.
    ui::setDialogBackground(Color::fromRgb(0xECE9D8));
    Bitmap tinted = ui::renderWindow(d);
    // Restored before the result is checked, so that the setting is back in place for later tests
    // whether or not the comparison succeeds.
    ui::setDialogBackground(old);
    EXPECT_EQ(tinted.pixel(5, 5), Color::fromRgb(0xECE9D8));
}

TEST(UiLook, TransparentStaticTextLetsThePictureBelowShow) {
    Driver driver;
    ui::DialogTemplate t;
    t.rect = {0, 0, 100, 50};
    t.style = st::visible;
    // Both controls get the same rectangle, so the text covers the picture completely. The lambda
    // holds t by reference and appends to it, which makes the order of the calls the order in the
    // template.
    auto control = [&t](int id, const char* cls, const char* text, uint64_t style) {
        ui::ControlTemplate c;
        c.id = id;
        c.className = cls;
        c.text = text;
        c.rect = Rect::fromSize(5, 5, 60, 30);
        c.style = st::visible | style;
        t.controls.push_back(c);
    };
    control(2, "Static", "", st::stat::bitmap);  // below
    control(1, "Static", "x", st::stat::center | st::transparent);  // on top, listed later
    // Without the swap the picture would be the top control and would hide the text in both
    // states.
    std::swap(t.controls[0], t.controls[1]);  // the first control is the top one
    ui::Dialog d;
    ASSERT_TRUE(d.createModeless(t));
    auto* picture = d.itemAs<ui::Static>(2);
    // The bitmap takes its size from the created control, because the template gives dialog units
    // and the pixels are known only once the dialog exists. Filling the control leaves no
    // uncovered background at the probe.
    picture->setBitmap(Bitmap(picture->rect().width(), picture->rect().height(), Color::fromRgb(0x00AA00)));
    Bitmap seen = ui::renderWindow(d);
    Rect r = picture->rect();
    // Near the bottom left corner, away from the centred letter, so the probe reads what lies
    // behind the text.
    EXPECT_EQ(seen.pixel(r.left + 2, r.bottom - 2), Color::fromRgb(0x00AA00));
    // With the style removed the same pixel must take the dialog's background, which shows that
    // the green seen before came through the text control.
    d.item(1)->modifyStyle(st::transparent, 0);
    Bitmap covered = ui::renderWindow(d);
    EXPECT_EQ(covered.pixel(r.left + 2, r.bottom - 2), ui::dialogBackground());
}

TEST(UiLook, MessageBoxIconsAndButtonsAreDrawn) {
    Driver driver;
    ui::Bitmap pictures[2];
    ui::MessageBoxIcon icons[2] = {ui::MessageBoxIcon::error, ui::MessageBoxIcon::warning};
    for (int i = 0; i < 2; ++i) {
        ui::MessageBoxRequest r;
        r.text = "Something happened.";
        r.caption = "Box";
        r.buttons = ui::MessageBoxButtons::yesNo;
        r.icon = icons[i];
        ui::MessageBoxWindow box(r);
        // The box is created modeless from its own template, so it can be drawn and examined
        // without waiting for someone to press a button.
        ASSERT_TRUE(box.createModeless(box.makeTemplate()));
        pictures[i] = ui::renderWindow(box);
        ui::Window* yes = box.item(ui::id::yes);
        ui::Window* no = box.item(ui::id::no);
        // Checked before the two pointers are followed below; a missing button ends the test here.
        ASSERT_TRUE(yes && no);
        EXPECT_LT(yes->rect().right, no->rect().left) << "Yes left of No";
        EXPECT_EQ(yes->rect().top, no->rect().top);
        EXPECT_EQ(box.defaultId(), ui::id::yes);
    }
    // The pictures are compared at equal coordinates, so they must have the same size. Text and
    // buttons are the same in both boxes, which leaves the icon as the difference.
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    // Measured in the window's picture, with frame and title bar included. With insets of 3 and 23
    // that is 11 pixels into the client area in both directions.
    Rect iconArea = Rect::fromSize(14, 34, 32, 32);
    // More than 100 of the area's 1024 pixels must differ, so a few stray pixels are not enough.
    // The two checks after it ask for pure red in the error icon and pure yellow in the warning
    // icon.
    EXPECT_GT(differing(pictures[0], pictures[1], iconArea), 100) << "error and warning icons look alike";
    EXPECT_TRUE(has(pictures[0], iconArea, Color::fromRgb(0xFF0000)));
    EXPECT_TRUE(has(pictures[1], iconArea, Color::fromRgb(0xFFFF00)));
}

TEST(UiLook, TheFileDialogRendersWithItsParts) {
    // The file dialog is a window of its own: sunken list, name field, buttons.
    Driver driver;
    ui::FileDialogRequest request;
    request.title = "Pick";
    ui::FileDialogWindow dialog(request);
    ASSERT_TRUE(dialog.createModeless(dialog.makeTemplate()));
    Bitmap image = ui::renderWindow(dialog);
    ui::Window* list = dialog.item(ui::FileDialogWindow::kList);
    ASSERT_NE(list, nullptr);
    // The list's rectangle is relative to the client area, but the picture includes frame and
    // title bar, so the insets are added. The frameless dialogs of OneControl need no such step.
    Rect l = list->rect().offset(dialog.nonClientInsets().left, dialog.nonClientInsets().top);
    EXPECT_EQ(image.pixel(l.left, l.top), sys(SystemColor::buttonShadow)) << "sunken list edge";
    // Three pixels in from each side leave out the sunken edge, so the colour found belongs to the
    // list's own background.
    EXPECT_TRUE(has(image, l.inflate(-3, -3), sys(SystemColor::window)));
}

}  // namespace
