// The constraints page of the macro editor on the sample macro
// definition: the grid, the detail area by aspect, the image groups, the
// commit, the name checks, clicks, header sorting, the context menu, delete
// and the cut dialog, with what reaches the drawing's journal.
#include "tests/tabix/macroedit/macro_editor_fixture.h"

namespace macroedit_test {
namespace {

// Rows of the sample's first module, Plate.
enum Row : int { kWidth = 0, kPerpendicular = 1, kCoincident = 2, kTangent = 3, kConcentric = 4, kRadius = 5,
                 kCut = 6 };

class ConstraintsPage : public MacroEditor {
protected:
    void SetUp() override {
        MacroEditor::SetUp();
        editor = openEditor();
        ASSERT_NE(editor, nullptr);
        page = &constraints(*editor);
    }
    // Shows row `index` as a click on its first cell does.
    // Shows row `index` as a click on its first cell does; what that wrote
    // to the journal is forgotten.
    void show(int index) {
        ASSERT_TRUE(clickCell(*page, 1, index + 1));
        clearJournal();
    }
    DlgEditMacro* editor = nullptr;
    Page* page = nullptr;
};

TEST_F(ConstraintsPage, GridListsTheModulesConstraintsWithTheirHeaders) {
    Page& p = *page;
    EXPECT_TRUE(p.ready);
    ASSERT_EQ(p.grid().rowCount(), 7);
    ASSERT_EQ(p.grid().colCount(), 4);
    Kry_StringArray headers;
    p.grid().getColumnHeaders(headers);
    EXPECT_EQ(headers, (Kry_StringArray{dialString(87), dialString(883), "Object 1", "Object 2"}));
    EXPECT_EQ(cell(p, 1, 1), "Width");
    EXPECT_EQ(cell(p, 2, 1), "Distance");
    EXPECT_EQ(cell(p, 3, 1), "Top edge");
    EXPECT_EQ(cell(p, 4, 1), "Hole 2");
    EXPECT_EQ(cell(p, 1, 2), "Perpendicular 2");
    EXPECT_EQ(cell(p, 4, 6), "") << "a radius binds one object";
    EXPECT_EQ(p.current, 0);
    EXPECT_EQ(editor->data.currentConstraintId, 1);
    // Texts of the detail area.
    EXPECT_EQ(p.itemText(Page::kGroupBox), text(879));
    EXPECT_EQ(p.itemText(Page::kValueLabel), text(880));
    EXPECT_EQ(p.itemText(Page::kNameLabel), text(221));
    EXPECT_EQ(p.itemText(Page::kOptionsLabel), text(228));
    EXPECT_EQ(p.itemText(Page::kSwitchA), text(881));
    EXPECT_EQ(p.itemText(Page::kSwitchB), text(1328));
    EXPECT_EQ(p.itemText(Page::kCutDialog), text(862));
    EXPECT_EQ(p.deleteButton.tooltipText(), dialString(882));
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(p.imageButtons[size_t(b)].tooltipText(), "Enum " + std::to_string(b + 1));
        EXPECT_EQ(p.imageButtons[size_t(b)].pressedColorOffset(), 30);
        EXPECT_TRUE(p.imageButtons[size_t(b)].drawsFlatFocus());
    }
    // Row 0 has a value and a name, nothing else.
    EXPECT_TRUE(visible(p, Page::kValue));
    EXPECT_TRUE(visible(p, Page::kName));
    EXPECT_FALSE(visible(p, Page::kOptions));
    EXPECT_FALSE(visible(p, Page::kSwitchA));
    EXPECT_FALSE(visible(p, Page::kCutDialog));
    EXPECT_TRUE(visible(p, Page::kDelete));
    EXPECT_EQ(p.imageCount, 0);
    EXPECT_EQ(p.itemText(Page::kValue), "200");
    EXPECT_EQ(p.itemText(Page::kName), "Width");
    save(*editor, "constraints_tab");
}

TEST_F(ConstraintsPage, AGridClickCommitsTheShownRowThenShowsTheClickedOne) {
    typeInto(*page, Page::kValue, "250");
    typeInto(*page, Page::kName, "PlateWidth");
    ASSERT_TRUE(clickCell(*page, 1, kCoincident + 1));
    const auto lines = journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "update constraint 1: value=250, name=PlateWidth");
    EXPECT_TRUE(journalHas(lines, "highlight constraint 3: #" + std::to_string(editor->data.objectIds[2].asOldId()) +
                                      " #" + std::to_string(editor->data.objectIds[0].asOldId())));
    EXPECT_EQ(page->current, kCoincident);
    EXPECT_EQ(editor->data.currentConstraintId, 3);
    EXPECT_EQ(cell(*page, 1, 1), "PlateWidth") << "names are rewritten as a row is shown";
    // The option list: its entries and the stored choice.
    auto* options = page->itemAs<ui::ComboBox>(Page::kOptions);
    ASSERT_TRUE(visible(*page, Page::kOptions));
    EXPECT_FALSE(visible(*page, Page::kValue));
    EXPECT_FALSE(visible(*page, Page::kName));
    EXPECT_EQ(page->itemText(Page::kValue), "") << "a field without its aspect is emptied";
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->itemText(2), "End point");
    EXPECT_EQ(options->curSel(), 1);
    ASSERT_TRUE(driver.choose(*options, 2));
    // A click on the shown row does nothing; on another commits.
    ASSERT_TRUE(clickCell(*page, 1, kCoincident + 1));
    EXPECT_TRUE(journal().empty());
    ASSERT_TRUE(clickCell(*page, 1, kWidth + 1));
    EXPECT_EQ(journal().front(), "update constraint 3: option=2");
    EXPECT_NE(fileText().find("option=2"), std::string::npos);
}

TEST_F(ConstraintsPage, SwitchesShowTheirStateAndTheSecondFollowsTheFirst) {
    show(kPerpendicular);
    auto* a = page->itemAs<ui::Button>(Page::kSwitchA);
    auto* b = page->itemAs<ui::Button>(Page::kSwitchB);
    ASSERT_TRUE(visible(*page, Page::kSwitchA));
    EXPECT_EQ(a->check(), ui::CheckState::checked);
    EXPECT_EQ(b->check(), ui::CheckState::unchecked);
    EXPECT_TRUE(b->isEnabled());
    ASSERT_TRUE(driver.click(*a));
    EXPECT_FALSE(b->isEnabled()) << "1284 is enabled exactly while 1283 is checked";
    ASSERT_TRUE(driver.click(*a));
    ASSERT_TRUE(driver.click(*b));
    EXPECT_TRUE(page->commitRow());
    EXPECT_EQ(journal(), (std::vector<std::string>{"update constraint 2: switchB=1"}));
    // Committing again without an edit changes nothing.
    EXPECT_TRUE(page->commitRow());
    EXPECT_TRUE(journal().empty());
}

// Two images, the marker, three images and the marker again: buttons 1-2
// are group 1, 3-5 group 2; clicking 4 unchecks 3 and 5 and leaves 1 and 2.
TEST_F(ConstraintsPage, TwoImageGroupsActAsRadioGroupsAndCommitTwoChoices) {
    show(kTangent);
    Page& p = *page;
    EXPECT_EQ(p.imageCount, 5);
    EXPECT_EQ(p.group2Start, 3);
    for (int id : Page::kImageIds) EXPECT_TRUE(visible(p, id));
    auto* first = dynamic_cast<ui::Button*>(p.item(Page::kImageIds[0]));
    EXPECT_FALSE(first->bitmap().isNull()) << "the picture of SideLeft.bmp";
    EXPECT_EQ(p.imageButtons[0].transparentColor().r, 255);
    EXPECT_EQ(p.imageButtons[0].transparentColor().g, 0);
    // The stored choices 2 and 3.
    EXPECT_FALSE(imageChecked(p, 1));
    EXPECT_TRUE(imageChecked(p, 2));
    EXPECT_TRUE(imageChecked(p, 3));
    EXPECT_FALSE(imageChecked(p, 4));
    EXPECT_FALSE(imageChecked(p, 5));
    save(*editor, "constraints_tab_image_groups");
    ASSERT_TRUE(driver.click(p, Page::kImageIds[3]));
    EXPECT_TRUE(imageChecked(p, 2)) << "group 1 untouched";
    EXPECT_FALSE(imageChecked(p, 3));
    EXPECT_TRUE(imageChecked(p, 4));
    EXPECT_FALSE(imageChecked(p, 5));
    // Clicking the checked one keeps it checked.
    ASSERT_TRUE(driver.click(p, Page::kImageIds[3]));
    EXPECT_TRUE(imageChecked(p, 4));
    ASSERT_TRUE(driver.click(p, Page::kImageIds[0]));
    EXPECT_TRUE(imageChecked(p, 1));
    EXPECT_FALSE(imageChecked(p, 2));
    EXPECT_TRUE(p.commitRow());
    EXPECT_EQ(journal(), (std::vector<std::string>{"update constraint 4: choice=1;4"}));
    EXPECT_EQ(editor->data.imageChoice[kTangent], (AcArray<int>{1, 4}));
}

// A list without a marker is one group closed at its end (checking only
// closed groups would check nothing and the next commit would store 0);
// its buttons are no radio group.
TEST_F(ConstraintsPage, AnImageListWithoutAMarkerShowsItsChoiceAndKeepsIt) {
    show(kConcentric);
    Page& p = *page;
    EXPECT_EQ(p.imageCount, 2);
    EXPECT_EQ(p.group2Start, -1);
    EXPECT_FALSE(imageChecked(p, 1));
    EXPECT_TRUE(imageChecked(p, 2));
    EXPECT_FALSE(visible(p, Page::kImageIds[2]));
    // Visiting the row commits nothing.
    ASSERT_TRUE(clickCell(*page, 1, kWidth + 1));
    for (const auto& l : journal()) EXPECT_EQ(l.rfind("highlight", 0), 0u) << l;
    show(kConcentric);
    // Without a marker a click toggles only its own button; the last checked
    // one counts.
    ASSERT_TRUE(driver.click(p, Page::kImageIds[0]));
    EXPECT_TRUE(imageChecked(p, 1));
    EXPECT_TRUE(imageChecked(p, 2));
    ASSERT_TRUE(driver.click(p, Page::kImageIds[1]));
    EXPECT_TRUE(p.commitRow());
    EXPECT_EQ(journal(), (std::vector<std::string>{"update constraint 5: choice=1"}));
}

// An unclosed second group (the Stiffener's symmetric constraint: one image,
// the marker, two images) is closed at the end too.
TEST_F(ConstraintsPage, AnUnclosedSecondGroupShowsItsChoice) {
    ASSERT_TRUE(driver.choose(modules(*editor), 1));
    show(2);
    Page& p = *page;
    EXPECT_EQ(p.imageCount, 3);
    EXPECT_EQ(p.group2Start, 2);
    // Choices 1 and 2: button numbers count over both groups.
    EXPECT_TRUE(imageChecked(p, 1));
    EXPECT_TRUE(imageChecked(p, 2));
    EXPECT_FALSE(imageChecked(p, 3));
    ASSERT_TRUE(driver.click(p, Page::kImageIds[2]));
    EXPECT_FALSE(imageChecked(p, 2));
    EXPECT_TRUE(imageChecked(p, 1));
    EXPECT_TRUE(p.commitRow());
    EXPECT_EQ(journal(), (std::vector<std::string>{"update constraint 10: choice=1;3"}));
}

// A constraint without an aspect keeps what it stores: the page's emptied
// fields are not written into it.
TEST_F(ConstraintsPage, CommitStoresOnlyTheConstraintsOwnAspects) {
    show(kConcentric);
    ASSERT_TRUE(driver.click(*page, Page::kImageIds[1]));
    ASSERT_TRUE(driver.click(*page, Page::kImageIds[0]));
    ASSERT_TRUE(page->commitRow());
    EXPECT_EQ(journal(), (std::vector<std::string>{"update constraint 5: choice=1"}));
    EXPECT_EQ(editor->data.constraintNames[kConcentric], "");
    EXPECT_EQ(editor->data.optionIndex[kConcentric], -1);
    EXPECT_FALSE(editor->data.switchA[kConcentric]);
    // Lists shorter than the constraints are not written past their end.
    editor->data.constraintValues.setLogicalLength(2);
    show(kRadius);
    EXPECT_EQ(page->current, kConcentric) << "an inconsistent row is not shown";
    EXPECT_FALSE(visible(*page, Page::kValue));
    EXPECT_FALSE(visible(*page, Page::kImageIds[0]));
    // The emptied detail area is not committed over the constraint it showed.
    EXPECT_TRUE(page->commitRow());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(editor->data.constraintValues.length(), 2);
    EXPECT_EQ(editor->data.imageChoice[kConcentric], (AcArray<int>{1}));
}

TEST_F(ConstraintsPage, ArraySizeMismatchIsToldAndTheImagesCountAsUnchanged) {
    show(kTangent);
    editor->data.imageChoice[kTangent] = AcArray<int>{2};
    ASSERT_TRUE(driver.click(*page, Page::kImageIds[4]));
    cad::clearTranscript();
    EXPECT_TRUE(page->commitRow());
    EXPECT_EQ(cad::printedText(), "*Error* Array size mismatch.\n");
    EXPECT_TRUE(journal().empty());
}

struct NameCase {
    const char* typed;
    int caption;
    std::string body;
};

TEST_F(ConstraintsPage, LeavingTheNameFieldChecksTheNameWithThreeMessages) {
    const std::string q = "\"";
    const NameCase cases[] = {
        {"thickness", 856, q + "thickness" + q + "\n" + text(857) + ".\n" + text(858) + "."},
        {"Slope", 0, ""},  // a name of another module is free
        {"HoleRadius", 856, q + "HoleRadius" + q + "\n" + text(857) + ".\n" + text(858) + "."},
        {"Width-", 884, q + "Width-" + q + "\n" + text(1455) + ".\n" + text(1456) + ".\n\n" + text(888) + "."},
        {"Width/", 884, q + "Width/" + q + "\n" + text(1455) + ".\n" + text(1456) + ".\n\n" + text(888) + "."},
        {"2Width", 884,
         q + "2Width" + q + "\n" + text(885) + ".\n" + text(886) + ".\n" + text(887) + ".\n\n" + text(888) + "."},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::pair<std::string, std::string>> boxes;
        for (int caption : {856, 884})
            driver.onMessageBox(text(caption), [&, caption](const ui::MessageBoxRequest& r) {
                boxes.emplace_back(text(caption), r.text);
                EXPECT_EQ(r.icon, ui::MessageBoxIcon::warning);
                return ui::id::ok;
            });
        typeInto(*page, Page::kName, c.typed);
        ASSERT_TRUE(driver.pressKey(ui::Key::tab));
        if (c.caption == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].first, text(c.caption));
            EXPECT_EQ(boxes[0].second, c.body);
        }
        // The typed name stays and is committed with the row.
        EXPECT_EQ(page->itemText(Page::kName), c.typed);
        // Back to the stored name for the next case.
        typeInto(*page, Page::kName, "Width");
        ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    }
    // The shown constraint's own name in other letters is no clash.
    int shown = 0;
    driver.onMessageBox(text(856), [&](const ui::MessageBoxRequest&) { return ++shown, ui::id::ok; });
    show(kRadius);
    typeInto(*page, Page::kName, "HOLERADIUS");
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(shown, 0);
    show(kWidth);
    // Leaving the field unchanged checks nothing.
    driver.onMessageBox(text(884), [&](const ui::MessageBoxRequest&) { return ++shown, ui::id::ok; });
    page->gotoItem(page->item(Page::kName));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(shown, 0);
    // A refused name is still committed.
    driver.onMessageBox(text(884), [&](const ui::MessageBoxRequest&) { return ++shown, ui::id::ok; });
    typeInto(*page, Page::kName, "3rd");
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(shown, 1);
    clearJournal();
    ASSERT_TRUE(clickCell(*page, 1, kCoincident + 1));
    EXPECT_EQ(journal().front(), "update constraint 1: name=3rd");
}

TEST_F(ConstraintsPage, HeaderSortSendsTheNextColumnFirstThenThePreviousOne) {
    typeInto(*page, Page::kValue, "260");
    ASSERT_TRUE(clickCell(*page, 2, 0));
    auto lines = journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "update constraint 1: value=260") << "committed before the sort";
    EXPECT_EQ(lines[1], "sort constraints Plate by 2, 3");
    EXPECT_EQ(page->sortColumn, 2);
    // By type: Angle..., here Coincident, Concentric, Cut, Distance, ...
    EXPECT_EQ(cell(*page, 2, 1), "Coincident");
    EXPECT_EQ(cell(*page, 2, 2), "Concentric");
    EXPECT_EQ(cell(*page, 2, 3), "Cut");
    EXPECT_EQ(cell(*page, 2, 4), "Distance");
    EXPECT_EQ(page->current, 3) << "the shown constraint stays shown";
    EXPECT_EQ(page->itemText(Page::kValue), "260");
    // The same column again does nothing; column 4 sends 2 as its second key.
    ASSERT_TRUE(clickCell(*page, 2, 0));
    EXPECT_TRUE(journal().empty());
    ASSERT_TRUE(clickCell(*page, 4, 0));
    lines = journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "sort constraints Plate by 4, 2");
    EXPECT_EQ(cell(*page, 4, 1), "") << "the radius binds no second object";
    // Kept with the macro: the file lists the constraints in the new order.
    const std::string file = fileText();
    EXPECT_LT(file.find("id=6 kind=9"), file.find("id=1 kind=7"));
}

TEST_F(ConstraintsPage, TheFirstSortByColumnFourSendsColumnOne) {
    ASSERT_TRUE(clickCell(*page, 4, 0));
    EXPECT_EQ(journal().front(), "sort constraints Plate by 4, 1");
    ASSERT_TRUE(clickCell(*page, 1, 0));
    EXPECT_EQ(journal().front(), "sort constraints Plate by 1, 4");
    EXPECT_EQ(cell(*page, 1, 1), "Coincident 3");
    EXPECT_EQ(cell(*page, 1, 2), "Concentric 5");
}

TEST_F(ConstraintsPage, DeletingTheFirstSelectsTheNewFirstAndTheThirdTheSecond) {
    ASSERT_TRUE(driver.click(*page, Page::kDelete));
    EXPECT_TRUE(journalHas(journal(), "delete constraint 1"));
    EXPECT_EQ(page->grid().rowCount(), 6);
    EXPECT_EQ(page->current, 0);
    EXPECT_EQ(cell(*page, 1, 1), "Perpendicular 2");
    show(2);
    ASSERT_TRUE(driver.click(*page, Page::kDelete));
    EXPECT_TRUE(journalHas(journal(), "delete constraint 4"));
    EXPECT_EQ(page->current, 1);
    EXPECT_EQ(editor->data.currentConstraintId, 3);
    EXPECT_EQ(fileText().find("id=4 "), std::string::npos);
    // Delete does nothing while no row is shown.
    page->current = -1;
    ASSERT_TRUE(driver.click(*page, Page::kDelete));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(page->grid().rowCount(), 5);
}

TEST_F(ConstraintsPage, RightClickCommitsShowsTheRowAndRunsTheChosenMenuEntry) {
    typeInto(*page, Page::kValue, "270");
    std::vector<std::string> entries;
    std::vector<bool> checked;
    driver.onPopupMenu([&](const ui::PopupMenu& menu) {
        entries.clear();
        checked.clear();
        for (const auto& item : menu.items()) {
            entries.push_back(item.isSeparator() ? "-" : item.text);
            checked.push_back(item.state == ui::MenuItemState::checked);
        }
        return 4;  // position 3: Suppress
    });
    ASSERT_TRUE(clickCell(*page, 2, 2, ui::MouseButton::right));
    EXPECT_EQ(entries, (std::vector<std::string>{"Highlight the objects", "-", "Flip", "Suppress", "-", "Delete"}));
    auto lines = journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "update constraint 1: value=270") << "the pending edit is committed first";
    EXPECT_TRUE(journalHas(lines, "suppress constraint 2 on"));
    EXPECT_EQ(page->current, 1);
    EXPECT_EQ(cell(*page, 1, 2), "Perpendicular 2 (suppressed)");
    // Again: the entry is shown checked, and choosing it switches it off.
    ASSERT_TRUE(clickCell(*page, 1, 2, ui::MouseButton::right));
    EXPECT_TRUE(checked[3]);
    EXPECT_TRUE(journalHas(journal(), "suppress constraint 2 off"));
    // Delete from the menu.
    driver.onPopupMenu([&](const ui::PopupMenu&) { return 6; });
    ASSERT_TRUE(clickCell(*page, 3, 3, ui::MouseButton::right));
    EXPECT_TRUE(journalHas(journal(), "delete constraint 3"));
    EXPECT_EQ(page->grid().rowCount(), 6);
    // Nothing chosen: nothing happens.
    driver.onPopupMenu([&](const ui::PopupMenu&) { return 0; });
    ASSERT_TRUE(clickCell(*page, 1, 1, ui::MouseButton::right));
    for (const auto& l : journal()) EXPECT_EQ(l.rfind("highlight", 0), 0u) << l;
}

TEST_F(ConstraintsPage, RightClickOnColumnFourOrTheHeadersShowsNoMenu) {
    int menus = 0;
    driver.onPopupMenu([&](const ui::PopupMenu&) { return ++menus, 0; });
    ASSERT_TRUE(clickCell(*page, 4, 2, ui::MouseButton::right));
    ASSERT_TRUE(clickCell(*page, 2, 0, ui::MouseButton::right));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(page->current, 0);
}

TEST_F(ConstraintsPage, CutDialogButtonEditsTheCutAndItsEscapeDoesNotEndTheEditor) {
    show(kCut);
    ASSERT_TRUE(visible(*page, Page::kCutDialog));
    EXPECT_TRUE(visible(*page, Page::kName));
    EXPECT_EQ(page->itemText(Page::kName), "CornerCut");
    std::string shownName;
    driver.onDialog(DlgMacroCuts::kTemplateId, [&](ui::Window& w) {
        auto& cuts = dynamic_cast<DlgMacroCuts&>(w);
        shownName = cuts.itemText(DlgMacroCuts::kName);
        save(w, "cut_dialog_from_the_editor");
        ui::desktop().setFocus(cuts.item(ui::id::cancel));
        driver.pressKey(ui::Key::escape);
    });
    ASSERT_TRUE(driver.click(*page, Page::kCutDialog));
    EXPECT_TRUE(page->escAfterCut);
    EXPECT_EQ(shownName, "CornerCut");
    EXPECT_TRUE(journal().empty()) << "cancelled: nothing changes";
    // The Escape that follows the cut dialog's is not the editor's OK.
    page->gotoItem(page->item(Page::kName));
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_NE(tabix::editorSlot(), nullptr);
    EXPECT_FALSE(page->escAfterCut);
    // The next one is.
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_EQ(tabix::editorSlot(), nullptr);
}

TEST_F(ConstraintsPage, CutDialogOkAppliesTheCutsVariables) {
    show(kCut);
    driver.onDialog(DlgMacroCuts::kTemplateId, [&](ui::Window& w) { driver.click(w, ui::id::ok); });
    ASSERT_TRUE(driver.click(*page, Page::kCutDialog));
    EXPECT_FALSE(page->escAfterCut);
    EXPECT_TRUE(editor->isLive());
    EXPECT_EQ(page->current, kCut);
}

// What the cut dialog hands back is applied to the cut constraint and kept
// with the macro; the list shows the new name.
TEST_F(ConstraintsPage, ACutTheDialogChangedIsAppliedAndSaved) {
    show(kCut);
    DlgMacroCutsData seen;
    setMacroCutsDialogLauncher([&](DlgMacroCutsData& d, bool& escaped) {
        seen = d;
        d.name = "Chamfer1";
        d.varValues = Kry_StringArray{"15", "25"};
        escaped = false;
        return true;
    });
    ASSERT_TRUE(driver.click(*page, Page::kCutDialog));
    EXPECT_TRUE(seen.editing);
    EXPECT_EQ(seen.kind, kCutChamfer);
    EXPECT_EQ(seen.where.moduleName, "Plate");
    EXPECT_EQ(seen.where.macroId, editor->data.macroId);
    EXPECT_EQ(seen.varNames, (Kry_StringArray{"c1", "c2"}));
    EXPECT_EQ(seen.varFlags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(journalHas(journal(), "update cut constraint 7: name=Chamfer1, cutValues=15;25"));
    EXPECT_EQ(cell(*page, 1, kCut + 1), "Chamfer1");
    EXPECT_EQ(page->current, kCut);
    EXPECT_NE(fileText().find("cutValues=15;25"), std::string::npos);
}

TEST_F(ConstraintsPage, ChoosingTheTabAgainCommitsAndRedraws) {
    typeInto(*page, Page::kValue, "280");
    ASSERT_TRUE(driver.choose(tabs(*editor), 1));
    EXPECT_TRUE(journalHas(journal(), "unhighlight constraints"));
    ASSERT_TRUE(driver.choose(tabs(*editor), 0));
    auto lines = journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "update constraint 1: value=280");
    EXPECT_EQ(page->itemText(Page::kValue), "280");
}

TEST_F(ConstraintsPage, PicturesOfEveryKindOfRow) {
    show(kPerpendicular);
    save(*editor, "constraints_tab_switches");
    show(kCoincident);
    save(*editor, "constraints_tab_option_list");
    show(kCut);
    save(*editor, "constraints_tab_cut");
    ASSERT_TRUE(driver.choose(modules(*editor), 1));
    show(2);
    save(*editor, "constraints_tab_stiffener");
    EXPECT_TRUE(driver.failures().empty());
}

}  // namespace
}  // namespace macroedit_test
