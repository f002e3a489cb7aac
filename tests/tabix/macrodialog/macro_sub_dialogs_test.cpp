// The macro dialog with the sample macros, its sub-dialogs opened from their
// pages: what they change reaches the drawing, and the focus stays where the
// user works.
#include <gtest/gtest.h>

#include "macro_dialog_fixture.h"
#include "tabix/macrodlg/dlg_macro_array.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "tabix/macrodlg/dlg_macro_pattern.h"

namespace {

using ui::testing::Driver;

class MacroSubDialogs : public MacroDialogTest {
protected:
    void open(DlgMacro& dlg, const std::string& name) {
        dlg.macro = sampleMacro(name);
        ASSERT_TRUE(dlg.createModeless(nullptr));
        dlg.setVisible(true);
    }
    void retype(ui::Window& w, int id, const std::string& text) {
        auto* edit = Driver::findAs<ui::Edit>(w, id);
        ASSERT_NE(edit, nullptr) << id;
        ASSERT_TRUE(driver.click(*edit));
        edit->setSelection(0, -1);
        ASSERT_TRUE(driver.type(text));
    }
};

// A live update from the modal pattern dialog refreshes the macro dialog's
// pages but leaves the focus in the pattern dialog, so that typing and OK
// go on there.
TEST_F(MacroSubDialogs, ThePatternDialogKeepsTheFocusThroughEachLiveUpdate) {
    DlgMacro dlg;
    open(dlg, "Splice Plate");
    bool opened = false;
    driver.onDialog(DlgMacroPattern::kTemplateId, [&](ui::Window& w) {
        opened = true;
        retype(w, 1264, "4");
        ui::Window* focus = ui::desktop().focus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->topLevel(), &w);
        EXPECT_EQ(focus->id(), 1264);
        retype(w, 1264, "5");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(driver.click(dlg, DlgMacroPage::kFirstTemplateId + 4));
    ASSERT_TRUE(opened);
    EXPECT_EQ(dlg.macro.tabs[0].patterns[0].directions[0].count, "5");
    const auto updates = journalWith("update module SpliceBolts");
    ASSERT_FALSE(updates.empty());
    EXPECT_NE(updates.back().find("Vertical.dir1.count=5"), std::string::npos) << updates.back();
    dlg.destroy();
}

TEST_F(MacroSubDialogs, TheArrayDialogsOkReachesTheDrawingAndCancelDoesNot) {
    DlgMacro dlg;
    open(dlg, "Stiffened Plate");
    driver.onDialog(DlgMacroArray::kTemplateId, [&](ui::Window& w) {
        retype(w, DlgMacroArray::kValue1, "5");
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    ASSERT_TRUE(driver.click(dlg, DlgMacroPage::kFirstTemplateId + 4));
    EXPECT_TRUE(journalWith("update module StiffenedPlate").empty());
    driver.onDialog(DlgMacroArray::kTemplateId, [&](ui::Window& w) {
        retype(w, DlgMacroArray::kValue1, "5");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(driver.click(dlg, DlgMacroPage::kFirstTemplateId + 4));
    const auto updates = journalWith("update module StiffenedPlate");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NE(updates[0].find("Stiffeners.1=5"), std::string::npos) << updates[0];
    EXPECT_EQ(dlg.macro.tabs[0].arrays[0].values[0], "5");
    dlg.destroy();
}

}  // namespace
