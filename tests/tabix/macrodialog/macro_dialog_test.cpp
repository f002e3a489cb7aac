// DlgMacro driven through the test driver, modal and modeless, on the
// sample library's macros in a temporary library folder: the frame's
// controls, the pages by tab kind, sizes, the road of one edit into the
// drawing and the journal, the selectors, views, clash check, re-apply,
// property files, and every way of closing.
#include <gtest/gtest.h>

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_properties.h"
#include "keldra/macro/macro_ops.h"
#include "macro_dialog_fixture.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "tabix/macrodlg/dlg_open_save_filtered.h"
#include "ui/common_dialogs.h"

namespace {

using ui::testing::Driver;

// Opens `dlg` modeless on `macro`, as the registry does, without registering it.
bool openModeless(DlgMacro& dlg, const MacroData& macro, int registryIndex = -1) {
    dlg.registryIndex = registryIndex;
    dlg.macro = macro;
    if (!dlg.createModeless(nullptr)) return false;
    dlg.setVisible(true);
    return true;
}

// --- Size key ---------------------------------------------------------------

// The key the window size is stored under, by selection:
//   one macro with an instance key    - that key;
//   one macro, no instance keys       - nothing after "EDITVARS_";
//   three macros, group index 1 of A,B - the group's key;
//   three macros, group index 5 of 2  - out of range: the count;
//   three macros, no group keys       - the count;
//   two macros, group index -1        - the count (a negative index is no group).
struct SizeKeyCase {
    const char* what;
    int macros;
    Kry_StringArray instanceKeys;
    Kry_StringArray groupKeys;
    int groupIndex;
    const char* key;
};

TEST(MacroDialogSizeKey, FollowsTheSelection) {
    const SizeKeyCase cases[] = {
        {"single", 1, {"EP7", "EP8"}, {"A"}, 0, "DLG_MACRO_EDITVARS_EP7"},
        {"single without keys", 1, {}, {"A"}, 0, "DLG_MACRO_EDITVARS_"},
        {"group", 3, {"x"}, {"A", "B"}, 1, "DLG_MACRO_EDITVARS_GROUP_B"},
        {"group index out of range", 3, {}, {"A", "B"}, 5, "DLG_MACRO_EDITVARS_3_MACROS"},
        {"no groups", 3, {}, {}, 0, "DLG_MACRO_EDITVARS_3_MACROS"},
        {"negative group index", 2, {}, {"A"}, -1, "DLG_MACRO_EDITVARS_2_MACROS"},
    };
    for (const SizeKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        MacroData m;
        for (int i = 0; i < c.macros; ++i) m.objectIds.append(AcDbObjectId::fromOldId(100 + i));
        m.instanceKeys = c.instanceKeys;
        m.groupKeys = c.groupKeys;
        m.groupIndex = c.groupIndex;
        EXPECT_EQ(DlgMacro::sizeKeyFor(m), c.key);
    }
}

// --- The frame's controls ------------------------------------------------------

TEST_F(MacroDialogTest, ToolButtonsCarryTheirIconsTooltipsAndTexts) {
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, sampleMacro("End Plate")));
    // Tool button, its icon, the number of its tooltip text.
    const struct {
        int id, icon, tooltip;
    } buttons[] = {{1176, 217, 973}, {1181, 218, 974}, {1182, 220, 975}, {1183, 222, 976}, {1184, 221, 977},
                   {1299, 232, 978}, {1302, 233, 979}, {1292, 237, 980}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        const CButtonST* tool = dlg.toolButton(b.id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->button(), dlg.item(b.id));
        EXPECT_EQ(tool->iconId(), b.icon);
        EXPECT_EQ(tool->tooltipText(), dialString(b.tooltip));
        // Normal look, no focus frame along the edge.
        EXPECT_FALSE(tool->isFlat());
        EXPECT_FALSE(tool->drawsFlatFocus());
        // The picture on the button is the module's icon of that number.
        ui::Icon icon;
        ASSERT_TRUE(ui::loadIconResource(b.icon, icon));
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(control<ui::Button>(dlg, b.id).icon().image, icon.image);
        // A picture alone: a caption would be painted beside it.
        EXPECT_EQ(dlg.itemText(b.id), "");
    }
    // The clash button is a check button.
    EXPECT_TRUE(control<ui::Button>(dlg, 1292).hasStyle(ui::style::button::pushLike));
    EXPECT_EQ(dlg.itemText(ui::id::ok), dialString(285).str());
    EXPECT_EQ(dlg.itemText(DlgMacro::kGroupBox), dialString(755).str());
    EXPECT_EQ(dlg.itemText(DlgMacro::kInstanceBox), dialString(981).str());
    EXPECT_EQ(dlg.itemText(DlgMacro::kReApply), dialString(982).str());
    EXPECT_EQ(dlg.text(), "Bolted end plate");
    dlg.destroy();
}

// A macro whose tabs are of kinds 2, 0, 1 and 7: a profile page, two value
// pages, and nothing (no page, no tab item) for the unknown kind.
TEST_F(MacroDialogTest, PagesFollowTheTabKinds) {
    MacroData m = sampleMacro("End Plate");
    MacroTabData odd;
    odd.kind = 7;
    odd.moduleName = "Odd";
    odd.caption = "Odd";
    MacroData ordered = m;
    ordered.tabs.removeAll();
    ordered.tabs.append(m.tabs[2]);
    ordered.tabs.append(m.tabs[0]);
    ordered.tabs.append(m.tabs[1]);
    ordered.tabs.append(odd);
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, ordered));
    ASSERT_EQ(dlg.pageCount(), 4);
    EXPECT_NE(dynamic_cast<DlgMacroProfPage*>(dlg.page(0)), nullptr);
    EXPECT_NE(dynamic_cast<DlgMacroPatternPage*>(dlg.page(1)), nullptr);
    EXPECT_NE(dynamic_cast<DlgMacroPatternPage*>(dlg.page(2)), nullptr);
    EXPECT_EQ(dlg.page(3), nullptr);
    auto& tabs = control<ui::TabControl>(dlg, DlgMacro::kTabs);
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.itemText(0), "Beam");
    EXPECT_EQ(tabs.itemText(1), "Plate");
    EXPECT_EQ(tabs.itemText(2), "Bolts");
    // The first page is shown, the others hidden; choosing a tab swaps them.
    EXPECT_TRUE(dlg.page(0)->isVisible());
    EXPECT_FALSE(dlg.page(1)->isVisible());
    ASSERT_TRUE(driver.choose(tabs, 2));
    EXPECT_FALSE(dlg.page(0)->isVisible());
    EXPECT_TRUE(dlg.page(2)->isVisible());
    EXPECT_EQ(dlg.currentPage(), 2);
    dlg.destroy();
}

TEST_F(MacroDialogTest, StartTabIsSelectedAndAnUnknownOneLeavesTheFirst) {
    // Start tab name, the tab shown.
    const struct {
        const char* startTab;
        int shown;
    } cases[] = {{"Bolts", 1}, {"EndPlateBeam", 2}, {"No such tab", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startTab);
        MacroData m = sampleMacro("End Plate");
        m.startTab = c.startTab;
        DlgMacro dlg;
        ASSERT_TRUE(openModeless(dlg, m));
        EXPECT_EQ(control<ui::TabControl>(dlg, DlgMacro::kTabs).curSel(), c.shown);
        EXPECT_EQ(dlg.currentPage(), c.shown);
        EXPECT_TRUE(dlg.page(c.shown)->isVisible());
        dlg.destroy();
    }
}

// Pages lie in the tab control's display area: x its left offset, y 2
// pixels below the row of tab items, 3 and 2 pixels kept free right and
// below; after every size change.
TEST_F(MacroDialogTest, PagesFillTheTabControlsDisplayAreaAfterEverySize) {
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, sampleMacro("End Plate")));
    auto& tabs = control<ui::TabControl>(dlg, DlgMacro::kTabs);
    for (ui::Size size : {ui::Size{900, 700}, ui::Size{700, 640}, ui::Size{1200, 500}}) {
        ASSERT_TRUE(driver.resize(dlg, size));
        const int x = tabs.adjustRect(ui::TabControl::Adjust::toDisplay, ui::Rect{}).left;
        const int y = tabs.itemRect(0).bottom + 2;
        const ui::Rect client = tabs.clientRect();
        const ui::Rect expected = ui::Rect::fromSize(x, y, client.width() - x - 3, client.height() - y - 2);
        for (int i = 0; i < dlg.pageCount(); ++i) EXPECT_EQ(dlg.page(i)->rect(), expected) << "page " << i;
        // No page covers a tab item.
        EXPECT_GT(expected.top, tabs.itemRect(0).bottom);
    }
    dlg.destroy();
}

// A macro without pages needs no more than the template: no size event
// comes while the dialog starts, so the fixed default 280 x 300 is the
// limit until the user's first drag.
TEST_F(MacroDialogTest, MinimumSizeIsTheDefaultUntilTheFirstSizeEvent) {
    MacroData m = sampleMacro("End Plate");
    m.tabs.removeAll();
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    ASSERT_FALSE(dlg.sized());
    EXPECT_EQ(dlg.minMaxInfo().minTrackSize, (ui::Size{280, 300}));
    ASSERT_TRUE(driver.resize(dlg, ui::Size{100, 100}));
    EXPECT_EQ(dlg.rect().size(), (ui::Size{280, 300}));
    EXPECT_TRUE(dlg.sized());
    // Now the template's size is the least.
    EXPECT_EQ(dlg.minMaxInfo().minTrackSize, (ui::Size{dlg.minWidth, dlg.minHeight}));
    dlg.destroy();
}

// With pages the required size is the largest page plus the frame, at
// least the template's size; the window is fitted to it and cannot be
// dragged smaller.
TEST_F(MacroDialogTest, FittedSizeIsTheLargestPagePlusTheFrame) {
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, sampleMacro("End Plate")));
    int w = 0, h = 0;
    for (int i = 0; i < dlg.pageCount(); ++i) {
        int pw = 0, ph = 0;
        dlg.page(i)->requiredSize(pw, ph);
        w = std::max(w, pw);
        h = std::max(h, ph);
    }
    const ui::Size required{std::max(w + 47, dlg.minWidth), std::max(h + 160, dlg.minHeight)};
    EXPECT_EQ(dlg.requiredSize(), required);
    EXPECT_EQ(dlg.rect().size(), required);
    ASSERT_TRUE(driver.resize(dlg, ui::Size{required.width + 50, required.height + 50}));
    EXPECT_EQ(dlg.minMaxInfo().minTrackSize, required);
    ASSERT_TRUE(driver.resize(dlg, ui::Size{100, 100}));
    EXPECT_EQ(dlg.rect().size(), required);
    dlg.destroy();
}

// A page asks for its size whether it is shown or not: End Plate's bolt
// page, not shown at the start, is the tallest (its 240-pixel picture, its
// grid, its fixed bolt controls: 240 + 130 + 47 - 20), so the dialog opens
// 160 higher than that, whichever tab it starts on.
TEST_F(MacroDialogTest, TheDialogOpensAtTheHeightOfItsTallestPageShownOrNot) {
    for (const char* startTab : {"Plate", "Bolts", "Beam"}) {
        SCOPED_TRACE(startTab);
        MacroData m = sampleMacro("End Plate");
        m.startTab = startTab;
        DlgMacro dlg;
        ASSERT_TRUE(openModeless(dlg, m));
        EXPECT_EQ(dlg.rect().height(), 240 + 130 + 47 - 20 + 160);
        std::vector<ui::Size> sizes;
        for (int i = 0; i < dlg.pageCount(); ++i) {
            int w = 0, h = 0;
            dlg.page(i)->requiredSize(w, h);
            sizes.push_back({w, h});
        }
        // Showing each page in turn changes no page's size.
        for (int shown = 0; shown < dlg.pageCount(); ++shown) {
            ASSERT_TRUE(driver.choose(control<ui::TabControl>(dlg, DlgMacro::kTabs), shown));
            for (int i = 0; i < dlg.pageCount(); ++i) {
                int w = 0, h = 0;
                dlg.page(i)->requiredSize(w, h);
                EXPECT_EQ((ui::Size{w, h}), sizes[size_t(i)]) << "page " << i << " with page " << shown << " shown";
            }
        }
        dlg.destroy();
    }
}

// The tool buttons keep their distance to the bottom, the left ones to the
// left and the right ones to the right edge; the tab control stretches.
TEST_F(MacroDialogTest, ResizingMovesTheFrameControlsByTheirRules) {
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, sampleMacro("End Plate")));
    const ui::Rect before = dlg.clientRect();
    std::map<int, ui::Rect> start;
    for (int id : {8097, 1176, 1184, 1293, 1299, 1302, 1, 1179, 1180}) start[id] = dlg.item(id)->rect();
    ASSERT_TRUE(driver.resize(dlg, ui::Size{dlg.rect().width() + 200, dlg.rect().height() + 100}));
    const int dx = dlg.clientRect().width() - before.width();
    const int dy = dlg.clientRect().height() - before.height();
    ASSERT_EQ(dx, 200);
    ASSERT_EQ(dy, 100);
    auto moved = [&](int id, int mx, int my) {
        const ui::Rect s = start[id], now = dlg.item(id)->rect();
        EXPECT_EQ(now, (ui::Rect{s.left + mx, s.top + my, s.right + mx, s.bottom + my})) << "control " << id;
    };
    for (int id : {1176, 1184, 1293}) moved(id, 0, dy);
    for (int id : {1299, 1302, 1}) moved(id, dx, dy);
    EXPECT_EQ(dlg.item(8097)->rect(), (ui::Rect{start[8097].left, start[8097].top, start[8097].right + dx,
                                                  start[8097].bottom + dy}));
    // The group boxes share the width: 1180 starts where 1179 ends and ends
    // at its distance from the right edge.
    EXPECT_EQ(dlg.item(1180)->rect().left, dlg.item(1179)->rect().right);
    EXPECT_EQ(dlg.item(1180)->rect().right, start[1180].right + dx);
    EXPECT_GT(dlg.item(1179)->rect().right, start[1179].right);
    dlg.destroy();
}

// --- Caption and selectors ----------------------------------------------------------

TEST_F(MacroDialogTest, SelectorsShowTheListsAndAGroupChangeRebuildsForItsInstances) {
    MacroData m = sampleMacro("End Plate", 2);
    // Only the second instance belongs to group PLATES.
    cad::drawing().setProperty(m.objectIds[1], "group", "PLATES");
    cad::drawing().setProperty(m.objectIds[1], "EndPlate.Length", "420.00");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    auto& groups = control<ui::ComboBox>(dlg, DlgMacro::kGroupSelector);
    auto& instances = control<ui::ComboBox>(dlg, DlgMacro::kInstanceSelector);
    ASSERT_EQ(groups.count(), 2);
    EXPECT_EQ(groups.itemText(1), "End plates only");
    EXPECT_EQ(groups.curSel(), 0);
    EXPECT_EQ(instances.count(), 1);
    // Before the change the page shows the first instance's length, not the
    // one the group's instance has.
    const int lengthId = dlg.macro.tabs[0].cells[0].ctrlId;
    ASSERT_NE(dlg.page(0)->item(lengthId), nullptr);
    const std::string lengthBefore = dlg.page(0)->item(lengthId)->text();
    ASSERT_NE(lengthBefore, "420.00");
    clearJournal();
    ASSERT_TRUE(driver.choose(groups, 1));
    EXPECT_EQ(dlg.macro.groupIndex, 1);
    EXPECT_EQ(journalWith("filter"), (std::vector<std::string>{"filter group PLATES"}));
    ASSERT_EQ(dlg.macro.objectIds.length(), 1);
    EXPECT_EQ(dlg.macro.objectIds[0], m.objectIds[1]);
    // The selector of instances now lists the group's one instance, and the
    // rebuilt pages show its values.
    ASSERT_EQ(instances.count(), 1);
    EXPECT_EQ(instances.itemText(0), dlg.macro.instanceNames[0].str());
    EXPECT_EQ(dlg.macro.tabs[0].cells[0].value, "420.00");
    EXPECT_EQ(control<ui::TabControl>(dlg, DlgMacro::kTabs).count(), 3);
    ASSERT_NE(dlg.page(0), nullptr);
    ASSERT_NE(dlg.page(0)->item(lengthId), nullptr);
    EXPECT_EQ(dlg.page(0)->item(lengthId)->text(), "420.00") << "the page was not rebuilt with the new values";
    EXPECT_EQ(dlg.sizeKey(), "DLG_MACRO_EDITVARS_" + dlg.macro.instanceKeys[0]);
    dlg.destroy();
}


// --- The road of one edit ------------------------------------------------------------

// The user types a value into a template field and leaves it: the page
// stores into its tab, the frame hands exactly that change to
// UpdateModule, the drawing follows, and the prompt is issued again.
TEST_F(MacroDialogTest, ValueTypedAndLeftReachesTheDrawingAndTheJournal) {
    MacroData m = sampleMacro("End Plate", 2);
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    const int lengthId = dlg.macro.tabs[0].cells[0].ctrlId;
    ASSERT_GE(lengthId, DlgMacroPage::kFirstTemplateId) << "Length is bound to its template field";
    auto& length = control<ui::Edit>(*dlg.page(0), lengthId);
    EXPECT_EQ(length.text(), "300.00");
    clearJournal();
    cad::clearTranscript();
    ASSERT_TRUE(length.setFocus());
    length.setSelection(0, -1);
    ASSERT_TRUE(driver.type("250"));
    EXPECT_TRUE(journalLines().empty()) << "nothing reaches the drawing while the field has the focus";
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    const std::string a = "#" + std::to_string(m.objectIds[0].asOldId());
    const std::string b = "#" + std::to_string(m.objectIds[1].asOldId());
    EXPECT_EQ(journalWith("update module"),
              (std::vector<std::string>{"update module EndPlate " + a + ": Length=250",
                                        "update module EndPlate " + b + ": Length=250"}));
    EXPECT_EQ(cad::drawing().find(m.objectIds[1])->properties.at("EndPlate.Length"), "250");
    EXPECT_EQ(dlg.macro.tabs[0].cells[0].value, "250");
    EXPECT_NE(cad::transcriptText().find("<prompt>"), std::string::npos);
    // The focus went on to the next field and stays there after the refresh.
    EXPECT_TRUE(dlg.page(0)->item(dlg.macro.tabs[0].cells[1].ctrlId)->hasFocus());
    // Leaving a field unchanged sends nothing.
    clearJournal();
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_TRUE(journalWith("update module").empty());
    dlg.destroy();
}

// Escape while the Material list is open closes the list only; the next
// Escape is the page's and closes the dialog.
TEST_F(MacroDialogTest, EscapeInAnOpenListOnAPageClosesOnlyTheList) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    const MacroCell& cell = dlg.macro.tabs[0].cells[3];
    ASSERT_EQ(cell.label, "Material");
    auto& material = control<ui::ComboBox>(*dlg.page(0), cell.ctrlId);
    ASSERT_TRUE(driver.click(material));
    ASSERT_TRUE(material.isDroppedDown());
    clearJournal();
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_FALSE(material.isDroppedDown());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.macro.closed);
    EXPECT_TRUE(journalLines().empty()) << "nothing closed, nothing viewed";
    EXPECT_TRUE(material.hasFocus());
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_TRUE(dlg.macro.closed) << "with the list closed, Escape closes the dialog";
    if (dlg.isLive()) dlg.destroy();
}

// Ctrl+Tab and Ctrl+PageUp switch the pages from a field on a page.
TEST_F(MacroDialogTest, CtrlTabAndCtrlPageUpSwitchPagesFromAField) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    auto& tabs = control<ui::TabControl>(dlg, DlgMacro::kTabs);
    ASSERT_EQ(tabs.count(), 3);
    auto& length = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[0].ctrlId);
    ASSERT_TRUE(length.setFocus());
    ASSERT_TRUE(driver.pressKey(ui::Key::tab, ui::withCtrl));
    EXPECT_EQ(dlg.currentPage(), 1);
    EXPECT_TRUE(dlg.page(1)->isVisible());
    EXPECT_FALSE(dlg.page(0)->isVisible());
    ui::Window* focus = ui::desktop().focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible()) << "the focus left the hidden page";
    ASSERT_TRUE(driver.pressKey(ui::Key::pageUp, ui::withCtrl));
    EXPECT_EQ(dlg.currentPage(), 0);
    ASSERT_TRUE(driver.pressKey(ui::Key::tab, ui::Modifiers{true, true, false}));
    EXPECT_EQ(dlg.currentPage(), 2) << "backwards from the first page wraps to the last";
    EXPECT_FALSE(dlg.macro.closed);
    dlg.destroy();
}

// A value that the template has no field for is a row of the fallback
// grid; the frame still hands its change on.
TEST_F(MacroDialogTest, ValueWithoutATemplateFieldLivesInTheGrid) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    const MacroCell& weld = dlg.macro.tabs[0].cells[4];
    ASSERT_EQ(weld.label, "Weld");
    ASSERT_LT(weld.ctrlId, 0) << "a grid row";
    Kry_Spread& grid = dlg.page(0)->grid();
    Kry_String text;
    ASSERT_TRUE(grid.getCellText(3, -weld.ctrlId, text, 0));
    EXPECT_EQ(text, "a5");
    dlg.destroy();
}

// --- Property files ---------------------------------------------------------------------

class MacroDialogProps : public MacroDialogTest {
protected:
    void SetUp() override {
        MacroDialogTest::SetUp();
        put("lib/Macro Properties/End Plate/Heavy.kpr",
            "KRYPROPS 1\ns EndPlate|Length=400.00\ns EndPlate|Thickness=20.00\ns EndPlate|Colour=red\n"
            "s Nowhere|Length=1\n");
        put("lib/Macro Properties/End Plate/Same.kpr", "KRYPROPS 1\ns EndPlate|Length=300.00\n");
    }
    // Answers the file dialog by picking `name` in its list.
    void pickFile(const std::string& name) {
        driver.onDialog(DlgOpenSaveFiltered::kTemplateId, [this, name](ui::Window& w) {
            auto& list = control<ui::ListBox>(w, DlgOpenSaveFiltered::kList);
            int at = -1;
            for (int i = 0; i < list.count(); ++i)
                if (list.itemText(i) == name) at = i;
            ASSERT_GE(at, 0) << name << " is listed";
            ASSERT_TRUE(driver.choose(list, at));
            ASSERT_TRUE(driver.click(w, ui::id::ok));
        });
    }
};

TEST_F(MacroDialogProps, LoadSetsTheValuesReachesTheDrawingAndCountsTheUnknownOnes) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    ASSERT_TRUE(dlg.item(DlgMacro::kLoadProps)->isEnabled());
    pickFile("Heavy");
    std::string shown;
    driver.onMessageBox("Macro", [&](const ui::MessageBoxRequest& r) {
        shown = r.text;
        EXPECT_EQ(r.icon, ui::MessageBoxIcon::information);
        return ui::id::ok;
    });
    clearJournal();
    ASSERT_TRUE(driver.click(dlg, DlgMacro::kLoadProps));
    // The two keys the macro does not have were left out, the rest loaded.
    EXPECT_EQ(shown,
              "The property file holds keys that this macro does not have.\n"
              "Left out: 2 key(s) of the file.\n\n"
              "The other values of the file were loaded.");
    EXPECT_EQ(dlg.macro.tabs[0].cells[0].value, "400.00");
    EXPECT_EQ(dlg.macro.tabs[0].cells[2].value, "20.00");
    const std::string id = "#" + std::to_string(m.objectIds[0].asOldId());
    EXPECT_EQ(journalWith("update module"),
              (std::vector<std::string>{"update module EndPlate " + id + ": Length=400.00, Thickness=20.00"}));
    // The page shows the loaded values.
    EXPECT_EQ(dlg.page(0)->item(dlg.macro.tabs[0].cells[0].ctrlId)->text(), "400.00");
    dlg.destroy();
}

TEST_F(MacroDialogProps, LoadWithoutUnknownValuesShowsNoMessage) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    // No message box is expected: the driver fails the test on one.
    pickFile("Same");
    clearJournal();
    ASSERT_TRUE(driver.click(dlg, DlgMacro::kLoadProps));
    EXPECT_TRUE(driver.failures().empty());
    EXPECT_TRUE(journalWith("update module").empty()) << "nothing differs";
    dlg.destroy();
}

// A property file that cannot be read changes nothing and names itself in
// one line on the command line; the dialog goes on.
TEST_F(MacroDialogProps, ADamagedPropertyFileIsNamedOnTheCommandLine) {
    put("lib/Macro Properties/End Plate/Broken.kpr", "KRYPROPS 1\ns EndPlate|Length=400.00\nthis is no entry\n");
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    const MacroData before = dlg.macro;
    pickFile("Broken");
    cad::clearTranscript();
    clearJournal();
    // No message box: the driver fails the test on one.
    ASSERT_TRUE(driver.click(dlg, DlgMacro::kLoadProps));
    EXPECT_TRUE(driver.failures().empty());
    const std::string line =
        "The property file \"C:\\lib\\Macro Properties\\End Plate\\Broken.kpr\" cannot be read.\n";
    EXPECT_NE(cad::transcriptText().find(line), std::string::npos) << cad::transcriptText();
    EXPECT_EQ(dlg.macro, before);
    EXPECT_TRUE(journalWith("update module").empty());
    // The dialog goes on: a value typed still reaches the drawing.
    auto& length = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[0].ctrlId);
    ASSERT_TRUE(length.setFocus());
    length.setSelection(0, -1);
    ASSERT_TRUE(driver.type("250"));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(journalWith("update module").size(), 1u);
    dlg.destroy();
}

TEST_F(MacroDialogProps, CancelledLoadAndAMacroWithoutPropertyFilesChangeNothing) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    driver.onDialog(DlgOpenSaveFiltered::kTemplateId,
                    [&](ui::Window& w) { ASSERT_TRUE(driver.click(w, ui::id::cancel)); });
    const MacroData before = dlg.macro;
    ASSERT_TRUE(driver.click(dlg, DlgMacro::kLoadProps));
    EXPECT_EQ(dlg.macro, before);
    dlg.destroy();
    // Without a macro name no property files are allowed: both buttons are
    // disabled and a click reaches nothing.
    MacroData nameless = sampleMacro("End Plate");
    nameless.macroName = "";
    DlgMacro other;
    ASSERT_TRUE(openModeless(other, nameless));
    EXPECT_FALSE(other.item(DlgMacro::kLoadProps)->isEnabled());
    EXPECT_FALSE(other.item(DlgMacro::kSaveProps)->isEnabled());
    other.destroy();
}

TEST_F(MacroDialogProps, SaveStoresThePagesFirstThenWritesTheChosenFile) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    // A value typed but not yet applied: saving stores it first.
    auto& width = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[1].ctrlId);
    width.setText("222");
    driver.onDialog(DlgOpenSaveFiltered::kTemplateId, [&](ui::Window& w) {
        auto& name = control<ui::Edit>(w, DlgOpenSaveFiltered::kName);
        ASSERT_TRUE(driver.click(name));
        ASSERT_TRUE(driver.type("Mine"));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    clearJournal();
    ui::desktop().setFocus(nullptr);
    dlg.item(DlgMacro::kSaveProps)->notifyParent(ui::notify::buttonClicked);
    EXPECT_EQ(dlg.macro.tabs[0].cells[1].value, "222");
    EXPECT_EQ(journalWith("update module").size(), 1u);
    Kry_PropertiesList saved;
    ASSERT_EQ(saved.readFromFile("C:\\lib\\Macro Properties\\End Plate\\Mine.kpr"), Acad::eOk);
    Kry_String value;
    ASSERT_EQ(saved.getProperty("EndPlate|Width", value), Acad::eOk);
    EXPECT_EQ(value, "222");
    ASSERT_EQ(saved.getProperty("EndPlate|Length", value), Acad::eOk);
    EXPECT_EQ(value, "300.00");
    dlg.destroy();
}

// --- Other instances ----------------------------------------------------------------------

TEST_F(MacroDialogTest, SelectOtherMacrosHidesTheDialogWhilePickingAndRebuildsForThePicked) {
    MacroData m = sampleMacro("End Plate", 3);
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    bool hiddenWhilePicking = false;
    test_support::ScriptedInput input;
    input.onAsk = [&] { hiddenWhilePicking = !dlg.isVisible(); };
    input.tokens = {"#" + std::to_string(m.objectIds[2].asOldId()), "done"};
    cad::setCommandInput(&input);
    clearJournal();
    ASSERT_TRUE(driver.click(dlg, DlgMacro::kSelectOther));
    cad::setCommandInput(nullptr);
    EXPECT_TRUE(hiddenWhilePicking);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(dlg.macro.objectIds.length(), 1);
    EXPECT_EQ(dlg.macro.objectIds[0], m.objectIds[2]);
    EXPECT_EQ(dlg.sizeKey(), "DLG_MACRO_EDITVARS_" + dlg.macro.instanceKeys[0]);
    EXPECT_EQ(control<ui::ComboBox>(dlg, DlgMacro::kInstanceSelector).count(), 1);
    EXPECT_EQ(dlg.pageCount(), 3);
    dlg.destroy();
}


TEST_F(MacroDialogTest, InstanceChangeEditsThatInstanceAndKeysTheSizeToIt) {
    MacroData m = sampleMacro("End Plate", 2);
    const std::string a = "#" + std::to_string(m.objectIds[0].asOldId());
    const std::string b = "#" + std::to_string(m.objectIds[1].asOldId());
    m.instanceKeys = {Kry_String(a), Kry_String(b)};
    m.instanceNames = {"First", "Second"};
    cad::drawing().setProperty(m.objectIds[1], "EndPlate.Width", "333.00");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    EXPECT_EQ(dlg.sizeKey(), "DLG_MACRO_EDITVARS_GROUP_ALL");
    auto& instances = control<ui::ComboBox>(dlg, DlgMacro::kInstanceSelector);
    ASSERT_EQ(instances.count(), 2);
    clearJournal();
    ASSERT_TRUE(driver.choose(instances, 1));
    EXPECT_EQ(journalWith("filter"), (std::vector<std::string>{"filter instance " + b}));
    EXPECT_EQ(dlg.macro.instanceIndex, 1);
    ASSERT_EQ(dlg.macro.objectIds.length(), 1);
    EXPECT_EQ(dlg.macro.objectIds[0], m.objectIds[1]);
    // The rebuilt page shows the chosen instance's value and the selector
    // keeps the choice.
    EXPECT_EQ(dlg.page(0)->item(dlg.macro.tabs[0].cells[1].ctrlId)->text(), "333.00");
    EXPECT_EQ(instances.curSel(), 1);
    // One macro now: its size is kept under its first instance key.
    EXPECT_EQ(dlg.sizeKey(), "DLG_MACRO_EDITVARS_" + a);
    // A change now reaches only that instance.
    clearJournal();
    auto& length = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[0].ctrlId);
    ASSERT_TRUE(length.setFocus());
    length.setSelection(0, -1);
    ASSERT_TRUE(driver.type("275"));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(journalWith("update module"),
              (std::vector<std::string>{"update module EndPlate " + b + ": Length=275"}));
    dlg.destroy();
}

// With the clash check on, every change that reached the drawing is
// checked against its neighbours at once; one that changed nothing is not.
TEST_F(MacroDialogTest, LiveUpdateRunsTheClashCheckWhenTheDrawingChanged) {
    clashSetStatus(true);
    MacroData m = sampleMacro("End Plate");
    const std::string id = "#" + std::to_string(m.objectIds[0].asOldId());
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    auto& width = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[1].ctrlId);
    ASSERT_TRUE(width.setFocus());
    width.setSelection(0, -1);
    ASSERT_TRUE(driver.type("200"));
    clearJournal();
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(journalLines(),
              (std::vector<std::string>{"update module EndPlate " + id + ": Width=200", "clash check " + id}));
    // The instance left the drawing: the update reaches nothing, no check.
    cad::drawing().erase(m.objectIds[0]);
    auto& thickness = control<ui::Edit>(*dlg.page(0), dlg.macro.tabs[0].cells[2].ctrlId);
    thickness.setSelection(0, -1);
    ASSERT_TRUE(driver.type("9"));
    clearJournal();
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_TRUE(journalWith("clash check").empty());
    EXPECT_EQ(dlg.macro.tabs[0].cells[2].value, "9");
    dlg.destroy();
    clashSetStatus(false);
}

// --- Views, clash, re-apply ------------------------------------------------------------

TEST_F(MacroDialogTest, ViewButtonsTurnTheViewOfTheShownTabsModule) {
    MacroData m = sampleMacro("End Plate");
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    const std::string id = "#" + std::to_string(m.objectIds[0].asOldId());
    // Button, tab shown, the journal line.
    const struct {
        int button, tab;
        const char* module;
        int direction;
    } cases[] = {{1181, 0, "EndPlate", 3}, {1182, 0, "EndPlate", 0}, {1183, 1, "EndPlateBolts", 1},
                 {1184, 2, "EndPlateBeam", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(driver.choose(control<ui::TabControl>(dlg, DlgMacro::kTabs), c.tab));
        clearJournal();
        ASSERT_TRUE(driver.click(dlg, c.button));
        EXPECT_EQ(journalLines(), (std::vector<std::string>{std::string("view ") + c.module + " " +
                                                             std::to_string(c.direction) + " " + id}));
    }
    dlg.destroy();
}

TEST_F(MacroDialogTest, ClashButtonSwitchesTheCheckThatRunsAfterEachChange) {
    clashSetStatus(true);
    MacroData m = sampleMacro("End Plate");
    clearJournal();
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    auto& clash = control<ui::Button>(dlg, DlgMacro::kClash);
    EXPECT_EQ(clash.check(), ui::CheckState::checked);
    // The check ran once at the start.
    EXPECT_EQ(journalWith("clash check").size(), 1u);
    ASSERT_TRUE(driver.click(clash));
    EXPECT_EQ(clash.check(), ui::CheckState::unchecked);
    bool on = true;
    clashGetStatus(on);
    EXPECT_FALSE(on);
    ASSERT_TRUE(driver.click(clash));
    on = false;
    clashGetStatus(on);
    EXPECT_TRUE(on);
    dlg.destroy();
    clashSetStatus(false);
}

// --- Every way of closing -------------------------------------------------------------

// How a dialog is closed, modal or modeless; each applies view direction 3
// to the shown tab first, sets `closed`, and a modal run re-issues the
// command prompt before it ends.
enum class CloseBy { closeButton, closeBox, escapeOnPage, reApply };

TEST_F(MacroDialogTest, EveryWayOfClosingAModalDialogViewsSetsClosedAndPrompts) {
    const struct {
        const char* what;
        CloseBy by;
    } cases[] = {{"close button", CloseBy::closeButton},
                 {"close box", CloseBy::closeBox},
                 {"Escape on a page", CloseBy::escapeOnPage},
                 {"re-apply", CloseBy::reApply}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MacroData m = sampleMacro("End Plate");
        const std::string id = "#" + std::to_string(m.objectIds[0].asOldId());
        DlgMacro dlg;
        dlg.macro = m;
        driver.onDialog(DlgMacro::kTemplate, [&](ui::Window& w) {
            clearJournal();
            cad::clearTranscript();
            switch (c.by) {
            case CloseBy::closeButton: ASSERT_TRUE(driver.click(w, ui::id::ok)); break;
            case CloseBy::closeBox: w.send(ui::msg::close); break;
            case CloseBy::escapeOnPage:
                ASSERT_TRUE(dlg.page(0)->item(33001) != nullptr);
                dlg.page(0)->item(33001)->setFocus();
                ASSERT_TRUE(driver.pressKey(ui::Key::escape));
                break;
            case CloseBy::reApply: ASSERT_TRUE(driver.click(w, DlgMacro::kReApply)); break;
            }
        });
        dlg.doModal(nullptr);
        EXPECT_TRUE(dlg.macro.closed);
        std::vector<std::string> expected;
        if (c.by == CloseBy::reApply) expected.push_back("reapply " + id);
        expected.push_back("view EndPlate 3 " + id);
        EXPECT_EQ(journalLines(), expected);
        EXPECT_NE(cad::transcriptText().find("<prompt>"), std::string::npos);
    }
}

TEST_F(MacroDialogTest, ReApplyThatChangesNothingKeepsTheDialogOpen) {
    MacroData m = sampleMacro("End Plate");
    // The instance is gone from the drawing: nothing is built again.
    cad::drawing().erase(m.objectIds[0]);
    DlgMacro dlg;
    dlg.macro = m;
    driver.onDialog(DlgMacro::kTemplate, [&](ui::Window& w) {
        ASSERT_TRUE(driver.click(w, DlgMacro::kReApply));
        EXPECT_FALSE(dlg.hasEnded());
        EXPECT_FALSE(dlg.macro.closed);
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    dlg.doModal(nullptr);
    EXPECT_TRUE(dlg.macro.closed);
}

// --- Destroy --------------------------------------------------------------------------

TEST_F(MacroDialogTest, DestroyStoresTheSizeUnderTheKeyOfTheSelectionThen) {
    MacroData m = sampleMacro("End Plate", 3);
    m.groupIndex = 1;
    DlgMacro dlg;
    ASSERT_TRUE(openModeless(dlg, m));
    ASSERT_TRUE(driver.resize(dlg, ui::Size{dlg.rect().width() + 40, dlg.rect().height() + 30}));
    const ui::Size size = dlg.rect().size();
    dlg.macro.groupIndex = 0;
    dlg.destroy();
    const DlgSizeStore store = readDlgSizeStore();
    ASSERT_EQ(store.sizes.count("DLG_MACRO_EDITVARS_GROUP_ALL"), 1u);
    EXPECT_EQ(store.sizes.count("DLG_MACRO_EDITVARS_GROUP_PLATES"), 0u);
    EXPECT_EQ(store.sizes.at("DLG_MACRO_EDITVARS_GROUP_ALL").size(), size);
}

// A dialog deleted while its window lives is destroyed as a DlgMacro, so
// that its own destroy handling stores the size as a close does.
TEST_F(MacroDialogTest, DeletedWhileItsWindowLivesItStillStoresItsSize) {
    const MacroData m = sampleMacro("End Plate");
    ui::Size size;
    {
        DlgMacro dlg;
        ASSERT_TRUE(openModeless(dlg, m));
        ASSERT_TRUE(driver.resize(dlg, ui::Size{dlg.rect().width() + 40, dlg.rect().height() + 30}));
        size = dlg.rect().size();
    }
    const std::string key = DlgMacro::sizeKeyFor(m).str();
    const DlgSizeStore store = readDlgSizeStore();
    ASSERT_EQ(store.sizes.count(key), 1u) << key;
    EXPECT_EQ(store.sizes.at(key).size(), size);
}

}  // namespace

