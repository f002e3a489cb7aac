// The core library's controls on a real dialog: resizer rules and named
// groups, check marks that follow their entries, the thumbnail list with
// real bitmap files, and the image check button.
#include "keldra/widgets/widgets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>

#include "platform/files/files.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;
using R = CResizer;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.createModeless()); }
    void TearDown() override { ui::desktop().reset(); }
    Driver driver;
    ui::Dialog dialog{7300};
};

TEST_F(WidgetsTest, ResizerRulesOnAGrownDialog) {
    // The dialog grows by 100 x 60 pixels (client twice as wide as 100 more
    // would be for the proportional edge). Each row: a rule and where the
    // control at (10, 10, 50, 30) ends up.
    struct Case {
        const char* what;
        R::Rule rule;
        ui::Rect expected;  // with dx, dy filled in below
    };
    for (int id : {7301, 7302, 7306}) dialog.item(id)->setRect({10, 10, 50, 30});
    R resizer;
    ASSERT_TRUE(resizer.init(&dialog));
    ui::Size c0 = dialog.clientRect().size();
    const int dx = 100, dy = 60;
    double sx = double(c0.width + dx) / c0.width;
    const Case cases[] = {
        {"fixed", R::fixed(), {10, 10, 50, 30}},
        {"stretch both", R::stretchBoth(), {10, 10, 50 + dx, 30 + dy}},
        {"move right and down", R::moveRightDown(), {10 + dx, 10 + dy, 50 + dx, 30 + dy}},
        {"stretch width at the bottom", R::stretchWidthAtBottom(), {10, 10 + dy, 50 + dx, 30 + dy}},
        {"proportional right edge", {R::near(), R::near(), R::proportional(), R::keepSize()},
         {10, 10, int(50 * sx), 30}},
    };
    ui::Rect before = dialog.rect();
    dialog.setRect({before.left, before.top, before.right + dx, before.bottom + dy});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(resizer.add(7301, c.rule));
        ui::Rect got;
        ASSERT_TRUE(resizer.placeOf(7301, got));
        EXPECT_EQ(got, c.expected);
    }
    // A control that starts at another's right edge follows it; resize moves both.
    ASSERT_TRUE(resizer.add(7301, {R::near(), R::near(), R::proportional(), R::keepSize()}));
    ASSERT_TRUE(resizer.add(7302, {R::edgeOf(7301, R::Side::right), R::near(), R::far(), R::keepSize()}));
    EXPECT_FALSE(resizer.add(7306, {R::edgeOf(7309, R::Side::right), R::near(), R::far(), R::far()}))
        << "the edge of a control not registered before it";
    EXPECT_FALSE(resizer.add(4711, R::fixed()));
    resizer.resize();
    EXPECT_EQ(dialog.item(7302)->rect(), (ui::Rect{int(50 * sx), 10, 50 + dx, 30}));
    EXPECT_EQ(dialog.item(7306)->rect(), (ui::Rect{10, 10, 50, 30})) << "not registered: stays";
}

TEST_F(WidgetsTest, NamedGroupsHideAndStretchTheWindow) {
    // The "Morphed" rows stay at the top; the placement controls keep their
    // distance from the bottom, so growing the window uncovers the rows.
    VhResizer resizer;
    ASSERT_TRUE(resizer.init(&dialog));
    ASSERT_TRUE(resizer.add(7301, R::stretchWidth(), "Morphed"));
    ASSERT_TRUE(resizer.add(7303, R::stretchWidth(), "Morphed"));
    ASSERT_TRUE(resizer.add(1, R::moveDown()));
    ui::Rect ok = dialog.item(1)->rect();
    ui::Rect morph = dialog.item(7301)->rect();
    ASSERT_TRUE(resizer.stretchWindow(0, 65));
    EXPECT_EQ(dialog.item(1)->rect(), ok.offset(0, 65));
    EXPECT_EQ(dialog.item(7301)->rect(), morph);
    EXPECT_EQ(resizer.hideCtrlsWithName("Morphed"), 2);
    EXPECT_FALSE(dialog.item(7301)->isVisible());
    EXPECT_FALSE(dialog.item(7303)->isVisible());
    EXPECT_TRUE(dialog.item(1)->isVisible());
    EXPECT_EQ(resizer.showCtrlsWithName("Morphed"), 2);
    EXPECT_TRUE(dialog.item(7303)->isVisible());
    EXPECT_EQ(resizer.hideCtrlsWithName("Other"), 0);
}

TEST_F(WidgetsTest, CheckMarksFollowTheirEntries) {
    auto* combo = Driver::findAs<CCheckComboBox>(dialog, 7303);
    ASSERT_NE(combo, nullptr) << "the template's class makes the check combo";
    for (const char* t : {"Columns", "Beams", "Plates"}) combo->addString(t);
    ASSERT_TRUE(combo->SetCheck(0, true));
    ASSERT_TRUE(combo->SetCheck(2, true));
    EXPECT_FALSE(combo->SetCheck(3, true));
    EXPECT_FALSE(combo->SetCheck(-1, true));
    ASSERT_TRUE(combo->deleteString(0));
    combo->insertString(0, "Bolts");
    // Bolts (new, unchecked), Beams (unchecked), Plates (checked).
    EXPECT_EQ(combo->checkedIndexes(), std::vector<int>{2});

    // Space on the open entry flips its mark and tells the dialog.
    struct Spy : ui::Dialog {
        Spy() : ui::Dialog(7300) {}
        int changes = 0;
        void onCommand(int id, int code, ui::Window* s) override {
            if (id == 7303 && code == CCheckComboBox::checkChanged) ++changes;
            ui::Dialog::onCommand(id, code, s);
        }
    } spy;
    ASSERT_TRUE(spy.createModeless());
    auto* c2 = Driver::findAs<CCheckComboBox>(spy, 7303);
    c2->addString("A");
    c2->addString("B");
    ASSERT_TRUE(driver.choose(*c2, 1));
    ASSERT_TRUE(driver.pressKey(ui::Key::space));
    EXPECT_TRUE(c2->GetCheck(1));
    EXPECT_FALSE(c2->GetCheck(0));
    EXPECT_EQ(spy.changes, 1);

    // The closed box shows the chosen entry's mark: filled for B, empty for A.
    auto markAt = [&] {
        ui::Bitmap shot = ui::renderWindow(*c2);
        int side = std::min(11, c2->clientRect().height() - 4);
        return shot.pixel(3 + side / 2, c2->clientRect().height() / 2);
    };
    const ui::Color ink = ui::systemColor(ui::SystemColor::windowText);
    EXPECT_EQ(markAt(), ink);
    ASSERT_TRUE(c2->setCurSel(0));
    EXPECT_NE(markAt(), ink);
}

TEST_F(WidgetsTest, PictureComboKeepsAPicturePerEntry) {
    auto* combo = Driver::findAs<CBitmapPickerCombo>(dialog, 7304);
    ASSERT_NE(combo, nullptr);
    ui::Bitmap red(12, 12, ui::Color::fromRgb(0xFF0000)), blue(10, 10, ui::Color::fromRgb(0x0000FF));
    EXPECT_EQ(combo->AddBitmap(red, "Straight cut"), 0);
    EXPECT_EQ(combo->InsertBitmap(0, blue, "Mitre"), 0);
    EXPECT_EQ(combo->itemText(1), "Straight cut");
    EXPECT_EQ(combo->bitmapAt(1), red);
    ASSERT_TRUE(combo->deleteString(0));
    EXPECT_EQ(combo->bitmapAt(0), red);
    EXPECT_TRUE(combo->bitmapAt(5).isNull());

    // Drawn with the chosen entry's picture at the left of its caption;
    // the plain combo box beside it keeps its look.
    ui::Window* plain = dialog.item(7308);
    ui::Bitmap plainBefore = ui::renderWindow(*plain);
    combo->InsertBitmap(1, blue, "Mitre");
    ASSERT_TRUE(combo->setCurSel(1));
    ui::Bitmap shot = ui::renderWindow(*combo);
    EXPECT_EQ(shot.pixel(5, combo->clientRect().height() / 2), ui::Color::fromRgb(0x0000FF));
    ASSERT_TRUE(combo->setCurSel(0));
    shot = ui::renderWindow(*combo);
    EXPECT_EQ(shot.pixel(5, combo->clientRect().height() / 2), ui::Color::fromRgb(0xFF0000));
    EXPECT_EQ(ui::renderWindow(*plain), plainBefore);
}

// The open list draws each entry with its own mark; a click on an entry's
// box flips it, tells the dialog and leaves the list open; a click on the
// text chooses the entry and closes the list.
TEST_F(WidgetsTest, TheCheckCombosOpenListShowsEveryMarkAndFlipsOneOnAClick) {
    struct Spy : ui::Dialog {
        Spy() : ui::Dialog(7300) {}
        int changes = 0;
        void onCommand(int id, int code, ui::Window* s) override {
            if (id == 7303 && code == CCheckComboBox::checkChanged) ++changes;
            ui::Dialog::onCommand(id, code, s);
        }
    } spy;
    ASSERT_TRUE(spy.createModeless());
    auto* combo = Driver::findAs<CCheckComboBox>(spy, 7303);
    for (const char* t : {"Columns", "Beams", "Plates"}) combo->addString(t);
    combo->SetCheck(1, true);
    ASSERT_TRUE(driver.click(*combo));
    ASSERT_TRUE(combo->isDroppedDown());
    auto* list = dynamic_cast<ui::ComboListWindow*>(combo->droppedList());
    ASSERT_NE(list, nullptr);
    const int h = list->itemHeight(), side = std::min(11, h);
    auto boxCentre = [&](int row) { return ui::Point{2 + side / 2, row * h + (h - side) / 2 + side / 2}; };
    auto marks = [&] {
        ui::Bitmap shot = ui::renderWindow(*list);
        std::string out;
        for (int row = 0; row < 3; ++row) {
            ui::Point p = list->clientToScreen(boxCentre(row));
            ui::Point at = {p.x - list->windowRect().left, p.y - list->windowRect().top};
            out += shot.pixel(at.x, at.y) == ui::systemColor(ui::SystemColor::windowText) ? 'X' : '-';
        }
        return out;
    };
    EXPECT_EQ(marks(), "-X-");
    ASSERT_TRUE(driver.clickAt(*list, boxCentre(2)));
    EXPECT_TRUE(combo->isDroppedDown()) << "the list stays open";
    EXPECT_EQ(combo->checkedIndexes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(spy.changes, 1);
    EXPECT_EQ(combo->curSel(), -1) << "a click on a box chooses nothing";
    EXPECT_EQ(marks(), "-XX");
    ASSERT_TRUE(driver.clickAt(*list, boxCentre(1)));
    EXPECT_EQ(marks(), "--X");
    // A click on the text chooses the entry, as in any combo box.
    ASSERT_TRUE(driver.clickAt(*list, {list->clientRect().width() - 20, h / 2}));
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(combo->curSel(), 0);
    EXPECT_EQ(combo->checkedIndexes(), (std::vector<int>{2}));
    EXPECT_EQ(spy.changes, 2);
}

// The open list of the picture combo shows every entry's picture at its own
// size, its rows as high as the tallest picture.
TEST_F(WidgetsTest, ThePictureCombosOpenListShowsEveryPicture) {
    auto* combo = Driver::findAs<CBitmapPickerCombo>(dialog, 7304);
    ui::Bitmap blue(30, 20, ui::Color::fromRgb(0x0000FF)), red(12, 12, ui::Color::fromRgb(0xFF0000));
    combo->AddBitmap(blue, "Mitre");
    combo->AddBitmap(red, "Straight cut");
    combo->AddBitmap(ui::Bitmap(), "Without a picture");
    combo->setCurSel(2);
    ASSERT_TRUE(driver.click(*combo));
    auto* list = dynamic_cast<ui::ComboListWindow*>(combo->droppedList());
    ASSERT_NE(list, nullptr);
    const int h = list->itemHeight();
    EXPECT_EQ(h, 22) << "the tallest picture and a pixel above and below";
    ui::Bitmap shot = ui::renderWindow(*list);
    ui::Point origin = list->clientToScreen(ui::Point{0, 0});
    auto at = [&](int x, int y) {
        return shot.pixel(origin.x - list->windowRect().left + x, origin.y - list->windowRect().top + y);
    };
    EXPECT_EQ(at(2 + 15, h / 2), ui::Color::fromRgb(0x0000FF));
    EXPECT_EQ(at(2 + 6, h + h / 2), ui::Color::fromRgb(0xFF0000));
    EXPECT_NE(at(2 + 20, h + h / 2), ui::Color::fromRgb(0xFF0000)) << "the small picture at its own size";
    EXPECT_EQ(at(2 + 6, 2 * h + h / 2), ui::systemColor(ui::SystemColor::highlight)) << "the chosen row, no picture";
}

class ImageListTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "keldra_thumbs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        ASSERT_TRUE(ui::saveBitmapFile(ui::Bitmap(40, 20, ui::Color::fromRgb(0x00FF00)), sys("plate.bmp")));
        ASSERT_TRUE(ui::saveBitmapFile(ui::Bitmap(10, 10, ui::Color::fromRgb(0xFF0000)), sys("beam.bmp")));
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        WidgetsTest::TearDown();
    }
    std::string sys(const std::string& name) { return files::toSystem(root + "/" + name); }
    std::string root;
};

// Sixty thumbnails do not fit: a bar shows, and the arrows, the track, a
// thumb drag, the wheel and the keys scroll by rows; clicks land on the
// entry drawn under them; a list that fits shows no bar and never scrolls.
TEST_F(ImageListTest, ThumbnailsThatDoNotFitScroll) {
    auto* list = Driver::findAs<CImageListCtrl>(dialog, 7305);
    ASSERT_NE(list, nullptr);
    ImageListData data;
    data.thumbWidth = 20;
    data.thumbHeight = 20;
    list->Initialize(data);
    for (int i = 0; i < 60; ++i) {
        list->imageFiles.append(sys(i % 2 ? "plate.bmp" : "beam.bmp"));
        list->captions.append(Kry_String(std::to_string(i).c_str()));
    }
    list->DrawThumbnails();
    ASSERT_TRUE(list->hasScrollBar());
    const int rows = list->rowCount(), page = list->visibleRows();
    ASSERT_GT(rows, page + 2);
    int columns = 0;
    while (columns < 60 && list->cellRect(columns).top == list->cellRect(0).top) ++columns;
    ASSERT_EQ(rows, (60 + columns - 1) / columns);
    ui::Rect bar = list->scrollBarRect();
    EXPECT_EQ(bar.right, list->clientRect().right);
    EXPECT_LE(list->cellRect(columns - 1).right, bar.left) << "no thumbnail under the bar";

    ASSERT_TRUE(driver.wheel(*list, -1));
    EXPECT_EQ(list->topRow(), 1) << "a row per notch";
    ASSERT_TRUE(driver.wheel(*list, 5));
    EXPECT_EQ(list->topRow(), 0) << "never above the first";
    const int x = bar.center().x;
    ASSERT_TRUE(driver.clickAt(*list, {x, bar.bottom - 3}));
    EXPECT_EQ(list->topRow(), 1) << "the lower arrow";
    ASSERT_TRUE(driver.clickAt(*list, {x, bar.top + 3}));
    EXPECT_EQ(list->topRow(), 0) << "the upper arrow";
    ASSERT_TRUE(driver.clickAt(*list, {x, list->scrollThumbRect().bottom + 2}));
    EXPECT_EQ(list->topRow(), std::max(1, page - 1)) << "the track below the thumb: a page";
    ASSERT_TRUE(driver.drag(*list, list->scrollThumbRect().center(), {x, bar.bottom + 40}));
    EXPECT_EQ(list->topRow(), rows - page) << "the thumb dragged to the end";
    EXPECT_EQ(list->selection(), -1) << "scrolling selects nothing";
    // Held on the upper arrow, the step repeats after a moment, then often.
    list->setTopRow(rows - page);
    ui::Point held = list->clientToScreen(ui::Point{x, bar.top + 3});
    ASSERT_TRUE(ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, held, ui::noModifiers));
    EXPECT_EQ(list->topRow(), rows - page - 1);
    driver.advanceClock(ui::ScrollBar::kRepeatDelayMs + 2 * ui::ScrollBar::kRepeatMs);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, held, ui::noModifiers);
    EXPECT_EQ(list->topRow(), std::max(0, rows - page - 4)) << "the press, then three repeats";
    driver.advanceClock(1000);
    EXPECT_EQ(list->topRow(), std::max(0, rows - page - 4)) << "released: no more steps";
    list->setTopRow(rows - page);

    // The first entry in view sits at the top and a click there selects it.
    int first = list->topRow() * columns;
    EXPECT_EQ(list->cellRect(first).top, list->cellRect(0).top + list->topRow() * (list->cellRect(columns).top - list->cellRect(0).top));
    ASSERT_TRUE(driver.clickAt(*list, list->cellRect(first).center()));
    EXPECT_EQ(list->selection(), first);

    // Keys move the selection and keep it in view.
    ASSERT_TRUE(driver.pressKey(ui::Key::home));
    EXPECT_EQ(list->selection(), 0);
    EXPECT_EQ(list->topRow(), 0);
    ASSERT_TRUE(driver.pressKey(ui::Key::pageDown));
    EXPECT_EQ(list->selection(), columns * std::max(1, page - 1));
    EXPECT_GE(list->selection() / columns, list->topRow());
    EXPECT_LT(list->selection() / columns, list->topRow() + page);
    ASSERT_TRUE(driver.pressKey(ui::Key::end));
    EXPECT_EQ(list->selection(), 59);
    EXPECT_EQ(list->topRow(), rows - page);

    // Drawn: the thumbnails in view and the bar with its thumb.
    ui::Bitmap shot = ui::renderWindow(*list);
    ui::Point origin = list->clientToScreen(ui::Point{0, 0});
    ui::Point corner{origin.x - list->windowRect().left, origin.y - list->windowRect().top};
    ui::Rect thumb = list->scrollThumbRect();
    EXPECT_EQ(shot.pixel(corner.x + thumb.center().x, corner.y + thumb.center().y),
              ui::systemColor(ui::SystemColor::buttonFace));
    ui::Rect last = list->cellRect(59);
    EXPECT_EQ(shot.pixel(corner.x + last.center().x, corner.y + last.top + 12), ui::Color::fromRgb(0x00FF00));

    // Three thumbnails fit: no bar, and the wheel leaves the list alone.
    list->imageFiles = stringArr(sys("plate.bmp"), sys("beam.bmp"), sys("plate.bmp"));
    list->DrawThumbnails();
    EXPECT_FALSE(list->hasScrollBar());
    EXPECT_TRUE(list->scrollBarRect().isEmpty());
    ASSERT_TRUE(driver.wheel(*list, -3));
    EXPECT_EQ(list->topRow(), 0);
}

TEST_F(ImageListTest, ThumbnailsSelectionAndDoubleClick) {
    struct Spy : ui::Dialog {
        Spy() : ui::Dialog(7300) {}
        std::vector<int> codes;
        void onCommand(int id, int code, ui::Window* s) override {
            if (id == 7305) codes.push_back(code);
            ui::Dialog::onCommand(id, code, s);
        }
    } spy;
    ASSERT_TRUE(spy.createModeless());
    auto* list = Driver::findAs<CImageListCtrl>(spy, 7305);
    ASSERT_NE(list, nullptr);
    ImageListData data;
    data.thumbWidth = 20;
    data.thumbHeight = 20;
    list->Initialize(data);
    list->imageFiles = stringArr(sys("plate.bmp"), sys("beam.bmp"), sys("missing.bmp"));
    list->captions = stringArr("Plate", "Beam", "Missing");
    list->DrawThumbnails();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->GetSelectionName(), "");
    // The 40 x 20 picture fits the 20 x 20 thumbnail as 20 x 10, centred.
    EXPECT_EQ(list->thumbnail(0).pixel(10, 4), ui::Color::fromRgb(0xFFFFFF));
    EXPECT_EQ(list->thumbnail(0).pixel(10, 10), ui::Color::fromRgb(0x00FF00));
    EXPECT_EQ(list->thumbnail(2).pixel(10, 10), ui::Color::fromRgb(0xFFFFFF)) << "an unreadable file: empty";

    ui::Rect second = list->cellRect(1);
    ASSERT_TRUE(driver.clickAt(*list, second.center()));
    EXPECT_EQ(list->GetSelectionName(), sys("beam.bmp"));
    EXPECT_EQ(spy.codes, std::vector<int>{ui::notify::listSelChange});
    ASSERT_TRUE(list->hasFocus()) << (ui::desktop().focus() ? ui::desktop().focus()->id() : -1);
    ASSERT_TRUE(driver.pressKey(ui::Key::left));
    EXPECT_EQ(list->selection(), 0);
    ASSERT_TRUE(driver.clickAt(*list, {list->clientRect().right - 1, list->clientRect().bottom - 1}));
    EXPECT_EQ(list->GetSelectionName(), "") << "a click beside the thumbnails clears the selection";

    // Thumbnails as large as the list: its centre lies on the first one, so
    // a double click there selects it and tells the dialog.
    list->thumbWidth = list->clientRect().width() - 8;
    list->thumbHeight = list->clientRect().height() - 30;
    list->DrawThumbnails();
    spy.codes.clear();
    ASSERT_TRUE(driver.doubleClick(*list));
    EXPECT_EQ(list->GetSelectionName(), sys("plate.bmp"));
    EXPECT_NE(std::find(spy.codes.begin(), spy.codes.end(), ui::notify::listDoubleClick), spy.codes.end());
}

TEST_F(WidgetsTest, ImageCheckButtonToggles) {
    CButtonST clash;
    ASSERT_TRUE(clash.CreateImageCheck(&dialog, 7309, 7002));
    EXPECT_EQ(clash.iconId(), 7002);
    EXPECT_FALSE(clash.isChecked());
    ASSERT_TRUE(driver.click(dialog, 7309));
    EXPECT_TRUE(clash.isChecked());
    ASSERT_TRUE(driver.click(dialog, 7309));
    EXPECT_FALSE(clash.isChecked());
    EXPECT_TRUE(clash.button()->hasStyle(ui::style::button::pushLike));
    CButtonST none;
    EXPECT_FALSE(none.CreateImageCheck(&dialog, 7301, 7002)) << "an edit is no button";
    EXPECT_FALSE(none.isAttached());
}

}  // namespace

namespace {

// How attached buttons look, rendered to a picture: each row sets the
// switches on button 7302 (its caption taken away, so that the 8 x 8 icon
// with a blue 4 x 4 square sits in the middle) and says what the corner and
// the icon's centre show.
TEST_F(WidgetsTest, ButtonLookFollowsItsSwitches) {
    const ui::Color face = ui::systemColor(ui::SystemColor::buttonFace);
    const ui::Color light = ui::systemColor(ui::SystemColor::buttonHighlight);
    const ui::Color blue = ui::Color::fromRgb(0x0000FF);
    struct Case {
        const char* what;
        bool flat, border, enabled, colored;
        ui::Color corner;
        bool iconBlue;  // otherwise a grey
    };
    const Case cases[] = {
        {"normal look", false, true, true, false, light, true},
        {"flat, not pressed", true, true, true, false, face, true},
        {"border off", false, false, true, false, face, true},
        {"disabled, greyed", false, true, false, false, light, false},
        {"disabled, coloured", false, true, false, true, light, true},
    };
    ui::Window* plain = dialog.item(1);
    ui::Bitmap plainBefore = ui::renderWindow(*plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CButtonST st;
        ASSERT_TRUE(st.attach(&dialog, 7302));
        ASSERT_TRUE(st.setIcon(7002));
        st.button()->setText("");
        st.setFlat(c.flat);
        st.setDrawBorder(c.border);
        st.setColoredDisabled(c.colored);
        st.enable(c.enabled);
        ui::Bitmap shot = ui::renderWindow(*st.button());
        EXPECT_EQ(shot.pixel(0, 0), c.corner);
        ui::Point mid = st.button()->clientRect().center();
        ui::Color centre = shot.pixel(mid.x - 1, mid.y - 1);
        if (c.iconBlue) {
            EXPECT_EQ(centre, blue);
        } else {
            EXPECT_NE(centre, blue);
            EXPECT_TRUE(centre.r == centre.g && centre.g == centre.b) << "a grey";
        }
        st.enable(true);
    }
    EXPECT_EQ(ui::renderWindow(*plain), plainBefore) << "buttons not attached keep their own look";
}

// A picture button with a caption shows both, the picture left of the
// caption; without a caption the picture alone sits in the middle.
TEST_F(WidgetsTest, APictureButtonShowsItsCaptionBesideThePicture) {
    const ui::Color blue = ui::Color::fromRgb(0x0000FF);
    // Text is drawn smoothed: any dark pixel counts.
    auto dark = [](ui::Color c) { return std::max({c.r, c.g, c.b}) < 0x60; };
    // Columns holding the blue square, and the count of dark pixels.
    auto look = [&](const ui::Bitmap& shot, int& blueLeft, int& blueRight, int& textPixels) {
        blueLeft = shot.width();
        blueRight = -1;
        textPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == blue) {
                    blueLeft = std::min(blueLeft, x);
                    blueRight = std::max(blueRight, x);
                }
                if (dark(shot.pixel(x, y))) ++textPixels;
            }
    };
    CButtonST st;
    ASSERT_TRUE(st.attach(&dialog, 7302));
    ASSERT_TRUE(st.setIcon(7002));
    ASSERT_EQ(st.button()->text(), "Go");
    const ui::Bitmap both = ui::renderWindow(*st.button());
    ui::saveWindowPng(*st.button(), files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/picture_button.png"));
    st.button()->setText("");
    const ui::Bitmap alone = ui::renderWindow(*st.button());
    int left = 0, right = 0, textPixels = 0;
    look(alone, left, right, textPixels);
    const int middle = alone.width() / 2;
    EXPECT_LT(left, middle);
    EXPECT_GE(right, middle - 1);
    const int textAlone = textPixels;
    look(both, left, right, textPixels);
    ASSERT_GE(right, 0) << "the picture is gone";
    EXPECT_LT(right, middle - 1) << "the picture moves left to make room for the caption";
    EXPECT_GT(textPixels, textAlone + 10) << "the caption is drawn";
    // The caption lies right of the picture.
    int textLeft = both.width();
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x)
            if (dark(both.pixel(x, y)) && !dark(alone.pixel(x, y))) textLeft = std::min(textLeft, x);
    EXPECT_GT(textLeft, right);
}

// With the picture above its caption the picture sits in the upper part,
// centred across, and the caption below it.
TEST_F(WidgetsTest, APictureButtonCanShowItsPictureAboveTheCaption) {
    const ui::Color blue = ui::Color::fromRgb(0x0000FF);
    auto dark = [](ui::Color c) { return std::max({c.r, c.g, c.b}) < 0x60; };
    CButtonST st;
    ASSERT_TRUE(st.attach(&dialog, 7302));
    ASSERT_TRUE(st.setIcon(7002));
    st.button()->setText("Go");
    st.setPictureAbove(true);
    EXPECT_TRUE(st.drawsPictureAbove());
    const ui::Bitmap shot = ui::renderWindow(*st.button());
    int blueTop = shot.height(), blueBottom = -1, blueLeft = shot.width(), blueRight = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == blue) {
                blueTop = std::min(blueTop, y);
                blueBottom = std::max(blueBottom, y);
                blueLeft = std::min(blueLeft, x);
                blueRight = std::max(blueRight, x);
            }
    ASSERT_GE(blueBottom, 0) << "the picture is drawn";
    EXPECT_LE(std::abs((blueLeft + blueRight) / 2 - shot.width() / 2), 2) << "centred across";
    int textTop = shot.height();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 2; x < shot.width() - 2; ++x)
            if (y > 1 && y < shot.height() - 2 && dark(shot.pixel(x, y))) textTop = std::min(textTop, y);
    EXPECT_GT(textTop, blueBottom) << "the caption lies below the picture";
}

// A checked image button with a colour offset has a lighter face.
TEST_F(WidgetsTest, ACheckedImageButtonsFaceIsLighterByItsOffset) {
    const ui::Color face = ui::systemColor(ui::SystemColor::buttonFace);
    CButtonST st;
    ASSERT_TRUE(st.CreateImageCheck(&dialog, 7309, 7002));
    st.setDrawBorder(false);
    st.setPressedColorOffset(30);
    EXPECT_EQ(ui::renderWindow(*st.button()).pixel(1, 1), face) << "unchecked: the plain face";
    st.setChecked(true);
    const ui::Color checked = ui::renderWindow(*st.button()).pixel(1, 1);
    EXPECT_EQ(checked.r, std::min(255, face.r + 30));
    EXPECT_EQ(checked.g, std::min(255, face.g + 30));
    EXPECT_EQ(checked.b, std::min(255, face.b + 30));
}

}  // namespace
