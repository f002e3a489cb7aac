// The macro editor's frame on the sample macro definition, opened
// by its launchers modal and modeless: modules, tabs, commands, zoom,
// closing, the stored size and what the core library's drawing and the
// definition file keep.
#include "tests/tabix/macroedit/macro_editor_fixture.h"

#include "ui/text_fit.h"

namespace macroedit_test {
namespace {

using E = DlgEditMacro;

TEST_F(MacroEditor, OpensOnTheSampleWithItsModulesTabsAndTexts) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->modeless);
    EXPECT_EQ(e->text(), text(869) + " - Gusset Plate");
    EXPECT_EQ(e->itemText(ui::id::ok), text(285));
    EXPECT_EQ(e->itemText(E::kSelect), text(870));
    EXPECT_EQ(e->itemText(E::kRenameModule), text(871));
    EXPECT_EQ(e->itemText(E::kSettings), text(872));
    EXPECT_EQ(e->selectButton.tooltipText(), dialString(865));
    EXPECT_EQ(e->addModuleButton.tooltipText(), dialString(866));
    EXPECT_EQ(e->removeModuleButton.tooltipText(), dialString(867));
    EXPECT_EQ(e->zoomButton.tooltipText(), dialString(868));
    // The modules in the core library's order, the current one selected.
    ui::ComboBox& m = modules(*e);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.itemText(0), "Plate");
    EXPECT_EQ(m.itemText(1), "Stiffener");
    EXPECT_EQ(m.curSel(), 0);
    // The four tabs in their order; the constraints tab is chosen and shown.
    ui::TabControl& t = tabs(*e);
    ASSERT_EQ(t.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.itemText(i), text(873 + i));
    EXPECT_EQ(e->tabPosition(E::kGeometryTab), 1);
    EXPECT_EQ(e->activeTab, E::kConstraintsTab);
    EXPECT_TRUE(constraints(*e).isVisible());
    EXPECT_FALSE(e->page(E::kCommandsTab)->isVisible());
    // The page fills the display area below the tab items.
    const ui::Rect page = constraints(*e).windowRect();
    const ui::Rect tab = t.windowRect();
    EXPECT_EQ(page.top - tab.top, t.itemRect(0).bottom + 2);
    EXPECT_EQ(page.left - tab.left, t.itemRect(0).left);
    EXPECT_EQ(page.width(), t.clientRect().width() - t.itemRect(0).left - 3);
    // The name field holds the focus... once the modeless editor is
    // activated; the launcher handed the focus to the drawing.
    EXPECT_EQ(ui::desktop().focus(), &frame);
}

TEST_F(MacroEditor, ModalEditorPutsTheFocusIntoTheNameFieldWithItsTextSelected) {
    bool ran = false;
    driver.onDialog(E::kTemplate, [&](ui::Window& w) {
        auto& e = dynamic_cast<DlgEditMacro&>(w);
        ran = true;
        EXPECT_FALSE(e.modeless);
        ui::Window* name = constraints(e).item(Page::kName);
        EXPECT_EQ(ui::desktop().focus(), name);
        auto* edit = dynamic_cast<ui::Edit*>(name);
        ASSERT_NE(edit, nullptr);
        int start = 0, end = 0;
        edit->selection(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 5) << "\"Width\" selected";
        // Enter in the page does nothing; OK ends the editor with OK.
        driver.pressKey(ui::Key::enter);
        EXPECT_TRUE(e.isLive());
        EXPECT_FALSE(e.hasEnded());
        driver.click(e, ui::id::ok);
    });
    EditConstrData data = sample();
    EXPECT_TRUE(StartDlgEditConstrModal(data));
    EXPECT_TRUE(ran);
}

// Every way of closing: the OK button and Escape in a page end a modal
// editor with OK; the close command and Escape on the frame's own controls
// with cancel. A modeless editor goes through its slot.
TEST_F(MacroEditor, EveryWayOfClosingModalAndModeless) {
    const struct {
        const char* how;
        bool ok;
    } rows[] = {{"ok", true}, {"page escape", true}, {"close", false}, {"frame escape", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        driver.onDialog(E::kTemplate, [&](ui::Window& w) {
            auto& e = dynamic_cast<DlgEditMacro&>(w);
            const std::string how = row.how;
            if (how == "ok") {
                driver.click(e, ui::id::ok);
            } else if (how == "page escape") {
                constraints(e).gotoItem(constraints(e).item(Page::kName));
                driver.pressKey(ui::Key::escape);
            } else if (how == "close") {
                e.send(ui::msg::close);
            } else {
                ui::desktop().setFocus(e.item(E::kModules));
                driver.pressKey(ui::Key::escape);
            }
        });
        EditConstrData data = sample();
        EXPECT_EQ(StartDlgEditConstrModal(data), row.ok);
    }
    // Modeless: Escape in the page, the OK button and the close command all
    // empty the slot.
    for (int way = 0; way < 3; ++way) {
        DlgEditMacro* e = openEditor();
        ASSERT_NE(e, nullptr);
        if (way == 0) {
            constraints(*e).gotoItem(constraints(*e).item(Page::kName));
            driver.pressKey(ui::Key::escape);
        } else if (way == 1) {
            driver.click(*e, ui::id::ok);
        } else {
            e->send(ui::msg::close);
        }
        EXPECT_EQ(tabix::editorSlot(), nullptr) << way;
    }
}

// Closing right after editing a constraint name still applies the edit:
// the destruction commits the pages; the edit is saved with the macro and
// seen when the editor opens on the file again.
TEST_F(MacroEditor, ClosingRightAfterAnEditCommitsItAndTheFileKeepsIt) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kName, "PlateWidth");
    driver.click(*e, ui::id::ok);
    EXPECT_EQ(tabix::editorSlot(), nullptr);
    const auto lines = journal();
    EXPECT_TRUE(journalHas(lines, "update constraint 1: name=PlateWidth")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(journalHas(lines, "unhighlight constraints"));
    EXPECT_NE(fileText().find("name=PlateWidth"), std::string::npos);
    // A new drawing: the editor reads the file again.
    cad::drawing().clear();
    DlgEditMacro* again = openEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cell(constraints(*again), 1, 1), "PlateWidth");
    EXPECT_EQ(constraints(*again).itemText(Page::kName), "PlateWidth");
}

TEST_F(MacroEditor, ModuleChangeCommitsFirstThenShowsTheChosenModule) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kValue, "210");
    ASSERT_TRUE(driver.choose(modules(*e), 1));
    const auto lines = journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(journalHas(lines, "update constraint 1: value=210")) << ::testing::PrintToString(lines);
    EXPECT_EQ(e->data.moduleName, "Stiffener");
    Page& p = constraints(*e);
    EXPECT_EQ(p.grid().rowCount(), 3);
    EXPECT_EQ(cell(p, 1, 1), "Parallel 8");
    EXPECT_EQ(p.current, 0);
    // Back: the edit is there.
    ASSERT_TRUE(driver.choose(modules(*e), 0));
    EXPECT_EQ(p.itemText(Page::kValue), "210");
}

TEST_F(MacroEditor, RenameSelectsTheEntryWithTheNewNameAfterTheListIsReordered) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kValue, "220");
    std::string title, label, proposed;
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& prompt = dynamic_cast<DlgInputText&>(w);
        title = w.text();
        label = prompt.itemText(DlgInputText::labelId);
        proposed = prompt.itemText(DlgInputText::editId);
        prompt.gotoItem(prompt.item(DlgInputText::editId));
        driver.type("Web");
        driver.click(prompt, ui::id::ok);
    });
    ASSERT_TRUE(driver.click(*e, E::kRenameModule));
    EXPECT_EQ(title, text(877));
    EXPECT_EQ(label, text(878));
    EXPECT_EQ(proposed, "Plate");
    const auto lines = journal();
    // The pages were committed before the rename.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(journalHas(lines, "update constraint 1: value=220"));
    EXPECT_TRUE(journalHas(lines, "rename module Plate to Web"));
    // By name the new one comes last: it is selected, not position 0.
    ui::ComboBox& m = modules(*e);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.itemText(0), "Stiffener");
    EXPECT_EQ(m.itemText(1), "Web");
    EXPECT_EQ(m.curSel(), 1);
    EXPECT_EQ(e->data.moduleName, "Web");
    EXPECT_EQ(cell(constraints(*e), 1, 1), "Width");
    EXPECT_NE(fileText().find("macro.module name=Web"), std::string::npos);
}

TEST_F(MacroEditor, RenameCancelledInThePromptChangesAndCommitsNothing) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kValue, "230");
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) { driver.click(w, ui::id::cancel); });
    ASSERT_TRUE(driver.click(*e, E::kRenameModule));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(modules(*e).itemText(modules(*e).curSel()), "Plate");
    EXPECT_EQ(e->data.constraintValues[0], "200") << "nothing committed";
}

TEST_F(MacroEditor, RenameRefusedByTheCoreLibraryLeavesTheListsAsTheyWere) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& prompt = dynamic_cast<DlgInputText&>(w);
        prompt.gotoItem(prompt.item(DlgInputText::editId));
        driver.type("stiffener");
        driver.click(prompt, ui::id::ok);
    });
    ASSERT_TRUE(driver.click(*e, E::kRenameModule));
    EXPECT_NE(cad::printedText().find("*Invalid module name* \"stiffener\""), std::string::npos);
    EXPECT_EQ(modules(*e).count(), 2);
    EXPECT_EQ(e->data.moduleName, "Plate");
}

TEST_F(MacroEditor, RemovingTheLastEntrySelectsThePreviousAndTheFirstKeepsPositionZero) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    // Two more modules: Alpha, Plate, Stiffener, Zinc.
    for (const char* name : {"Alpha", "Zinc"}) {
        picks.tokens = {name};
        ASSERT_TRUE(driver.click(*e, E::kAddModule));
        EXPECT_EQ(modules(*e).itemText(modules(*e).curSel()), name) << "the new module is selected";
    }
    ui::ComboBox& m = modules(*e);
    ASSERT_EQ(m.count(), 4);
    // The last entry: the previous one is selected.
    m.setCurSel(3);
    e->data.moduleName = "Zinc";
    ASSERT_TRUE(driver.click(*e, E::kRemoveModule));
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.curSel(), 2);
    EXPECT_EQ(e->data.moduleName, "Stiffener");
    // The first of several: position 0 stays selected.
    m.setCurSel(0);
    ASSERT_TRUE(driver.click(*e, E::kRemoveModule));
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.curSel(), 0);
    EXPECT_EQ(e->data.moduleName, "Plate");
    EXPECT_EQ(constraints(*e).grid().rowCount(), 7);
    const auto lines = journal();
    EXPECT_TRUE(journalHas(lines, "remove module Zinc"));
    EXPECT_TRUE(journalHas(lines, "remove module Alpha"));
    // The last module of a macro stays.
    ASSERT_TRUE(driver.click(*e, E::kRemoveModule));
    ASSERT_TRUE(driver.click(*e, E::kRemoveModule));
    EXPECT_EQ(m.count(), 1);
    EXPECT_NE(cad::printedText().find("*Error* A macro keeps at least one module."), std::string::npos);
}

TEST_F(MacroEditor, CommandsPageShowsItsToolsAndAConstraintCommandReturnsToTheConstraintsTab) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(driver.choose(tabs(*e), e->tabPosition(E::kCommandsTab)));
    EXPECT_EQ(e->activeTab, E::kCommandsTab);
    auto& commands = dynamic_cast<DlgEditMacroCommandsPage&>(*e->page(E::kCommandsTab));
    EXPECT_TRUE(commands.isVisible());
    EXPECT_FALSE(constraints(*e).isVisible());
    EXPECT_TRUE(journalHas(journal(), "unhighlight constraints")) << "leaving the tab removes the highlight";
    for (const auto& c : DlgEditMacroCommandsPage::commands()) {
        SCOPED_TRACE(c.id);
        const bool hidden = c.id == 1027 || c.id == 1034;
        EXPECT_EQ(visible(commands, c.id), !hidden);
        if (c.caption > 0) {
            EXPECT_EQ(commands.itemText(c.id), text(c.caption));
        }
        const CButtonST* b = commands.button(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->drawsPictureAbove());
        if (*c.picture) {
            auto* button = dynamic_cast<ui::Button*>(commands.item(c.id));
            EXPECT_FALSE(button->bitmap().isNull()) << c.picture;
            EXPECT_EQ(b->transparentColor().r, 192);
        }
    }
    save(*e, "commands_tab");
    // Distance between the top edge and hole 2: picked on the command line,
    // while the editor is hidden.
    bool hiddenWhilePicking = false;
    picks.onAsk = [&] { hiddenWhilePicking = !e->isVisible(); };
    picks.tokens = {"#" + std::to_string(e->data.objectIds[1].asOldId()),
                    "#" + std::to_string(e->data.objectIds[4].asOldId())};
    ASSERT_TRUE(driver.click(commands, 1031));
    picks.onAsk = nullptr;
    EXPECT_TRUE(hiddenWhilePicking);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(journalHas(journal(), "add constraint 11 Distance Plate"));
    EXPECT_EQ(e->activeTab, E::kConstraintsTab);
    EXPECT_EQ(tabs(*e).curSel(), 0);
    Page& p = constraints(*e);
    EXPECT_EQ(p.grid().rowCount(), 8);
    EXPECT_EQ(p.current, 7) << "the new constraint is shown";
    EXPECT_EQ(cell(p, 1, 8), "Distance 11");
    EXPECT_EQ(p.itemText(Page::kValue), "100");
    // A pick of an object of another module is refused: nothing changes.
    ASSERT_TRUE(driver.choose(tabs(*e), e->tabPosition(E::kCommandsTab)));
    picks.tokens = {"#" + std::to_string(e->data.macroId.asOldId())};
    ASSERT_TRUE(driver.click(commands, 1033));
    EXPECT_EQ(e->activeTab, E::kCommandsTab) << "a failed command does not refresh";
    EXPECT_EQ(p.grid().rowCount(), 8);
}

// A command changes the lists: the edit pending on the shown constraint is
// committed before, so that it lands on that constraint. Select
// commits first too.
TEST_F(MacroEditor, CommandsAndSelectCommitThePendingEditBeforeTheyChangeTheLists) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kValue, "205");
    ASSERT_TRUE(driver.choose(tabs(*e), e->tabPosition(E::kCommandsTab)));
    picks.tokens = {"#" + std::to_string(e->data.objectIds[3].asOldId())};
    ASSERT_TRUE(driver.click(*e->page(E::kCommandsTab), 1033));
    auto lines = journal();
    ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[1], "update constraint 1: value=205");
    EXPECT_EQ(lines[2], "add constraint 11 Radius Plate");
    EXPECT_EQ(e->data.constraintValues[0], "205");
    // Select: the edit first, then the pick (here cancelled).
    typeInto(constraints(*e), Page::kValue, "10.5");
    picks.tokens = {};
    ASSERT_TRUE(driver.click(*e, E::kSelect));
    lines = journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "update constraint 11: value=10.5");
}

TEST_F(MacroEditor, AddModuleBoltPatternAndCoordinateSystemCommands) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(driver.choose(tabs(*e), e->tabPosition(E::kCommandsTab)));
    auto& commands = *e->page(E::kCommandsTab);
    picks.tokens = {"Bracket"};
    ASSERT_TRUE(driver.click(commands, 1035));
    EXPECT_EQ(e->data.moduleName, "Bracket");
    EXPECT_EQ(modules(*e).itemText(modules(*e).curSel()), "Bracket");
    EXPECT_EQ(constraints(*e).grid().rowCount(), 0);
    picks.tokens = {"10,20,0"};
    ASSERT_TRUE(driver.click(commands, 1036));
    picks.tokens = {};
    ASSERT_TRUE(driver.click(commands, 1037));
    const auto lines = journal();
    EXPECT_TRUE(journalHas(lines, "add module Bracket"));
    EXPECT_TRUE(journalHas(lines, "add bolt pattern Bracket at 10,20,0")) << ::testing::PrintToString(lines);
    bool coordSys = false;
    for (const auto& l : lines) coordSys = coordSys || l.rfind("create coordinate system #", 0) == 0;
    EXPECT_TRUE(coordSys);
    EXPECT_EQ(e->activeTab, E::kCommandsTab) << "codes 12 and 13 do nothing more";
    // A module without constraints: empty grid, no delete button, nothing
    // to commit.
    Page& p = constraints(*e);
    EXPECT_FALSE(p.commitRow());
    EXPECT_FALSE(visible(p, Page::kDelete));
}

TEST_F(MacroEditor, ZoomIsGuardedAgainstReentry) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    picks.tokens = {"Extents"};
    ASSERT_TRUE(driver.click(*e, E::kZoom));
    EXPECT_TRUE(journalHas(journal(), "zoom Extents"));
    EXPECT_EQ(e->zoomBusy, 0);
    // While a zoom runs (the flag up), another is ignored.
    e->zoomBusy = 1;
    picks.tokens = {"Window"};
    ASSERT_TRUE(driver.click(*e, E::kZoom));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(picks.tokens.size(), 1u) << "nothing was asked";
    // A zoom started from inside a zoom (the picking loop): the inner one is ignored.
    e->zoomBusy = 0;
    int asked = 0;
    picks.tokens = {"Previous"};
    picks.onAsk = [&] {
        if (++asked == 1) e->send(ui::msg::command, ui::commandParam(E::kZoom, ui::notify::buttonClicked));
    };
    ASSERT_TRUE(driver.click(*e, E::kZoom));
    picks.onAsk = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"zoom Previous"}));
}

TEST_F(MacroEditor, SelectPicksAnotherMacroDefinition) {
    // A second definition in the drawing: the sample again under another file.
    std::filesystem::copy_file(root + "/lib/Macro Definitions/Gusset Plate.dwg", root + "/lib/Macro Definitions/Copy.dwg");
    EditConstrData other;
    ASSERT_TRUE(OpenMacroDefinition(Kry_String(files::toSystem(root + "/lib/Macro Definitions/Copy.dwg")), other));
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->data.macroId, other.macroId);
    // A pick that is no macro definition changes nothing.
    picks.tokens = {"#" + std::to_string(e->data.objectIds[0].asOldId())};
    ASSERT_TRUE(driver.click(*e, E::kSelect));
    EXPECT_NE(cad::printedText().find("*Not a macro definition*"), std::string::npos);
    EXPECT_TRUE(e->isVisible());
    picks.tokens = {"#" + std::to_string(other.macroId.asOldId())};
    ASSERT_TRUE(driver.click(*e, E::kSelect));
    EXPECT_EQ(e->data.macroId, other.macroId);
    EXPECT_EQ(modules(*e).itemText(modules(*e).curSel()), "Plate");
    EXPECT_EQ(constraints(*e).grid().rowCount(), 7);
    EXPECT_TRUE(journalHas(journal(), "select macro definition #" + std::to_string(other.macroId.asOldId())));
}

TEST_F(MacroEditor, ASecondStartLeavesTheOpenEditorAndItsDataAlone) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    typeInto(constraints(*e), Page::kValue, "240");
    EditConstrData other;
    other.macroName = "Other";
    EXPECT_TRUE(StartDlgEditConstraints(other));
    EXPECT_EQ(tabix::editorSlot().get(), e);
    EXPECT_EQ(e->data.macroName, "Gusset Plate");
    EXPECT_EQ(constraints(*e).itemText(Page::kValue), "240");
}

TEST_F(MacroEditor, SizeIsStoredAndCannotGoBelowTheDesignedSize) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    const ui::Size designed = e->windowRect().size();
    EXPECT_EQ(e->minWidth, designed.width);
    EXPECT_EQ(e->minHeight, designed.height);
    ASSERT_TRUE(driver.resize(*e, {designed.width / 2, designed.height / 2}));
    EXPECT_EQ(e->windowRect().size(), designed) << "smaller is refused";
    const ui::Size bigger{designed.width + 120, designed.height + 80};
    ASSERT_TRUE(driver.resize(*e, bigger));
    EXPECT_EQ(e->windowRect().size(), bigger);
    // The pages follow the tab control.
    const ui::Rect tab = tabs(*e).clientRect();
    EXPECT_EQ(constraints(*e).windowRect().width(), tab.width() - tabs(*e).itemRect(0).left - 3);
    save(*e, "constraints_tab_resized");
    driver.click(*e, ui::id::ok);
    DlgEditMacro* again = openEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowRect().size(), bigger) << "restored from DLG_EDIT_MACRO";
}

// The settings dialog it opens is tested with the dialog; cancelled, it
// changes nothing.
TEST_F(MacroEditor, TheSettingsButtonOpensTheSettingsDialog) {
    DlgEditMacro* e = openEditor();
    ASSERT_NE(e, nullptr);
    bool opened = false;
    driver.onDialog(8141, [&](ui::Window& w) {
        opened = true;
        driver.click(w, ui::id::cancel);
    });
    ASSERT_TRUE(driver.click(*e, E::kSettings));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(e->isLive());
}

// Every text of the frame and its pages fits its control in each of the four
// work languages, on rows of every aspect and on the commands tab.
TEST_F(MacroEditor, EveryTextFitsItsControlInEveryWorkLanguage) {
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        std::ofstream(root + "/kryv6.cfg") << "krylib=" << files::toSystem(root + "/lib") << "\\\nkrydir="
                                           << files::toSystem(root + "/kry") << "\\\nworkLanguage=" << language
                                           << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        gSettings.reload();
        cad::drawing().clear();
        DlgEditMacro* e = openEditor();
        ASSERT_NE(e, nullptr);
        Page& p = constraints(*e);
        std::vector<std::string> unfit;
        auto look = [&](const char* where) {
            for (const ui::UnfitText& u : ui::textsThatDoNotFit(*e))
                unfit.push_back(std::string(where) + ": " + std::to_string(u.control->id()) + " \"" + u.text +
                                "\" needs " + std::to_string(u.needed) + " of " + std::to_string(u.available));
        };
        for (int row : {0, 1, 2, 3, 6}) {
            ASSERT_TRUE(clickCell(p, 1, row + 1));
            look("constraints");
        }
        ASSERT_TRUE(driver.choose(tabs(*e), e->tabPosition(E::kCommandsTab)));
        look("commands");
        save(*e, std::string("commands_tab_") + language);
        EXPECT_EQ(unfit, std::vector<std::string>{});
        driver.click(*e, ui::id::ok);
    }
}

TEST_F(MacroEditor, AnEmptyRecordOpensAnEmptyEditor) {
    EditConstrData empty;
    empty.macroName = "Nothing";
    ASSERT_TRUE(StartDlgEditConstraints(empty));
    DlgEditMacro* e = tabix::editorSlot().get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(modules(*e).count(), 0);
    EXPECT_EQ(modules(*e).curSel(), -1);
    EXPECT_EQ(constraints(*e).grid().rowCount(), 0);
    EXPECT_FALSE(visible(constraints(*e), Page::kDelete));
    picks.tokens = {"Name"};
    ASSERT_TRUE(driver.click(*e, E::kAddModule));
    EXPECT_EQ(modules(*e).count(), 0) << "the core library refuses: no macro";
}

}  // namespace
}  // namespace macroedit_test
