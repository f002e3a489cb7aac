// DlgInputText driven through its resource 8069 as a user would.
#include "tabix/grid/dlg_input_text.h"

#include <gtest/gtest.h>

#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// Drives the text dialog through its real modal loop. Each test registers a handler with
// `driver.onDialog` first, then calls `doModal`, which returns only after the handler has typed
// and clicked its way to an ending. Checks on the controls therefore sit inside the handler, while
// checks on the return value, `accepted` and `editText` follow `doModal`. The shared `dlg` starts
// with the same five texts, and a test changes its members before the run when it needs others.
class DlgInputTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.title = "Rename";
        dlg.labelText = "New name:";
        dlg.editText = "Plate 1";
        dlg.okText = "Apply";
        dlg.cancelText = "Keep";
    }
    void TearDown() override { ui::desktop().reset(); }
    Driver driver;
    DlgInputText dlg;
};

TEST_F(DlgInputTextTest, OpensWithTheFiveTextsAndTheProposalSelected) {
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), "Rename");
        EXPECT_EQ(d.itemText(DlgInputText::labelId), "New name:");
        EXPECT_EQ(d.itemText(ui::id::ok), "Apply");
        EXPECT_EQ(d.itemText(ui::id::cancel), "Keep");
        auto* edit = Driver::findAs<ui::Edit>(w, DlgInputText::editId);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), "Plate 1");
        // Typing replaces the whole proposal.
        ASSERT_TRUE(driver.type("Beam 7"));
        // Enter ends the dialog as OK although the focus is in the edit field.
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_TRUE(dlg.accepted);
    EXPECT_EQ(dlg.editText, "Beam 7");
}

TEST_F(DlgInputTextTest, EmptyTextKeepsTheDialogOpen) {
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        ASSERT_TRUE(driver.pressKey(ui::Key::del));  // removes the selected proposal
        ASSERT_EQ(d.itemText(DlgInputText::editId), "");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
        // `hasEnded` has to be asked here, since after `doModal` returns the refused first OK can
        // no longer be told from the second one.
        EXPECT_FALSE(d.hasEnded()) << "OK on an empty text must not close the dialog";
        EXPECT_FALSE(dlg.accepted);
        // Clicking the field first makes sure that the typed text goes there and not to the button
        // clicked before.
        ASSERT_TRUE(driver.click(w, DlgInputText::editId));
        ASSERT_TRUE(driver.type("X"));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_TRUE(dlg.accepted);
    EXPECT_EQ(dlg.editText, "X");
}

TEST_F(DlgInputTextTest, CancelReturnsTheProposedText) {
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        ASSERT_TRUE(driver.type("something else"));
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::cancel);
    EXPECT_FALSE(dlg.accepted);
    // The typed text is dropped: `editText` takes the field's content on OK, not on Cancel.
    EXPECT_EQ(dlg.editText, "Plate 1");
}

TEST_F(DlgInputTextTest, HiddenFieldAcceptsWithTheProposal) {
    // Without the field the dialog is a question: OK accepts even with an
    // empty proposal, and the text comes back as it went in.
    dlg.editVisible = false;
    // The same empty text that is refused while the field is visible.
    dlg.editText = "";
    dlg.okText = "";
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_FALSE(d.item(DlgInputText::editId)->isVisible());
        EXPECT_EQ(d.itemText(ui::id::ok), "OK") << "an empty caption keeps the template's";
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_TRUE(dlg.accepted);
    EXPECT_EQ(dlg.editText, "");
}

}  // namespace

namespace {

TEST(DlgInputTextResource, TemplateComesFromTheHelpersResources) {
    // The dialog is the module's resource, with exactly the controls the
    // dialog addresses, each of the kind it expects.
    std::string from;
    // `from` receives the name of the module whose resources hold the template.
    const ui::DialogTemplate* t = ui::findDialogTemplate(DlgInputText::templateId, &from);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(from, "tabix_grid_helpers");
    std::vector<std::pair<int, std::string>> controls;
    for (const ui::ControlTemplate& c : t->controls) controls.emplace_back(c.id, c.className);
    // Comparing whole vectors fixes the order and the number of controls too, so an added or moved
    // control fails here.
    EXPECT_EQ(controls, (std::vector<std::pair<int, std::string>>{
                            {DlgInputText::labelId, "Static"},
                            {DlgInputText::editId, "Edit"},
                            {ui::id::ok, "Button"},
                            {ui::id::cancel, "Button"},
                        }));
}

}  // namespace
