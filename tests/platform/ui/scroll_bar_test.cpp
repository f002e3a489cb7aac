// The scroll-bar piece: its geometry and thumb drag on their own, then as
// list boxes and multi-line edits use it, driven with the mouse.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ui/paint.h"
#include "ui/scroll_bar.h"
#include "ui/testing/driver.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::ScrollBar;
using ui::testing::Driver;
namespace st = ui::style;
using Action = ScrollBar::Action;

// A vertical bar 16 x 216: arrows 16 high, a track of 184 pixels.
ScrollBar verticalBar(int total, int page, int pos) {
    ScrollBar b;
    b.setRect(Rect::fromSize(0, 0, 16, 216));
    b.setRange(total, page, pos);
    return b;
}

TEST(UiScrollBar, TheThumbIsProportionalAndItsPositionFollowsTheRange) {
    // total, page, pos; thumb top and height on the 184-pixel track
    // starting at 16.
    struct Case { const char* what; int total, page, pos, top, height; };
    const Case cases[] = {
        {"a quarter shows, at the start", 100, 25, 0, 16, 46},
        {"a quarter shows, at the end: the thumb touches the lower arrow", 100, 25, 75, 16 + 138, 46},
        {"half way through the range", 100, 25, 37, 16 + 68, 46},
        {"a tiny page keeps the shortest thumb", 100000, 10, 0, 16, ScrollBar::kMinThumb},
        {"a position past the end is clamped to the last", 100, 25, 500, 16 + 138, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBar b = verticalBar(c.total, c.page, c.pos);
        EXPECT_EQ(b.thumb().top, c.top);
        EXPECT_EQ(b.thumb().height(), c.height);
        EXPECT_EQ(b.thumb().left, 0);
        EXPECT_EQ(b.thumb().right, 16);
    }
    // Nothing to scroll: no thumb, and a press on the track asks for nothing.
    ScrollBar all = verticalBar(10, 10, 0);
    EXPECT_FALSE(all.canScroll());
    EXPECT_TRUE(all.thumb().isEmpty());
    EXPECT_EQ(all.hitTest({8, 100}), Action::none);
}

TEST(UiScrollBar, PressesAskForTheirPartAndTheThumbFollowsTheDrag) {
    ScrollBar b = verticalBar(100, 25, 40);
    Rect thumb = b.thumb();
    // point, what a press there asks for
    const std::pair<Point, Action> presses[] = {
        {{8, 4}, Action::lineBack},
        {{8, 212}, Action::lineForward},
        {{8, thumb.top - 1}, Action::pageBack},
        {{8, thumb.bottom}, Action::pageForward},
        {{8, thumb.top + 3}, Action::thumb},
        {{20, 100}, Action::none},
    };
    for (const auto& [p, a] : presses) EXPECT_EQ(b.hitTest(p), a) << p.y;
    EXPECT_EQ(b.stepped(Action::lineForward, 1, 24), 41);
    EXPECT_EQ(b.stepped(Action::pageBack, 1, 24), 16);
    EXPECT_EQ(b.stepped(Action::pageBack, 1, 100), 0) << "never before the start";

    // Grabbed 3 pixels below its top, the thumb keeps that grip.
    ASSERT_EQ(b.press({8, thumb.top + 3}), Action::thumb);
    EXPECT_TRUE(b.isDragging());
    EXPECT_EQ(b.dragTo({8, thumb.top + 3}), 40) << "not moved, not scrolled";
    EXPECT_EQ(b.dragTo({8, 16 + 3}), 0) << "thumb at the top of the track";
    EXPECT_EQ(b.dragTo({8, 16 + 138 + 3}), 75) << "thumb at the bottom";
    EXPECT_EQ(b.dragTo({50, 5000}), 75) << "beyond the bar it stays at the end";
    EXPECT_EQ(b.dragTo({8, 16 + 69 + 3}), 38) << "half the room is half the range, rounded";
    b.release();
    EXPECT_FALSE(b.isDragging());

    // The horizontal bar measures along x.
    ScrollBar h(ScrollBar::Orientation::horizontal);
    h.setRect(Rect::fromSize(0, 100, 216, 16));
    h.setRange(100, 25, 75);
    EXPECT_EQ(h.thumb(), (Rect{16 + 138, 100, 16 + 184, 116}));
    EXPECT_EQ(h.hitTest({4, 108}), Action::lineBack);
    EXPECT_EQ(h.hitTest({100, 108}), Action::pageBack);
}

// Dialog of controls at dialog-unit rectangles, ids from 10.
struct Controls {
    ui::Dialog dialog;
    explicit Controls(std::vector<std::tuple<const char*, uint64_t, Rect>> list) {
        ui::DialogTemplate t;
        t.caption = "Controls";
        t.rect = {0, 0, 200, 140};
        t.style = st::caption | st::visible;
        int id = 10;
        for (auto& [cls, style, r] : list) t.addControl(id++, cls, "", r, st::tabStop | style);
        dialog.createModeless(t);
    }
    template <class T>
    T& at(int id) {
        return *dialog.itemAs<T>(id);
    }
};

Point centre(const Rect& r) { return r.center(); }

TEST(UiScrollBar, AListBoxThumbDragsAndItsHorizontalBarScrollsALongEntry) {
    Driver driver;
    Controls c({{"ListBox", st::hscroll, Rect::fromSize(10, 10, 80, 60)}});
    auto& list = c.at<ui::ListBox>(10);
    for (int i = 0; i < 40; ++i) list.addString("Entry " + std::to_string(i));
    list.setCurSel(0);
    ASSERT_TRUE(list.hasScrollBar());
    EXPECT_FALSE(list.hasHorizontalScrollBar()) << "every entry fits";
    int last = list.count() - list.visibleCount();
    ASSERT_GT(last, 0);
    // The thumb dragged to the end of the track shows the last page; back
    // to the start, the first. The selection stays.
    const ScrollBar& bar = list.verticalBar();
    Rect thumb = bar.thumb();
    ASSERT_FALSE(thumb.isEmpty());
    ASSERT_TRUE(driver.drag(list, centre(thumb), {thumb.center().x, bar.rect().bottom + 40}));
    EXPECT_EQ(list.topIndex(), last);
    EXPECT_EQ(list.curSel(), 0);
    EXPECT_EQ(list.verticalBar().pos(), last);
    ASSERT_TRUE(driver.drag(list, centre(list.verticalBar().thumb()), {thumb.center().x, -40}));
    EXPECT_EQ(list.topIndex(), 0);
    // A press on the track below the thumb scrolls a page.
    Rect below{bar.rect().left, list.verticalBar().thumb().bottom, bar.rect().right, bar.rect().bottom - 16};
    ASSERT_TRUE(driver.clickAt(list, centre(below)));
    EXPECT_EQ(list.topIndex(), list.visibleCount() - 1);

    // An entry wider than the list brings the horizontal bar; it costs the
    // list a row, and its arrow and thumb scroll sideways.
    int before = list.visibleCount();
    list.addString("An entry far wider than the list box that shows it");
    ASSERT_TRUE(list.hasHorizontalScrollBar());
    EXPECT_EQ(list.visibleCount(), before - 1);
    const ScrollBar& h = list.horizontalBar();
    ASSERT_TRUE(driver.clickAt(list, centre(h.forwardArrow())));
    EXPECT_EQ(list.scrollX(), 8);
    int widest = ui::textExtent(list.font(), "An entry far wider than the list box that shows it").width + 4;
    ASSERT_TRUE(driver.drag(list, centre(list.horizontalBar().thumb()), {h.rect().right + 50, h.rect().center().y}));
    EXPECT_EQ(list.scrollX(), widest - list.itemArea().width());
    EXPECT_EQ(list.itemAt(centre(list.horizontalBar().rect())), -1) << "the bar holds no entry";
    // Painted scrolled sideways, the short entries have left the view.
    auto inkAtLeft = [&list] {
        ui::Bitmap shot = ui::renderWindow(list);
        Rect area = list.itemArea();
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.left + 30; ++x) n += shot.pixel(x, y).rgb() == 0x000000u;
        return n;
    };
    EXPECT_EQ(inkAtLeft(), 0);
    list.setScrollX(0);
    EXPECT_GT(inkAtLeft(), 0) << "unscrolled, the entries' first letters show";
}

TEST(UiScrollBar, AListBoxArrowHeldDownRepeatsUntilReleased) {
    Driver driver;
    Controls c({{"ListBox", 0, Rect::fromSize(10, 10, 80, 60)}});
    auto& list = c.at<ui::ListBox>(10);
    for (int i = 0; i < 40; ++i) list.addString("Entry " + std::to_string(i));
    Point arrow = list.clientToScreen(list.verticalBar().forwardArrow().center());
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, arrow, ui::noModifiers);
    EXPECT_EQ(list.topIndex(), 1);
    driver.advanceClock(ScrollBar::kRepeatDelayMs + 2 * ScrollBar::kRepeatMs);
    EXPECT_EQ(list.topIndex(), 4);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, arrow, ui::noModifiers);
    driver.advanceClock(10 * ScrollBar::kRepeatMs);
    EXPECT_EQ(list.topIndex(), 4);
    // Held long enough, it stops at the last page.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, arrow, ui::noModifiers);
    driver.advanceClock(ScrollBar::kRepeatDelayMs + 100 * ScrollBar::kRepeatMs);
    EXPECT_EQ(list.topIndex(), list.count() - list.visibleCount());
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, arrow, ui::noModifiers);
}

TEST(UiScrollBar, AMultiLineEditShowsBothBarsAndTheirThumbsDrag) {
    Driver driver;
    Controls c({{"Edit", st::edit::multiLine | st::edit::wantReturn | st::vscroll | st::hscroll,
                 Rect::fromSize(10, 10, 100, 50)}});
    auto& edit = c.at<ui::Edit>(10);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
    text += "The last line is a great deal longer than the edit is wide";
    edit.setText(text);
    const ScrollBar& v = edit.verticalBar();
    const ScrollBar& h = edit.horizontalBar();
    ASSERT_FALSE(v.rect().isEmpty());
    ASSERT_FALSE(h.rect().isEmpty());
    EXPECT_LE(v.rect().bottom, h.rect().top) << "the bars meet at a corner, not over each other";
    EXPECT_LE(edit.textArea().right, v.rect().left);
    EXPECT_LE(edit.textArea().bottom, h.rect().top);
    // The vertical thumb dragged to the end shows the last lines.
    Rect thumb = v.thumb();
    ASSERT_TRUE(driver.drag(edit, centre(thumb), {thumb.center().x, v.rect().bottom + 30}));
    int lastTop = edit.lineCount() - edit.verticalBar().page();
    EXPECT_EQ(edit.firstVisibleLine(), lastTop);
    EXPECT_GT(lastTop, 0);
    // The horizontal arrow scrolls a few pixels, the thumb to the line's end.
    ASSERT_TRUE(driver.clickAt(edit, centre(h.forwardArrow())));
    EXPECT_EQ(edit.scrollX(), 8);
    ASSERT_TRUE(driver.drag(edit, centre(edit.horizontalBar().thumb()), {h.rect().right + 40, h.rect().center().y}));
    EXPECT_EQ(edit.scrollX(), edit.horizontalBar().maxPos());
    EXPECT_GT(edit.scrollX(), 100);
    // Neither drag moved the caret.
    EXPECT_EQ(edit.caret(), 0);
    // Typing at the end of the long line keeps the caret in view sideways.
    edit.setSelection(0, 0);
    EXPECT_EQ(edit.scrollX(), 0);
    edit.setSelection(int(text.size()), int(text.size()));
    EXPECT_GT(edit.scrollX(), 0);
}

}  // namespace
