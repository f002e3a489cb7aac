// ControlLayout on a real resizable dialog: the flag table on a dialog made
// twice as wide, controls that cannot be anchored, toolbars left alone.
#include "tabix/grid/control_layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

const bool toolbarClass = ui::registerWindowClass(
    "ToolbarWindow32", [] { return std::make_unique<ui::Window>("ToolbarWindow32"); });

// Dialog 7100 applies its layout on every size change, as the dialogs do.
struct LayoutDialog : ui::Dialog {
    LayoutDialog() : ui::Dialog(7100) {}
    ControlLayout layout;
    void onSize(ui::Size) override { layout.apply(); }
};

// Each child starts at (10, 10, 60, 30) in client coordinates.
class ControlLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(toolbarClass);
        ASSERT_TRUE(dialog.createModeless());
        for (int id : {7101, 7102, 7103, 7104, 7105}) dialog.item(id)->setRect({10, 10, 60, 30});
        dialog.layout.init(&dialog);
        w0 = dialog.windowRect().width();
        h0 = dialog.windowRect().height();
    }
    void TearDown() override { ui::desktop().reset(); }

    Driver driver;
    LayoutDialog dialog;
    int w0 = 0;
    int h0 = 0;
};

TEST_F(ControlLayoutTest, FlagsOnADialogMadeTwiceAsWide) {
    // Horizontal flags, vertical flags 0, on a dialog twice as wide and half
    // again as high:
    //   0: scales both ways: left 20, width 100, top and bottom times 1.5;
    //   6: left stays, the right edge moves by the growth W - W0 (stretch);
    //   5: keeps its width and moves right by W - W0;
    //   3: stays where it is, horizontally.
    struct Case {
        int id;
        int horizontal;
        int left;
        int right;
    };
    const int dw = w0;  // W - W0 for a dialog twice as wide
    const Case cases[] = {
        {7101, 0, 20, 120},
        {7102, 6, 10, 60 + dw},
        {7103, 5, 10 + dw, 60 + dw},
        {7104, 3, 10, 60},
    };
    for (const Case& c : cases) ASSERT_TRUE(dialog.layout.setAnchors(c.id, c.horizontal, 0)) << c.id;

    ASSERT_TRUE(driver.resize(dialog, {2 * w0, h0 + h0 / 2}));
    ASSERT_EQ(dialog.windowRect().width(), 2 * w0);
    double sy = double(h0 + h0 / 2) / h0;
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.horizontal));
        ui::Rect r = dialog.item(c.id)->rect();
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.top, int(10 * sy));
        EXPECT_EQ(r.bottom, int(30 * sy));
    }
}

TEST_F(ControlLayoutTest, VerticalFlagsFollowTheBottomEdge) {
    // The same rules downwards on a dialog 40 pixels higher: 6 stretches the
    // height, 5 moves down keeping it, 3 stays; horizontally all are fixed.
    struct Case {
        int id;
        int vertical;
        int top;
        int bottom;
    };
    const Case cases[] = {
        {7101, 6, 10, 70},
        {7102, 5, 50, 70},
        {7103, 3, 10, 30},
    };
    for (const Case& c : cases) ASSERT_TRUE(dialog.layout.setAnchors(c.id, 3, c.vertical));
    ASSERT_TRUE(driver.resize(dialog, {w0, h0 + 40}));
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.vertical));
        ui::Rect r = dialog.item(c.id)->rect();
        EXPECT_EQ(r, (ui::Rect{10, c.top, 60, c.bottom}));
    }
}

TEST_F(ControlLayoutTest, ShrinkingScalesBelowOneWithTruncation) {
    // A dialog a third narrower: a scaled child's edges are truncated
    // products, never rounded up.
    ASSERT_TRUE(dialog.layout.setAnchors(7101, 0, 3));
    int w = w0 * 2 / 3;
    ASSERT_TRUE(driver.resize(dialog, {w, h0}));
    double sx = double(w) / w0;
    EXPECT_EQ(dialog.item(7101)->rect(), (ui::Rect{int(10 * sx), 10, int(60 * sx), 30}));
}

TEST_F(ControlLayoutTest, OnlyControlsPresentAtInitCanBeAnchored) {
    // A button made after init has no entry; neither have an unknown id and
    // the toolbar, which init skips and apply never moves.
    ui::Window* late = dialog.addChild(std::make_unique<ui::Button>(), 7150, "late", {0, 0, 20, 20},
                                       ui::style::visible);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(dialog.layout.setAnchors(7150, 3, 3));
    EXPECT_FALSE(dialog.layout.setAnchors(4242, 3, 3));
    EXPECT_FALSE(dialog.layout.setAnchors(7106, 3, 3));
    ui::Rect toolbar = dialog.item(7106)->rect();
    ASSERT_TRUE(driver.resize(dialog, {2 * w0, h0}));
    EXPECT_EQ(dialog.item(7106)->rect(), toolbar);
    EXPECT_EQ(late->rect(), (ui::Rect{0, 0, 20, 20}));

    // The entries are the template's children in window order, toolbar left out.
    std::vector<int> ids;
    for (const ControlLayout::Entry& e : dialog.layout.entries) ids.push_back(e.window.get()->id());
    EXPECT_EQ(ids, (std::vector<int>{7101, 7102, 7103, 7104, 7105}));
}

TEST(ControlLayout, GoneOrMissingDialogChangesNothing) {
    // init on null empties the list; apply after the dialog is gone does
    // nothing (and does not touch freed windows).
    ControlLayout layout;
    layout.entries.push_back({});
    layout.init(nullptr);
    EXPECT_TRUE(layout.entries.empty());
    layout.apply();

    Driver driver;
    {
        LayoutDialog d;
        ASSERT_TRUE(d.createModeless());
        layout.init(&d);
        EXPECT_FALSE(layout.entries.empty());
        d.destroy();
    }
    layout.apply();
    EXPECT_FALSE(layout.setAnchors(7101, 3, 3));
    ui::desktop().reset();
}

}  // namespace
