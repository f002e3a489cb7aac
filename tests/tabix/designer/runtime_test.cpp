// A template live on a run-time page and in the designer: windows, values by
// child-window id, the tab order through real key presses, flex/fix buttons.
#include "designer_fixture.h"

#include "keldra/kry_settings.h"
#include "tabix/designer/design_surface.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// A page that hands Tab to its template first, as the value pages do.
class HostPage : public ui::Dialog {
public:
    Kry_DlgDesignerData data;
    // The outcome of the last Tab key, kept for the tests to look at; other keys leave both values
    // alone.
    bool tabHandled = false;
    Kry_TabMsgHandle lastResult = kTabMoved;

    // The page is modeless, so the call returns and the test goes on driving it. It has to be open
    // before the template is initialized with it and makes its windows.
    bool open() {
        ui::DialogTemplate t;
        t.caption = "Page";
        t.rect = {0, 0, 420, 300};
        t.style = ui::style::caption | ui::style::visible;
        return createModeless(t);
    }
    // Tab is swallowed only when the template moved the focus itself. At either end of its order
    // handleTabKey also answers true, but the message still goes on to the dialog, which then
    // moves the focus among the page's own controls.
    bool preTranslateMessage(const ui::Message& m) override {
        if (m.code == ui::msg::keyDown && ui::Key(int(m.wParam)) == ui::Key::tab) {
            // Only the key code is passed on. Whether Shift is held, and so the direction, is not
            // among the arguments.
            tabHandled = data.handleTabKey(int(m.wParam), lastResult);
            if (tabHandled && lastResult == kTabMoved) return true;
        }
        return ui::Dialog::preTranslateMessage(m);
    }
};

class Runtime : public DesignerFolder {
protected:
    // Opens the page and instantiates `list` on a 600 x 400 picture.
    void show(const std::vector<FileControl>& list, bool designMode) {
        // The two files share their base name, which is how the read finds the picture. The order
        // of the steps matters: initialize sets the id range, the read gives each control its id
        // from it, and redrawAllControls makes the windows. Entry i of the list becomes child
        // window 33000 + i.
        putTemplate(root + "page.txt", list);
        putPicture(root + "page.bmp", 600, 400);
        ASSERT_TRUE(page.open());
        ASSERT_TRUE(page.data.initialize(&page, 33000, 33099, 0, 0, 0, 0, 0, designMode));
        ASSERT_TRUE(page.data.readFromFile(root + "page.txt", true));
        page.data.redrawAllControls();
    }
    ui::Window* child(int id) { return page.findDescendant(id); }
    // Null both when there is no such window and when it is of another kind, so one check for null
    // covers the two.
    template <class T>
    T* childAs(int id) { return dynamic_cast<T*>(child(id)); }

    Driver driver;
    HostPage page;
};

TEST_F(Runtime, ControlsBecomeWindowsOfTheirKindAtTheirPixels) {
    show({{0, 0.1, 0.1, 0.3, 0.15, "Label", ""},
          {2, 0.2, 0.2, 0.25, 0.245, "Length", ""},
          {4, 0.5, 0.2, 0.7, 0.4, "P1", ""},
          {6, 0.5, 0.5, 0.6, 0.55, "...", ""},
          {1, 0.0, 0.0, 0.9, 0.9, "Frame", ""}},
         false);
    ASSERT_EQ(page.data.drawnControls.size(), 5u);
    ASSERT_NE(childAs<ui::Static>(33000), nullptr);
    auto* edit = childAs<ui::Edit>(33001);
    ASSERT_NE(edit, nullptr);
    // On the 600 x 400 picture: 0.2 * 600 = 120, 0.2 * 400 = 80, 0.25 * 600 = 150 and 0.245 * 400
    // = 98.
    EXPECT_EQ(edit->rect(), (ui::Rect{120, 80, 150, 98}));
    EXPECT_EQ(edit->text(), "Length");
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->font(), page.font());
    auto* multi = childAs<ui::Edit>(33002);
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->isMultiLine());
    auto* button = childAs<ui::Button>(33003);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isPushButton());
    // A group box is a button window too, so the cast alone proves little; its kind tells it from
    // the push button above.
    auto* group = childAs<ui::Button>(33004);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind(), ui::style::button::groupBox);
}

TEST_F(Runtime, RunTimeComboOpensAListTwoHundredPixelsHighTheDesignerKeepsItsHeight) {
    show({{3, 0.1, 0.1, 0.3, 0.15, "Grade", ""}}, false);
    auto* combo = childAs<ui::ComboBox>(33000);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->dropDownHeight(), 200);
    ui::desktop().reset();

    HostPage designer;
    ASSERT_TRUE(designer.open());
    ASSERT_TRUE(designer.data.initialize(&designer, 33000, 33099, 0, 0, 0, 0, 0, true));
    ASSERT_TRUE(designer.data.readFromFile(root + "page.txt", true));
    designer.data.redrawAllControls();
    auto* designed = dynamic_cast<ui::ComboBox*>(designer.findDescendant(33000));
    ASSERT_NE(designed, nullptr);
    // The closed height from the template: (0.15 - 0.1) * 400 = 20.
    EXPECT_EQ(designed->rect().height(), 20);
    EXPECT_FALSE(designed->isEnabled()) << "the designer's windows are disabled";
    // A second look: the designer saves exactly what it drew.
    designer.data.writeToFile(root + "page.txt");
    Kry_DlgDesignerData back;
    ASSERT_TRUE(back.readFromFile(root + "page.txt", true));
    // Had the 200 pixels of the open list reached the control, its bottom would be (40 + 200) /
    // 400 = 0.6 instead of 0.15.
    EXPECT_DOUBLE_EQ(back.getControl(0)->bottomRightY, 0.15);
}

// Check boxes: undecided gives the mixed-value text; "1" makes a two-state
// box that is checked, "-1" unchecks it, a text that is no number counts as
// 0, and the mixed-value text makes it three-state and undecided again.
TEST_F(Runtime, CheckBoxValuesSwitchBetweenTwoAndThreeStates) {
    // The text for undecided comes from the string table, so the test asks for it instead of
    // spelling it out.
    const std::string mixed = dialString(695).str();
    show({{29, 0.1, 0.1, 0.3, 0.15, "Galvanised", mixed}}, false);
    auto* box = childAs<ui::Button>(33000);
    ASSERT_NE(box, nullptr);
    Kry_String v;
    ASSERT_TRUE(page.data.getCtrlValue(33000, v));
    EXPECT_EQ(v.str(), mixed);
    EXPECT_EQ(box->kind(), ui::style::button::autoThreeState);

    // A null in reads stands for the mixed-value text, which is known only at run time and cannot
    // stand in the table.
    struct Step {
        const char* value;
        uint64_t kind;
        const char* reads;
    };
    // "7" shows that a box can be checked by numbers other than 1, and that the value is not kept:
    // it reads back as "1". The steps run on the same box, so the last one also has to turn a
    // two-state box back.
    const Step steps[] = {
        {"1", ui::style::button::autoCheckBox, "1"},
        {"-1", ui::style::button::autoCheckBox, "0"},
        {"7", ui::style::button::autoCheckBox, "1"},
        {"yes", ui::style::button::autoCheckBox, "0"},
        {"*varies*", ui::style::button::autoThreeState, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        ASSERT_TRUE(page.data.setCtrlValue(33000, s.value));
        EXPECT_EQ(box->kind(), s.kind);
        ASSERT_TRUE(page.data.getCtrlValue(33000, v));
        EXPECT_EQ(v.str(), s.reads ? std::string(s.reads) : mixed);
    }
    // A user's click on the two-state box now toggles it.
    ASSERT_TRUE(page.data.setCtrlValue(33000, "0"));
    // The table left the box three-state, and the "0" set just before made it two-state again;
    // from unchecked, one click then leads to checked.
    ASSERT_TRUE(driver.click(*box));
    ASSERT_TRUE(page.data.getCtrlValue(33000, v));
    EXPECT_EQ(v.str(), "1");
}

TEST_F(Runtime, CutTypeShowsItsFixedListAndReadsAsTheEntryIndex) {
    show({{28, 0.1, 0.1, 0.3, 0.15, "3", ""}}, false);
    auto* combo = childAs<ui::ComboBox>(33000);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), dialString(1395).str());
    EXPECT_EQ(combo->itemText(4), dialString(695).str());
    // The "3" in the template is the index of an entry and not its text. Reading and setting the
    // value use the same index as text, and entry 4 is the mixed-value text.
    EXPECT_EQ(combo->curSel(), 3);
    ASSERT_TRUE(driver.choose(*combo, 1));
    Kry_String v;
    ASSERT_TRUE(page.data.getCtrlValue(33000, v));
    EXPECT_EQ(v.str(), "1");
    ASSERT_TRUE(page.data.setCtrlValue(33000, "4"));
    EXPECT_EQ(combo->curSel(), 4);
}

TEST_F(Runtime, DerivedDimensionsIgnoreSetValueAndUnknownIdsAnswerFalse) {
    show({{25, 0.1, 0.1, 0.3, 0.15, "Total", "A;;;;F"}, {26, 0.1, 0.3, 0.3, 0.35, "Sum", "B;;;;"},
          {2, 0.5, 0.5, 0.6, 0.55, "Width", ""}},
         false);
    // The answer is true although nothing changes: the id is known, but types 25 and 26 keep their
    // text. False is kept for ids without a control.
    EXPECT_TRUE(page.data.setCtrlValue(33000, "999"));
    EXPECT_TRUE(page.data.setCtrlValue(33001, "999"));
    EXPECT_EQ(child(33000)->text(), "Total");
    EXPECT_EQ(child(33001)->text(), "Sum");
    Kry_String v = "unchanged";
    // 33050 lies inside the id range but was never given out, so a look at the range alone would
    // not be enough.
    EXPECT_FALSE(page.data.getCtrlValue(33050, v));
    EXPECT_EQ(v.str(), "unchanged");
    EXPECT_FALSE(page.data.setCtrlValue(33050, "x"));
    ASSERT_TRUE(page.data.setCtrlValue(33002, "250"));
    ASSERT_TRUE(page.data.getCtrlValue(33002, v));
    EXPECT_EQ(v.str(), "250");
    EXPECT_TRUE(page.data.isADynControl(33002));
    EXPECT_FALSE(page.data.isADynControl(1));
}

TEST_F(Runtime, ReadOnlyOnlyForEditsAndEditableCombos) {
    show({{2, 0.1, 0.1, 0.3, 0.15, "Width", ""}, {3, 0.1, 0.3, 0.3, 0.35, "Grade", ""},
          {6, 0.5, 0.5, 0.6, 0.55, "...", ""}},
         false);
    ASSERT_TRUE(page.data.setCtrlReadOnly(33000, true));
    // Read-only is shown by disabling the window. The control's own field is not changed along
    // with it, as the next check tells.
    EXPECT_FALSE(child(33000)->isEnabled());
    EXPECT_FALSE(page.data.getControl(0)->readOnly) << "the field stays";
    ASSERT_TRUE(page.data.setCtrlReadOnly(33001, true));
    EXPECT_FALSE(child(33001)->isEnabled());
    ASSERT_TRUE(page.data.setCtrlReadOnly(33000, false));
    EXPECT_TRUE(child(33000)->isEnabled());
    // A push button is refused with false and stays enabled, so the caller can tell that nothing
    // happened.
    EXPECT_FALSE(page.data.setCtrlReadOnly(33002, true));
    EXPECT_TRUE(child(33002)->isEnabled());
}

TEST_F(Runtime, ComboEntriesComeFromItemsOrTheFileAndAMissingFileKeepsTheText) {
    putText("C:\\lib\\grades.txt", "S235\r\nS355\r\nS460\r\n");
    putTemplate(root + "c.txt", {{3, 0.1, 0.1, 0.3, 0.15, "s355", "C:\\lib\\grades.txt"},
                                 {3, 0.1, 0.3, 0.3, 0.35, "Own text", "C:\\lib\\missing.txt"},
                                 {13, 0.1, 0.5, 0.3, 0.55, "HEB 200", ""}});
    putPicture(root + "c.bmp", 600, 400);
    ASSERT_TRUE(page.open());
    ASSERT_TRUE(page.data.initialize(&page, 33000, 33099, 0, 0, 0, 0, 0, false));
    ASSERT_TRUE(page.data.readFromFile(root + "c.txt", true));
    // The entries are not stored in the file, so they have to be set after the read, which builds
    // the controls anew, and before the redraw, which fills the windows.
    page.data.getControlWrite(2)->comboItems = {"HEB 100", "HEB 200"};
    page.data.redrawAllControls();
    auto* fromFile = childAs<ui::ComboBox>(33000);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->count(), 3);
    EXPECT_EQ(fromFile->curSel(), 1) << "matched ignoring case";
    auto* missing = childAs<ui::ComboBox>(33001);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 0);
    // With no entries there is nothing to select, so the template's text is shown as it is and not
    // lost.
    EXPECT_EQ(missing->text(), "Own text");
    auto* fromItems = childAs<ui::ComboBox>(33002);
    ASSERT_NE(fromItems, nullptr);
    EXPECT_EQ(fromItems->count(), 2);
    EXPECT_EQ(fromItems->curSel(), 1);
}

// Tab through real key presses. The template: two edits in one row (the
// right one first in the file), one edit below, a label and a read-only edit
// that the order skips. Tab from the last answers 2, Shift+Tab from the first
// answers 3, and Tab from a window that is not a template control answers 1.
TEST_F(Runtime, TabFollowsTheTemplatesOwnOrder) {
    // In pixels "Right" reaches from 40 to 60 and "Left" from 44 to 64, so they share a row and
    // the left one goes first. "Below" starts at 200. The order is therefore 33001, 33000, 33003,
    // and the label above them all has no place in it.
    show({{2, 0.5, 0.1, 0.6, 0.15, "Right", ""},
          {2, 0.1, 0.11, 0.2, 0.16, "Left", ""},
          {0, 0.1, 0.0, 0.2, 0.05, "Label", ""},
          {2, 0.1, 0.5, 0.2, 0.55, "Below", ""}},
         false);
    // Fixed controls of the page itself.
    auto* own = page.addChild(std::make_unique<ui::Edit>(), 1001, "", ui::Rect{10, 350, 80, 370},
                              ui::style::child | ui::style::visible | ui::style::tabStop);
    // Its id, 1001, lies outside the template's range; a Tab pressed on this edit is the page's
    // business.
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(page.data.setFocusToCtrl(true));
    EXPECT_EQ(ui::desktop().focus(), child(33001)) << "tab order 1: the left edit of the first row";
    EXPECT_EQ(childAs<ui::Edit>(33001)->selectedText(), "Left");

    struct Step {
        ui::Modifiers mods;
        int focusAfter;
        bool handled;
        Kry_TabMsgHandle result;
    };
    // The rows build on each other, each starting where the one before left the focus: from 33001
    // to 33000, then to 33003, then out of the template, and last a key on a window the template
    // does not know.
    const Step steps[] = {
        {ui::noModifiers, 33000, true, kTabMoved},
        {ui::noModifiers, 33003, true, kTabMoved},
        {ui::noModifiers, -1, true, kTabPastLast},      // the page's own handling moves on
        {ui::withShift, -1, false, kTabNotHandled},     // on the page's own edit
    };
    for (const Step& s : steps) {
        ui::Window* before = ui::desktop().focus();
        ASSERT_TRUE(driver.pressKey(ui::Key::tab, s.mods));
        EXPECT_EQ(page.tabHandled, s.handled);
        EXPECT_EQ(page.lastResult, s.result);
        // For -1 the dialog picks the next window, so the test only asks that the focus has moved.
        if (s.focusAfter > 0) EXPECT_EQ(ui::desktop().focus(), child(s.focusAfter));
        else EXPECT_NE(ui::desktop().focus(), before);
    }
    // The focus goes back to the first control, so that Shift+Tab finds nothing before it. With
    // false, as used further down, the last control in the order gets the focus.
    ASSERT_TRUE(page.data.setFocusToCtrl(true));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab, ui::withShift));
    EXPECT_TRUE(page.tabHandled);
    EXPECT_EQ(page.lastResult, kTabBeforeFirst);
    ASSERT_TRUE(page.data.setFocusToCtrl(false));
    EXPECT_EQ(ui::desktop().focus(), child(33003));
    // It starts as moved, to show that a key other than Tab also sets the result and does not just
    // answer false.
    Kry_TabMsgHandle r = kTabMoved;
    EXPECT_FALSE(page.data.handleTabKey(int(ui::Key::enter), r));
    EXPECT_EQ(r, kTabNotHandled);
}

TEST_F(Runtime, FlexButtonsByGroup) {
    show({{30, 0.1, 0.1, 0.15, 0.15, "Length", "Plate;x;third;"},
          {30, 0.2, 0.1, 0.25, 0.15, "Width", "plate;;;"},
          {30, 0.3, 0.1, 0.35, 0.15, "Angle", "Rotation;;;"},
          {2, 0.5, 0.5, 0.6, 0.55, "Length", ""}},
         false);
    Kry_StringArray groups;
    page.data.getFlexBtnsGroups(groups);
    // "Plate" and "plate" are one group, listed once under the spelling that came first.
    EXPECT_EQ(groups, (Kry_StringArray{"Plate", "Rotation"}));
    AcArray<int> all, third;
    // The second list holds only the buttons whose third part is set; here that is control 0 with
    // "third". Both lists hold indexes and not window ids.
    ASSERT_TRUE(page.data.getFlexBtnsInGroup("PLATE", all, third));
    EXPECT_EQ(all, (AcArray<int>{0, 1}));
    EXPECT_EQ(third, (AcArray<int>{0}));
    // An empty group name is answered with true and no buttons, and the indexes from the call
    // before are cleared.
    ASSERT_TRUE(page.data.getFlexBtnsInGroup("", all, third));
    EXPECT_TRUE(all.isEmpty());
    int index = -1;
    ASSERT_TRUE(page.data.findFlexButton("plate", "WIDTH", index));
    EXPECT_EQ(index, 1);
    // "Width" exists, but in the other group: group and name must both match.
    EXPECT_FALSE(page.data.findFlexButton("Rotation", "Width", index));
    Kry_StringArray vars;
    ASSERT_TRUE(page.data.getAllFlexVarsOfGroup("Plate", vars));
    // The edit at index 3 is also called "Length" but adds nothing, as only type 30 counts.
    EXPECT_EQ(vars, (Kry_StringArray{"Length", "Width"}));
    Kry_String g, n;
    ASSERT_TRUE(page.data.getFlexBtnGroupName(33002, g, n));
    EXPECT_EQ(g.str(), "Rotation");
    EXPECT_EQ(n.str(), "Angle");
    EXPECT_FALSE(page.data.getFlexBtnGroupName(33003, g, n));

    auto* button = childAs<ui::Button>(33000);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasStyle(ui::style::button::pushLike));
    EXPECT_FALSE(button->icon().isNull()) << "icon 239";
    ASSERT_TRUE(page.data.setFlexBtnStatus("Plate", "Length", 1));
    int status = -1;
    ASSERT_TRUE(page.data.getFlexBtnStatus(0, status));
    EXPECT_EQ(status, 1);
    // The status is set by group and name but read by index. Setting 2 does not come back as 2: it
    // reads as 0, so a caller cannot tell the two apart afterwards.
    ASSERT_TRUE(page.data.setFlexBtnStatus("Plate", "Length", 2));
    ASSERT_TRUE(page.data.getFlexBtnStatus(0, status));
    EXPECT_EQ(status, 0) << "status 2 sets the button unchecked";
    ASSERT_TRUE(driver.click(*button));
    ASSERT_TRUE(page.data.getFlexBtnStatus(0, status));
    EXPECT_EQ(status, 1) << "each click toggles it";
    // The group is matched without case, so both plate buttons disappear and the one of "Rotation"
    // stays.
    ASSERT_TRUE(page.data.hideAllFlexBtns("plate"));
    EXPECT_FALSE(child(33000)->isVisible());
    EXPECT_FALSE(child(33001)->isVisible());
    EXPECT_TRUE(child(33002)->isVisible());
    EXPECT_FALSE(page.data.getFlexBtnStatus(3, status)) << "not a flex button";
}

TEST_F(Runtime, DesignBackgroundIsTheFaceColourWithThePictureOverIt) {
    // An empty template, so that no control window lies over the background that is examined.
    show({}, true);
    ui::DeviceContext dc(page.clientRect().size());
    // The answer is 0 even though the background has been painted.
    EXPECT_EQ(page.data.OnEraseBkgnd(dc), 0);
    ui::Bitmap shot = dc.toBitmap();
    EXPECT_EQ(shot.pixel(10, 10).rgb(), 0xC00000u) << "the picture's red block";
    EXPECT_EQ(shot.pixel(500, 300).rgb(), ui::systemColor(ui::SystemColor::buttonFace).rgb())
        << "white of the picture is transparent";
    // The picture is 600 wide, so x = 610 lies to its right, where the face colour has to show as
    // well.
    EXPECT_EQ(shot.pixel(610, 10).rgb(), ui::systemColor(ui::SystemColor::buttonFace).rgb());
}

}  // namespace
