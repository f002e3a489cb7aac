// Texts measured against their controls with the look's own text areas: a
// text fits up to the last pixel its control gives it and not one further.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/font.h"
#include "ui/paint.h"
#include "ui/text_fit.h"
#include "ui/testing/driver.h"

namespace {

namespace st = ui::style;

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        ui::DialogTemplate t;
        t.rect = {0, 0, 300, 200};
        t.style = st::visible;
        auto control = [&t](int id, const char* cls, uint64_t style) {
            ui::ControlTemplate c;
            c.id = id;
            c.className = cls;
            c.rect = {5, 5, 50, 10};
            c.style = st::visible | style;
            t.controls.push_back(c);
        };
        control(1, "Static", st::stat::left);
        control(2, "Button", st::button::pushButton);
        control(3, "Button", st::button::defPushButton);
        control(4, "Button", st::button::autoCheckBox);
        control(5, "Button", st::button::autoRadioButton);
        control(6, "Button", st::button::groupBox);
        control(7, "Static", st::stat::left | st::stat::sunken | st::stat::centerImage);
        ASSERT_TRUE(dialog.createModeless(t));
        // Out of the way of each other; each case sizes the one it checks.
        for (ui::Window* c : dialog.children()) c->setVisible(false);
    }

    int width(const std::string& text) { return ui::textExtent(dialog.font(), text).width; }

    // The unfit texts with control `id` shown `w` pixels wide and `h` high.
    std::vector<ui::UnfitText> check(int id, const std::string& text, int w, int h = 20) {
        ui::Window* c = dialog.item(id);
        c->setText(text);
        c->setRect(ui::Rect::fromSize(0, 0, w, h));
        c->setVisible(true);
        auto unfit = ui::textsThatDoNotFit(dialog);
        c->setVisible(false);
        return unfit;
    }

    ui::testing::Driver driver;
    ui::Dialog dialog;
};

TEST_F(TextFit, EachKindFitsUpToItsTextArea) {
    const std::string text = "Ausklinkung";
    const int w = width(text);
    struct Case {
        int id;
        int room;  // pixels the control takes beside the text
    };
    // Push face edges 3 on either side, a default button's frame 1 more; the
    // check box's mark 13 and the radio's 12, with a 4-pixel gap; the group
    // box's caption 8 in from either side; a sunken one-line label 2 on
    // either side.
    const Case cases[] = {{1, 0}, {2, 6}, {3, 8}, {4, 17}, {5, 16}, {6, 16}, {7, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(check(c.id, text, w + c.room).empty());
        auto unfit = check(c.id, text, w + c.room - 1);
        ASSERT_EQ(unfit.size(), 1u);
        EXPECT_EQ(unfit[0].control, dialog.item(c.id));
        EXPECT_EQ(unfit[0].text, text);
        EXPECT_EQ(unfit[0].needed, w);
        EXPECT_EQ(unfit[0].available, w - 1);
    }
}

TEST_F(TextFit, MnemonicsAndLineBreaksAreMeasuredAsShown) {
    EXPECT_TRUE(check(2, "&Platte", width("Platte") + 6).empty());
    EXPECT_TRUE(check(2, "A && B", width("A & B") + 6).empty());
    EXPECT_EQ(check(2, "A && B", width("A & B") + 5).at(0).text, "A & B");
    // A button's widest line counts.
    EXPECT_TRUE(check(2, "Schraube\nbout", width("Schraube") + 6).empty());
    EXPECT_EQ(check(2, "bout\nSchraube", width("Schraube") + 5).size(), 1u);
}

TEST_F(TextFit, LabelsWrapAtWordsWithinTheirHeight) {
    const int line = ui::textExtent(dialog.font(), "X").height;
    const std::string text = "Platte Schraube Steife";
    const int w = width("Platte Schraube");
    const int two = ui::DeviceContext::wrappedTextHeight(text, dialog.font(), w);
    ASSERT_GT(two, line);
    // Two lines in a label two lines high; the same one pixel lower.
    EXPECT_TRUE(check(1, text, w, two).empty());
    auto tall = check(1, text, w, two - 1);
    ASSERT_EQ(tall.size(), 1u);
    EXPECT_TRUE(tall[0].height);
    EXPECT_EQ(tall[0].needed, two);
    EXPECT_EQ(tall[0].available, two - 1);
    // A label lower than a line still shows one.
    EXPECT_TRUE(check(1, "Platte", width("Platte"), line / 2).empty());
    // A word wider than the label does not fit, however high it is.
    auto word = check(1, "Platte Ausklinkung", width("Ausklinkung") - 1, 10 * line);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_FALSE(word[0].height);
    EXPECT_EQ(word[0].needed, width("Ausklinkung"));
}

TEST_F(TextFit, HiddenEmptyAndPictureControlsAreLeftOut) {
    EXPECT_TRUE(check(2, "", 1).empty());
    ui::Window* label = dialog.item(1);
    label->setText("Schwei\xDFnaht");
    label->setRect(ui::Rect::fromSize(0, 0, 5, 5));  // hidden
    EXPECT_TRUE(check(4, "", 1).empty());
    auto* button = static_cast<ui::Button*>(dialog.item(2));
    ui::Bitmap picture(8, 8);
    button->setBitmap(picture, ui::Color::fromRgb(0xFFFFFF));
    EXPECT_TRUE(check(2, "Schraube", 10).empty());
}

}  // namespace

// What a dialog shows of its data: typed or set texts, list items and
// pictures count; labels, buttons, check boxes and hidden controls do not.
TEST(DialogContent, OnlyControlsThatShowWhatTheyWereGivenCount) {
    ui::testing::Driver driver;
    ui::DialogTemplate t;
    t.rect = {0, 0, 300, 200};
    t.style = st::visible;
    struct Control {
        int id;
        const char* cls;
        uint64_t style;
        const char* text;
    };
    const Control controls[] = {
        {1, "Static", st::stat::left, "Length"},       {2, "Button", st::button::pushButton, "OK"},
        {3, "Button", st::button::autoCheckBox, "Weld"}, {4, "Button", st::button::groupBox, "Plate"},
        {5, "Edit", 0, ""},                             {6, "ListBox", 0, ""},
        {7, "ComboBox", st::combo::dropDownList, ""},   {8, "ComboBox", st::combo::dropDown, ""},
        {9, "Static", st::stat::bitmap, ""},
    };
    for (const Control& c : controls) {
        ui::ControlTemplate control;
        control.id = c.id;
        control.className = c.cls;
        control.text = c.text;
        control.rect = {5, 5, 50, 12};
        control.style = st::visible | c.style;
        t.controls.push_back(control);
    }
    ui::Dialog dialog;
    ASSERT_TRUE(dialog.createModeless(t));
    // An empty frame: labels and buttons alone.
    EXPECT_TRUE(ui::controlsWithContent(dialog).empty());

    struct Fill {
        int id;
        std::function<void(ui::Window&)> fill;
    };
    const Fill fills[] = {
        {5, [](ui::Window& w) { w.setText("300.00"); }},
        {6, [](ui::Window& w) { static_cast<ui::ListBox&>(w).addString("HEA 200"); }},
        {7, [](ui::Window& w) { static_cast<ui::ComboBox&>(w).addString("S235"); }},
        {8, [](ui::Window& w) { w.setText("M20"); }},
        {9, [](ui::Window& w) { static_cast<ui::Static&>(w).setBitmap(ui::Bitmap(4, 4)); }},
    };
    std::vector<ui::Window*> expected;
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.id);
        ui::Window* control = dialog.item(f.id);
        f.fill(*control);
        expected.push_back(control);
        EXPECT_EQ(ui::controlsWithContent(dialog), expected);
    }
    // A hidden control shows nothing, nor do the controls of a hidden parent.
    dialog.item(5)->setVisible(false);
    expected.erase(expected.begin());
    EXPECT_EQ(ui::controlsWithContent(dialog), expected);
    // An emptied list is empty again.
    static_cast<ui::ListBox*>(dialog.item(6))->resetContent();
    expected.erase(expected.begin());
    EXPECT_EQ(ui::controlsWithContent(dialog), expected);
}
