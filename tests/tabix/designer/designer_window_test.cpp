// The designer window (dialog 227) driven through the test driver against
// real template files and pictures: mouse editing, the property fields, the
// tool buttons and the open / save / picture / OK / close flows.
#include "designer_fixture.h"

#include <filesystem>

#include "keldra/kry_settings.h"
#include "tabix/designer/design_surface.h"
#include "platform/cad/command_line.h"
#include "tabix/designer/dlg_designer.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// Adds a three-control template, a matching picture and the test driver to the library folder. The
// tests share one pattern: handlers are registered first, run() opens the window, and the body
// checks it from inside and ends it, usually with OK.
class DesignerWindow : public DesignerFolder {
protected:
    // The base set-up has to come first, because it fills in `root`, which the paths below are
    // built from.
    void SetUp() override {
        DesignerFolder::SetUp();
        // On a 500 x 300 picture: Length at (100, 60)-(150, 90), Width at
        // (250, 60)-(300, 90), Height at (100, 180)-(150, 210).
        putTemplate(root + "page.txt", {{2, 0.2, 0.2, 0.3, 0.3, "Length", ""},
                                        {2, 0.5, 0.2, 0.6, 0.3, "Width", ""},
                                        {2, 0.2, 0.6, 0.3, 0.7, "Height", ""}});
        // The template holds its edges as fractions, so the picture's size fixes the pixel
        // positions the tests click on. The red block covers x 0 to 249 and y 0 to 149.
        putPicture(root + "page.bmp", 500, 300);
        // Message box handlers are registered by this caption, so it is looked up once here for
        // the tests that expect the question about saving.
        boxCaption = dialString(837).str();
    }
    // Runs the designer on `path`; `body` acts inside it and must close it.
    bool run(const std::string& path, std::function<void(DlgDesigner&)> body) {
        // The handler must be in place before the start call, which comes back only after the
        // window has ended. `body` is captured by copy, so the handler stays valid after run()
        // returns, as the driver keeps it longer than that. The answer is true after OK and false
        // after the close box.
        driver.onDialog(DlgDesigner::kTemplateId, [&, body](ui::Window& w) { body(static_cast<DlgDesigner&>(w)); });
        return StartDlgDesigner(path);
    }
    // A missing control gives an empty rectangle, so a comparison fails with a readable message
    // instead of reading through a null pointer.
    static ui::Rect rectOf(DlgDesigner& d, int id) {
        ui::Window* w = d.item(id);
        return w ? w->rect() : ui::Rect{};
    }
    // A click is a drag that ends where it began: press and release at the same client point, with
    // the modifier keys held.
    bool clickAt(DlgDesigner& d, ui::Point p, ui::Modifiers m = ui::noModifiers) { return driver.drag(d, p, p, m); }
    // Turns the selected resource ids into positions in the template, so tests can compare against
    // 0, 1, 2 instead of 33000 and up. An id without a control is left out, which makes the list
    // shorter than expected and fails the comparison.
    std::vector<int> selectedIndexes(DlgDesigner& d) {
        std::vector<int> out;
        AcArray<int> ids = d.templateData.selectedIds();
        for (int k = 0; k < ids.length(); ++k) {
            int index = -1;
            if (d.templateData.findCtrlFromResource(ids[k], index)) out.push_back(index);
        }
        return out;
    }

    // A handler stays registered after it has answered, and registering another under the same
    // caption or template id replaces it. Several tests rely on both.
    Driver driver;
    std::string boxCaption;
};

TEST_F(DesignerWindow, OpensTheTemplateWithTitleFieldsAndDisabledWindows) {
    EXPECT_TRUE(run(root + "page.txt", [&](DlgDesigner& d) {
        EXPECT_EQ(d.text(), dialString(843).str() + " - <page>");
        EXPECT_EQ(d.itemText(DlgDesigner::kTypeFrame), dialString(836).str());
        EXPECT_EQ(d.itemText(ui::id::ok), dialString(285).str());
        auto* types = d.itemAs<ui::ComboBox>(DlgDesigner::kTypeCombo);
        ASSERT_NE(types, nullptr);
        // The position in the list is the type number itself, so types 0 to 30 make 31 entries and
        // the last entry must carry the name of type 30.
        ASSERT_EQ(types->count(), 31);
        EXPECT_EQ(types->itemText(30), controlTypeName(30).str());
        EXPECT_FALSE(types->isEnabled()) << "nothing selected";
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{100, 60, 150, 90}));
        EXPECT_FALSE(d.item(33000)->isEnabled());
        EXPECT_FALSE(d.item(DlgDesigner::kOpen)->hasStyle(ui::style::button::flat));
        EXPECT_FALSE(d.itemAs<ui::Button>(DlgDesigner::kOpen)->icon().isNull());
        EXPECT_FALSE(d.modified);
        // The window's own icon is the module's icon 148, big and small, and
        // its title bar shows it at the left.
        ui::Icon own;
        ASSERT_TRUE(ui::loadIconResource(DlgDesigner::kWindowIconId, own));
        ASSERT_EQ(own.image.size(), (ui::Size{16, 16}));
        EXPECT_EQ(d.windowIcon(ui::Window::IconSize::big).image, own.image);
        EXPECT_EQ(d.windowIcon(ui::Window::IconSize::small).image, own.image);
        ui::Bitmap shot = ui::renderWindow(d);
        ui::Rect in = d.nonClientInsets();
        // The place of the icon inside the rendered frame: 2 pixels in from the side border and
        // centred over the title bar's height, taking the top border to be as thick as the left
        // one. With insets of 3 at the left and 22 at the top, for instance, this gives x = 5 and
        // y = 3 + (22 - 1 - 3 - 16) / 2 = 4.
        ui::Point at{in.left + 2, in.left + (in.top - 1 - in.left - 16) / 2};
        int differing = 0, opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Where the mask is transparent the title bar shows through, so those pixels say
                // nothing about the icon.
                if (!own.mask.isOpaque(x, y)) continue;
                ++opaque;
                if (shot.pixel(at.x + x, at.y + y).rgb() != own.image.pixel(x, y).rgb()) ++differing;
            }
        // Without this lower bound an icon with an empty mask would compare no pixels and still
        // pass with zero differences.
        EXPECT_GT(opaque, 20);
        EXPECT_EQ(differing, 0) << "the icon in the title bar";
        // The body has to end the window itself, or run() would not return. Nothing was changed
        // here, so OK closes without a question.
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
}

// Ctrl toggles, Shift adds, a plain click selects one; the property fields
// show the single selection and empty themselves for several.
TEST_F(DesignerWindow, ClicksSelectWithCtrlAndShift) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{0}));
        EXPECT_EQ(d.itemText(DlgDesigner::kContentsEdit), "Length");
        EXPECT_EQ(d.itemText(DlgDesigner::kContentsFrame), controlContentsLabel(2).str());
        EXPECT_FALSE(d.item(DlgDesigner::kExtEdit)->isEnabled()) << "type 2 has no extension";
        // Ctrl adds Width because it was not selected; the same key on Length further down takes
        // it out again, leaving only index 1.
        ASSERT_TRUE(clickAt(d, {260, 70}, ui::withCtrl));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{0, 1}));
        EXPECT_EQ(d.itemText(DlgDesigner::kContentsEdit), "");
        EXPECT_FALSE(d.item(DlgDesigner::kContentsEdit)->isEnabled());
        ASSERT_TRUE(clickAt(d, {120, 70}, ui::withCtrl));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{1}));
        ASSERT_TRUE(clickAt(d, {120, 190}, ui::withShift));
        // The repeated click is intended: with Ctrl a second click would deselect Height, with
        // Shift it must stay selected.
        ASSERT_TRUE(clickAt(d, {120, 190}, ui::withShift));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{1, 2})) << "Shift only adds";
        // The point (400, 250) lies on the picture but outside all three controls. With Shift it
        // keeps the selection, and the plain click after it clears it.
        ASSERT_TRUE(clickAt(d, {400, 250}, ui::withShift));
        EXPECT_EQ(selectedIndexes(d).size(), 2u) << "Shift on empty space changes nothing";
        ASSERT_TRUE(clickAt(d, {400, 250}));
        EXPECT_TRUE(selectedIndexes(d).empty());
        EXPECT_TRUE(d.modified) << "every click counts as a change";
        // The flag is reset so that OK closes at once. Left set, it would bring up the question
        // about saving, for which this test has no handler.
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, BodyDragMovesTheSelectionHandleDragResizesOneAndTheRubberBandSelects) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        ASSERT_TRUE(clickAt(d, {260, 70}, ui::withShift));
        // The drag starts inside Length and moves by (30, 20). Both selected controls shift by
        // that amount: Length's left edge goes from 100 to 130 and Width's from 250 to 280, with
        // sizes unchanged.
        ASSERT_TRUE(driver.drag(d, {130, 75}, {160, 95}));
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{130, 80, 180, 110}));
        EXPECT_EQ(rectOf(d, 33001), (ui::Rect{280, 80, 330, 110}));
        EXPECT_EQ(rectOf(d, 33002), (ui::Rect{100, 180, 150, 210})) << "not selected, not moved";

        // The bottom-right handle of Height (outside its corner) by 10, 5.
        ASSERT_TRUE(clickAt(d, {120, 190}));
        // Height's corner is at (150, 210) and the handle sits just beyond it, so the press at
        // (152, 212) grips the handle and not the body. Only the right and bottom edges follow, to
        // 160 and 215.
        ASSERT_TRUE(driver.drag(d, {152, 212}, {162, 217}));
        EXPECT_EQ(rectOf(d, 33002), (ui::Rect{100, 180, 160, 215}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{2}));
        // The left handle stops before the right edge: no inside-out control.
        ASSERT_TRUE(driver.drag(d, {97, 196}, {400, 196}));
        EXPECT_EQ(rectOf(d, 33002), (ui::Rect{159, 180, 160, 215}));

        // A band around Length and Width only, from empty space.
        ASSERT_TRUE(driver.drag(d, {110, 20}, {340, 150}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{0, 1}));

        // What was moved is what gets saved.
        d.templateData.writeToFile(root + "moved.txt");
        // A second data object reads the file back, so the check covers what was written and not
        // what the window still holds in memory.
        Kry_DlgDesignerData back;
        ASSERT_TRUE(back.readFromFile(root + "moved.txt", true));
        EXPECT_DOUBLE_EQ(back.getTopLeftX(*back.getControl(0)), 130);
        EXPECT_DOUBLE_EQ(back.getBottomRightY(*back.getControl(2)), 215);
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, EscapeCancelsADragAndNeverClosesTheWindow) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        auto& desk = ui::desktop();
        // The mouse steps are sent one by one because the driver's drag presses and releases in a
        // single call, leaving no moment to press Escape in between. The desktop takes screen
        // coordinates, hence the conversion.
        ASSERT_TRUE(desk.mouseInput(ui::MouseAction::down, ui::MouseButton::left, d.clientToScreen(ui::Point{120, 70}),
                                    ui::noModifiers));
        desk.mouseInput(ui::MouseAction::move, ui::MouseButton::left, d.clientToScreen(ui::Point{170, 120}), ui::noModifiers);
        // The mouse has moved by (50, 50), and the control is redrawn at its new place while the
        // button is still down.
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{150, 110, 200, 140})) << "follows the mouse";
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        // The button is released after the cancel, at the far point. This late release must not
        // carry out the move after all.
        desk.mouseInput(ui::MouseAction::up, ui::MouseButton::left, d.clientToScreen(ui::Point{170, 120}), ui::noModifiers);
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{100, 60, 150, 90})) << "back where it was";
        // No drag is under way now, so this Escape reaches the window itself, which must stay
        // open.
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_FALSE(d.hasEnded());
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, TypeChangeRedrawsTheControlAndTheFieldsFollow) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        auto* types = d.itemAs<ui::ComboBox>(DlgDesigner::kTypeCombo);
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->curSel(), 2);
        ASSERT_TRUE(driver.choose(*types, 3));
        // Changing the type replaces the window behind id 33000 with one of another class, so it
        // is fetched again by its id; a pointer taken before the change must not be used.
        EXPECT_NE(dynamic_cast<ui::ComboBox*>(d.item(33000)), nullptr) << "redrawn as a combo box";
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{100, 60, 150, 90}));
        EXPECT_EQ(d.templateData.getCurSel(), 0) << "still selected";
        EXPECT_TRUE(d.item(DlgDesigner::kExtEdit)->isEnabled());
        EXPECT_EQ(d.itemText(DlgDesigner::kExtFrame), controlExtensionLabel(3).str());
        EXPECT_EQ(d.itemText(DlgDesigner::kContentsFrame), controlContentsLabel(3).str());

        // Typing into the contents field renames the control at once, and the
        // extension field fills the combo's file name whole.
        ASSERT_TRUE(driver.click(d, DlgDesigner::kContentsEdit));
        ASSERT_TRUE(driver.pressKey(ui::Key::end));
        // Six backspaces from the end remove the six letters of "Length", leaving the field empty
        // for the new text.
        for (int k = 0; k < 6; ++k) ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
        ASSERT_TRUE(driver.type("Grade"));
        EXPECT_EQ(d.templateData.getControl(0)->contents.str(), "Grade");
        EXPECT_EQ(d.item(33000)->text(), "Grade");
        ASSERT_TRUE(driver.click(d, DlgDesigner::kExtEdit));
        // For type 3 the semicolon is an ordinary character: the field goes unsplit into
        // `secondText`.
        ASSERT_TRUE(driver.type("a;b"));
        EXPECT_EQ(d.templateData.getControl(0)->secondText.str(), "a;b");

        // Type 30 splits the same field into its four parts.
        ASSERT_TRUE(driver.choose(*types, 30));
        // Type 30 cuts the old text at its semicolons into "a", "b" and two empty parts. The field
        // shows the four joined again with three semicolons, giving "a;b;;".
        EXPECT_EQ(d.itemText(DlgDesigner::kExtEdit), "a;b;;") << "split by the new type";
        ASSERT_TRUE(driver.click(d, DlgDesigner::kExtEdit));
        ASSERT_TRUE(driver.pressKey(ui::Key::end));
        // Backspace takes away the last semicolon, leaving "a;b;", and the letter makes it
        // "a;b;c". The third part therefore becomes "c", although the field now holds only two
        // semicolons.
        ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
        ASSERT_TRUE(driver.type("c"));
        const Kry_DesignerControl& c = *d.templateData.getControl(0);
        EXPECT_EQ(c.flexTexts[0].str(), "a");
        EXPECT_EQ(c.flexTexts[1].str(), "b");
        EXPECT_EQ(c.flexTexts[2].str(), "c");
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, AddCopyAlignPlaceAndRemove) {
    putTemplate(root + "empty.txt", {});
    putPicture(root + "empty.bmp", 600, 400);
    run(root + "empty.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAdd));
        ASSERT_EQ(d.templateData.getNrControls(), 1);
        const Kry_DesignerControl& added = *d.templateData.getControl(0);
        EXPECT_EQ(added.type, 2);
        // A new control starts at fixed fractions of the picture. On 600 by 400 pixels, 0.2 and
        // 0.25 give x from 120 to 150, while 0.2 and 0.245 give y from 80 to 98.
        EXPECT_DOUBLE_EQ(added.topLeftX, 0.2);
        EXPECT_DOUBLE_EQ(added.topLeftY, 0.2);
        EXPECT_DOUBLE_EQ(added.bottomRightX, 0.25);
        EXPECT_DOUBLE_EQ(added.bottomRightY, 0.245);
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{120, 80, 150, 98}));
        EXPECT_TRUE(d.modified);

        // Heights 18, 30 and 25; the leftmost has its bottom at 98.
        d.templateData.addNewControl(2);
        d.templateData.addNewControl(2);
        d.item(33001)->setRect({200, 40, 230, 70});
        d.item(33002)->setRect({300, 150, 330, 175});
        ASSERT_TRUE(clickAt(d, {125, 85}));
        ASSERT_TRUE(clickAt(d, {210, 50}, ui::withShift));
        ASSERT_TRUE(clickAt(d, {310, 160}, ui::withShift));
        EXPECT_FALSE(d.templateData.stickRightCurCtrls()) << "three selected";
        // The leftmost control sets the line. The others keep their left edge and their height and
        // move until their bottom is at 98: the one 30 high gets its top at 68, the one 25 high at
        // 73.
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAlignBottoms));
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{120, 80, 150, 98}));
        EXPECT_EQ(rectOf(d, 33001), (ui::Rect{200, 68, 230, 98}));
        EXPECT_EQ(rectOf(d, 33002), (ui::Rect{300, 73, 330, 98}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{0, 1, 2}));

        // Two selected: the second goes right of the leftmost, its width kept.
        // (A plain click on a selected control keeps the selection: clear it first.)
        ASSERT_TRUE(clickAt(d, {450, 300}));
        ASSERT_TRUE(clickAt(d, {310, 80}));
        // The leftmost control is clicked second on purpose: position decides which one stays put,
        // not the order of the clicks. The other takes 150, the right edge of the first, as its
        // left, and also the first one's top and bottom, so its height changes from 25 to 18.
        ASSERT_TRUE(clickAt(d, {125, 85}, ui::withShift));
        ASSERT_TRUE(driver.click(d, DlgDesigner::kPlaceRight));
        EXPECT_EQ(rectOf(d, 33002), (ui::Rect{150, 80, 180, 98}));

        // One selected: nothing to place.
        ASSERT_TRUE(clickAt(d, {450, 300}));
        ASSERT_TRUE(clickAt(d, {210, 80}));
        // Placing needs exactly two selected controls. With one, as with three above, the call
        // answers false and leaves the rectangles alone.
        EXPECT_FALSE(d.templateData.stickRightCurCtrls());
        EXPECT_EQ(rectOf(d, 33001), (ui::Rect{200, 68, 230, 98}));

        // Copies 20 pixels right and down with new ids; only they stay selected.
        ASSERT_TRUE(clickAt(d, {125, 85}, ui::withShift));
        ASSERT_TRUE(driver.click(d, DlgDesigner::kCopy));
        ASSERT_EQ(d.templateData.getNrControls(), 5);
        EXPECT_EQ(rectOf(d, 33003), (ui::Rect{220, 88, 250, 118}));
        EXPECT_EQ(rectOf(d, 33004), (ui::Rect{140, 100, 170, 118}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{3, 4}));

        // Only the two copies are selected, so five controls become three again. The list of drawn
        // controls has to shrink with the template data, or it would still hold windows that are
        // gone.
        ASSERT_TRUE(driver.click(d, DlgDesigner::kRemove));
        EXPECT_EQ(d.templateData.getNrControls(), 3);
        EXPECT_EQ(d.item(33003), nullptr);
        EXPECT_EQ(d.templateData.drawnControls.size(), 3u);
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

// The width asked for applies to every selected control; Cancel changes nothing.
TEST_F(DesignerWindow, WidthAndHeightAreAskedFor) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        ASSERT_TRUE(clickAt(d, {260, 70}, ui::withShift));
        // Registered before the button is clicked, because the click does not return until the
        // nested dialog has closed.
        driver.onDialog(DlgInputText::templateId, [&](ui::Window& input) {
            EXPECT_EQ(input.text(), dialString(90).str());
            // The offered 30 is not taken from the selection, whose controls are both 50 wide;
            // likewise 18 is offered below for controls 30 high.
            EXPECT_EQ(static_cast<ui::Dialog&>(input).itemText(DlgInputText::editId), "30");
            // Typing replaces the offered number without deleting it first, so the result is 45
            // and not a mix with 30. The left edges stay and the right ones move, for Length to
            // 100 + 45 = 145.
            ASSERT_TRUE(driver.type("45"));
            ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kWidth));
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{100, 60, 145, 90}));
        EXPECT_EQ(rectOf(d, 33001), (ui::Rect{250, 60, 295, 90}));
        EXPECT_EQ(selectedIndexes(d), (std::vector<int>{0, 1}));
        driver.onDialog(DlgInputText::templateId, [&](ui::Window& input) {
            EXPECT_EQ(static_cast<ui::Dialog&>(input).itemText(DlgInputText::editId), "18");
            ASSERT_TRUE(driver.type("99"));
            // The typed 99 must be thrown away: the controls keep their height of 30 and the width
            // set before.
            ASSERT_TRUE(driver.click(input, ui::id::cancel));
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kHeight));
        EXPECT_EQ(rectOf(d, 33000), (ui::Rect{100, 60, 145, 90}));
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, OkWithoutChangesClosesAtOnceAndEscapeDoesNothing) {
    EXPECT_TRUE(run(root + "page.txt", [&](DlgDesigner& d) {
        // Escape is pressed on an untouched window here, with no click or drag before it, and
        // still must not end it.
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_FALSE(d.hasEnded());
        ASSERT_TRUE(driver.click(d, ui::id::ok));  // an unexpected box would fail the test
    }));
}

// On a modified template OK asks: Cancel keeps the window open, Yes saves to
// the root + name + ".txt" and closes.
TEST_F(DesignerWindow, OkOnAModifiedTemplateAsksAndYesSaves) {
    std::vector<std::string> answers;
    EXPECT_TRUE(run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAdd));
        // The handler captures this variable by reference, so a single registration answers Cancel
        // to the first question and Yes to the second.
        int next = ui::id::cancel;
        driver.onMessageBox(boxCaption, [&](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.buttons, ui::MessageBoxButtons::yesNoCancel);
            EXPECT_EQ(r.text, dialString(838).str() + "\n<page>");
            answers.push_back(r.text);
            return next;
        });
        ASSERT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_FALSE(d.hasEnded());
        next = ui::id::yes;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    // One question for each click on OK: the cancelled one and the one that saved.
    EXPECT_EQ(answers.size(), 2u);
    Kry_DlgDesignerData back;
    ASSERT_TRUE(back.readFromFile(root + "page.txt", false));
    // The three controls of the original template plus the one added, read back from the file
    // after the window has closed.
    EXPECT_EQ(back.getNrControls(), 4);
}

TEST_F(DesignerWindow, CloseBoxAsksTooAndEndsWithCancel) {
    EXPECT_FALSE(run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAdd));
        int asked = 0;
        driver.onMessageBox(boxCaption, [&](const ui::MessageBoxRequest&) {
            ++asked;
            // No discards the change but still lets the window close. The run then answers false,
            // unlike one ended with OK.
            return ui::id::no;
        });
        d.send(ui::msg::close);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(d.hasEnded());
    }));
    Kry_DlgDesignerData back;
    ASSERT_TRUE(back.readFromFile(root + "page.txt", false));
    EXPECT_EQ(back.getNrControls(), 3) << "No saves nothing";
}

TEST_F(DesignerWindow, OpenAsksToSaveStartsInTheTemplatesFolderAndRefusesOutsideTheRoot) {
    // This template lies in a subfolder of the root and gets no picture; the next one lies in the
    // library folder, above the root, and must be refused.
    putTemplate(root + "Plates\\Base.txt", {{0, 0.1, 0.1, 0.2, 0.2, "Base plate", ""}});
    putTemplate("C:\\lib\\foreign.txt", {{2, 0.1, 0.1, 0.2, 0.2, "Foreign", ""}});
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAdd));
        driver.onMessageBox(boxCaption, [&](const ui::MessageBoxRequest&) { return ui::id::cancel; });
        bool offered = false;
        driver.onFileDialog(dialString(841).str(), [&](ui::FileDialogRequest&) {
            offered = true;
            // Answering false stands for cancelling the file dialog. It should not even be reached
            // here, since the question about saving comes first.
            return false;
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kOpen));
        EXPECT_FALSE(offered) << "Cancel in the question stops the opening";

        driver.onMessageBox(boxCaption, [&](const ui::MessageBoxRequest&) { return ui::id::no; });
        driver.onFileDialog(dialString(841).str(), [&](ui::FileDialogRequest& r) {
            EXPECT_EQ(r.mode, ui::FileDialogMode::open);
            EXPECT_EQ(r.initialFolder, root);
            EXPECT_EQ(r.defaultExtension, "txt");
            r.fileName = root + "Plates\\Base.txt";
            return true;
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kOpen));
        // A template's name is its path below the root without the extension, so the subfolder
        // remains part of it and also shows in the title.
        EXPECT_EQ(d.templateData.name.str(), "Plates\\Base");
        EXPECT_EQ(d.text(), dialString(843).str() + " - <Plates\\Base>");
        EXPECT_FALSE(d.modified);
        ASSERT_EQ(d.templateData.getNrControls(), 1);
        EXPECT_EQ(d.item(33000)->text(), "Base plate");
        EXPECT_EQ(d.templateData.imageWidth, 500) << "no picture of its own: the previous one stays";

        driver.onFileDialog(dialString(841).str(), [&](ui::FileDialogRequest& r) {
            EXPECT_EQ(r.initialFolder, root + "Plates\\");
            r.fileName = "C:\\lib\\foreign.txt";
            return true;
        });
        // Clears what was printed earlier, so the search below can only find the message from this
        // refusal.
        cad::clearTranscript();
        ASSERT_TRUE(driver.click(d, DlgDesigner::kOpen));
        EXPECT_EQ(d.templateData.name.str(), "Plates\\Base");
        ASSERT_EQ(d.templateData.getNrControls(), 1);
        EXPECT_EQ(d.item(33000)->text(), "Base plate") << "drawn again";
        // A refused file is named on the command line.
        EXPECT_NE(cad::printedText().find("*Error* The template C:\\lib\\foreign.txt could not be read"),
                  std::string::npos)
            << cad::printedText();
        // The successful opening reset the change flag and the refused one did not set it, so OK
        // closes without a question.
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, SaveUnderANameWritesOnlyBelowTheRoot) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(driver.click(d, DlgDesigner::kAdd));
        driver.onFileDialog(dialString(842).str(), [&](ui::FileDialogRequest& r) {
            EXPECT_EQ(r.mode, ui::FileDialogMode::save);
            r.fileName = root + "Saved\\copy.txt";
            return true;
        });
        // Called directly and not through the button, because a click does not report whether the
        // saving took place.
        EXPECT_TRUE(d.onCommandSaveAs());
        EXPECT_FALSE(d.modified);
        EXPECT_EQ(d.text(), dialString(843).str() + " - <Saved\\copy>");
        EXPECT_TRUE(exists(root + "Saved\\copy.txt"));
        // Saving under a new name takes the picture along, byte for byte, so the copy can be
        // opened by itself.
        EXPECT_EQ(slurp(root + "Saved\\copy.bmp"), slurp(root + "page.bmp"));

        driver.onFileDialog(dialString(842).str(), [&](ui::FileDialogRequest& r) {
            // As text this path begins with the root, but ".." leads to the folder above it. The
            // check must therefore go by the resolved path; the file must not appear there, and
            // the template keeps its name.
            r.fileName = root + "..\\escaped.txt";
            return true;
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kSave));
        EXPECT_FALSE(exists("C:\\lib\\Dialog Templates\\escaped.txt"));
        EXPECT_EQ(d.templateData.name.str(), "Saved\\copy");
        driver.onFileDialog(dialString(842).str(), [&](ui::FileDialogRequest&) { return false; });
        EXPECT_FALSE(d.onCommandSaveAs());
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

// A template without a name asks for one first; cancelling that leaves the
// picture as it was. With a name, the chosen picture is copied beside the
// template and shown.
TEST_F(DesignerWindow, ChoosingAPictureForATemplateWithoutANameAsksForANameFirst) {
    putPicture("C:\\pictures\\wide.bmp", 320, 200);
    run("", [&](DlgDesigner& d) {
        EXPECT_TRUE(d.templateData.name.isEmpty());
        EXPECT_EQ(d.text(), dialString(843).str());
        driver.onFileDialog(dialString(841).str(), [&](ui::FileDialogRequest& r) {
            EXPECT_EQ(r.initialFolder, root);
            EXPECT_EQ(r.defaultExtension, "bmp");
            r.fileName = "C:\\pictures\\wide.bmp";
            return true;
        });
        // The picture is chosen first and the name is asked for afterwards. Refusing the name must
        // drop the whole action: width 0 means there is still no picture, and the template counts
        // as unchanged.
        driver.onFileDialog(dialString(842).str(), [&](ui::FileDialogRequest&) { return false; });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kPicture));
        EXPECT_EQ(d.templateData.imageWidth, 0);
        EXPECT_FALSE(d.modified);

        // Only the save dialog gets a new handler; the one that picks the picture is still
        // registered and answers again.
        driver.onFileDialog(dialString(842).str(), [&](ui::FileDialogRequest& r) {
            r.fileName = root + "fresh.txt";
            return true;
        });
        ASSERT_TRUE(driver.click(d, DlgDesigner::kPicture));
        EXPECT_EQ(d.templateData.name.str(), "fresh");
        EXPECT_EQ(d.templateData.imageWidth, 320);
        EXPECT_EQ(slurp(root + "fresh.bmp"), slurp("C:\\pictures\\wide.bmp"));
        EXPECT_TRUE(d.modified);
        // Choosing a picture counts as a change, so OK asks here. No closes the window without
        // writing the template.
        driver.onMessageBox(boxCaption, [&](const ui::MessageBoxRequest&) { return ui::id::no; });
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

TEST_F(DesignerWindow, SizeIsKeptUnderItsKeyAndTheWindowHasAMinimum) {
    ui::Size stored;
    run(root + "page.txt", [&](DlgDesigner& d) {
        ui::Size start = d.windowRect().size();
        // The size at first opening is also the smallest one allowed, which is why the distances
        // below are measured now and compared after the window has grown.
        EXPECT_EQ(d.minWidth, start.width);
        const int okGap = d.clientRect().right - rectOf(d, ui::id::ok).right;
        const int extInset = rectOf(d, DlgDesigner::kExtFrame).right - rectOf(d, DlgDesigner::kExtEdit).right;
        const ui::Rect open = rectOf(d, DlgDesigner::kOpen);
        const int openGap = d.clientRect().bottom - open.bottom;
        ASSERT_TRUE(driver.resize(d, {start.width + 200, start.height + 100}));
        EXPECT_EQ(d.clientRect().right - rectOf(d, ui::id::ok).right, okGap) << "OK keeps its distance to the right";
        EXPECT_EQ(rectOf(d, DlgDesigner::kExtFrame).right - rectOf(d, DlgDesigner::kExtEdit).right, extInset);
        EXPECT_EQ(rectOf(d, DlgDesigner::kOpen).left, open.left);
        EXPECT_EQ(rectOf(d, DlgDesigner::kOpen).width(), open.width());
        EXPECT_EQ(d.clientRect().bottom - rectOf(d, DlgDesigner::kOpen).bottom, openGap) << "the strip stays at the bottom";
        EXPECT_EQ(rectOf(d, DlgDesigner::kContentsFrame).right, rectOf(d, DlgDesigner::kExtFrame).left);
        stored = d.windowRect().size();
        ASSERT_TRUE(driver.resize(d, {100, 100}));
        EXPECT_EQ(d.windowRect().size(), start) << "not smaller than its minimum";
        // The size at closing is the one that gets stored, so the window is made large again
        // first. Otherwise the second run could not tell a stored size from the default.
        ASSERT_TRUE(driver.resize(d, stored));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
    run(root + "page.txt", [&](DlgDesigner& d) {
        EXPECT_EQ(d.windowRect().size(), stored);
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

// The picture with a selected control renders to a PNG beside the build, and
// the selection's handles are drawn outside the control.
TEST_F(DesignerWindow, RendersWithTheTemplateAndTheSelection) {
    run(root + "page.txt", [&](DlgDesigner& d) {
        ASSERT_TRUE(clickAt(d, {120, 70}));
        ASSERT_TRUE(clickAt(d, {260, 70}, ui::withShift));
        ui::Bitmap shot = ui::renderWindow(d);
        ui::Point origin = d.clientToScreen(ui::Point{0, 0});
        ui::Point frame = d.windowRect().topLeft();
        // The rendered image includes the title bar and borders, while the tests think in client
        // coordinates. This offset leads from one to the other.
        int ox = origin.x - frame.x, oy = origin.y - frame.y;
        EXPECT_EQ(shot.pixel(ox + 10, oy + 10).rgb(), 0xC00000u) << "the picture";
        // Two pixels beyond Length's corner at (150, 90), thus outside the control. The same spot
        // beyond Height's corner at (150, 210) shows the white part of the picture, because Height
        // is not selected.
        EXPECT_EQ(shot.pixel(ox + 152, oy + 92).rgb(), 0x000000u) << "a handle of Length";
        EXPECT_NE(shot.pixel(ox + 152, oy + 212).rgb(), 0x000000u) << "Height is not selected";
        std::string png = std::string(ARDOVAN_BINARY_DIR) + "/designer.png";
        EXPECT_TRUE(ui::saveWindowPng(d, files::toSystem(png)));
        d.modified = false;
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
}

}  // namespace

namespace {

// The sample library's templates read with their pictures and draw in the
// designer, each control inside its picture.
TEST_F(DesignerWindow, SampleTemplatesOpenInTheDesigner) {
    const std::string samples = std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/Dialog Templates/Dialog Design";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".bmp" && entry.path().extension() != ".txt") continue;
        // The copy throws when the target already exists, so no sample may share a file name with
        // the page.txt and page.bmp made by the set-up.
        std::filesystem::copy_file(entry.path(), native(root) + "/" + entry.path().filename().string());
    }
    Kry_StringArray names;
    getModuleImages(names);
    for (const Kry_String& n : names) {
        // The set-up's own template is in the same folder and has another picture size, so it is
        // left out of the checks and the count.
        if (n == "page") continue;
        SCOPED_TRACE(n.str());
        ++seen;
        run(root + n.str() + ".txt", [&](DlgDesigner& d) {
            EXPECT_EQ(d.templateData.name, n);
            EXPECT_EQ(d.templateData.imageWidth, 360);
            EXPECT_EQ(d.templateData.imageHeight, 240);
            ASSERT_GT(d.templateData.getNrControls(), 0);
            EXPECT_EQ(d.templateData.drawnControls.size(), size_t(d.templateData.getNrControls()));
            for (int i = 0; i < d.templateData.getNrControls(); ++i) {
                ui::Rect r = d.item(d.templateData.getControl(i)->resourceId)->rect();
                // The pictures are 360 by 240, so these limits are the picture's own edges. A
                // control reaching beyond them fails with its index in the message.
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 360 && r.bottom <= 240) << i;
            }
            if (n == "Base Plate") {
                ASSERT_TRUE(clickAt(d, {255, 25}));
                EXPECT_EQ(d.templateData.getCurSel(), 0) << "the group box";
                ui::saveWindowPng(d, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/designer_sample.png"));
            }
            d.modified = false;
            ASSERT_TRUE(driver.click(d, ui::id::ok));
        });
    }
    // Guards against passing without having tested anything, as would happen if the samples were
    // not found in the list of names.
    EXPECT_GE(seen, 6);
}

}  // namespace
