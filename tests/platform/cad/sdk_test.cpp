// The host's interface in this process: the command stack, the drawing,
// the editor-command bracket of the host's dialogs and WM_ACAD_KEEPFOCUS.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/adui.h"
#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "ui/desktop.h"
#include "ui/testing/driver.h"

namespace {

// The registry hands every test the same stack, so a test that adds commands must remove them
// again.
AcEdCommandStack& stack() {
    return *dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// Two routines that do nothing; their addresses tell which registration a lookup found.
void first() {}
void second() {}

TEST(HostSdk, SystemRegistryHoldsTheLinkerAndTheCommandStackOnly) {
    EXPECT_NE(dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker")), nullptr);
    EXPECT_NE(dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS")), nullptr);
    EXPECT_EQ(acrxSysRegistry()->at("dynamiclinker"), nullptr) << "registry names are exact";
    EXPECT_EQ(acrxSysRegistry()->at(nullptr), nullptr);
}

// Group, command and local names are compared without case, unlike the registry names above. A
// later group only hides an equal name in an earlier one: once SDKTEST_B is gone, PLATE leads to
// the first routine again.
TEST(HostSdk, CommandStackFindsTheGroupRegisteredLastAndForgetsRemovedGroups) {
    AcEdCommandStack& s = stack();
    ASSERT_TRUE(s.addCommand("SDKTEST_A", "PLATE", "BLECH", 0, &first));
    EXPECT_FALSE(s.addCommand("sdktest_a", "plate", "", 0, &second)) << "same group, same name";
    ASSERT_TRUE(s.addCommand("SDKTEST_B", "PLATE", "", 0, &second));
    EXPECT_EQ(s.lookupCmd("plate"), &second) << "the group registered last wins";
    EXPECT_EQ(s.lookupCmd("Blech"), &first) << "local names count too";
    EXPECT_TRUE(s.hasGroup("sdktest_b"));
    EXPECT_TRUE(s.removeGroup("SDKTEST_B"));
    EXPECT_FALSE(s.removeGroup("SDKTEST_B"));
    EXPECT_EQ(s.lookupCmd("PLATE"), &first);
    EXPECT_TRUE(s.removeCmd("SDKTEST_A", "PLATE"));
    EXPECT_EQ(s.lookupCmd("PLATE"), nullptr);
    EXPECT_FALSE(s.addCommand("SDKTEST_A", "", "", 0, &first)) << "a command needs a name";
    EXPECT_FALSE(s.addCommand("SDKTEST_A", "X", "", 0, nullptr)) << "and a routine";
    // The result is not checked, since the group's only command has already been removed; the call
    // just leaves the shared stack tidy.
    s.removeGroup("SDKTEST_A");
}

// Ids count up from 1, and neither erasing an object nor clearing the drawing turns the counter
// back. After plate (1) and bolt (2), the beam made in the emptied drawing gets 3, so an old id
// cannot come to mean a new object.
TEST(HostSdk, DrawingIdsAreNeverHandedOutTwice) {
    cad::Drawing d;
    const AcDbObjectId a = d.create("plate");
    const AcDbObjectId b = d.create("bolt");
    EXPECT_EQ(a.asOldId(), 1);
    EXPECT_EQ(b.asOldId(), 2);
    EXPECT_TRUE(d.setProperty(a, "thickness", "10"));
    EXPECT_TRUE(d.erase(a));
    EXPECT_FALSE(d.erase(a));
    EXPECT_FALSE(d.setProperty(a, "thickness", "12")) << "an erased object takes no changes";
    d.clear();
    EXPECT_EQ(d.create("beam").asOldId(), 3);
    EXPECT_EQ(d.listing(), "#3 beam\n");
}

// A main window and host dialogs made from a template given at run time.
class HostDialogs : public ::testing::Test {
protected:
    // Accepts the focus so that it can be given to the main window in SetUp and return there
    // during an editor command.
    class Frame : public ui::Window {
    public:
        bool acceptsFocus() const override { return true; }
    };
    class Probe : public CAcUiDialog {
    public:
        // The resource id is 0 because the template is passed to createModeless or doModal
        // instead.
        explicit Probe(ui::Window* parent, bool keeps) : CAcUiDialog(0, parent), keeps_(keeps) {}
        // Decides the dialog's answer to WM_ACAD_KEEPFOCUS, which the last test also sends
        // directly.
        bool keepFocus() const override { return keeps_; }

    private:
        bool keeps_;
    };

    void SetUp() override {
        frame.create(nullptr, 0, "Drawing", {0, 0, 800, 600}, ui::style::visible | ui::style::caption);
        cad::setMainWindow(&frame);
        frame.setFocus();
        form.caption = "Probe";
        form.rect = {0, 0, 120, 60};
        form.style = ui::style::caption;
        // One edit field gives the dialog a control that can hold the focus.
        ui::ControlTemplate edit;
        edit.id = 100;
        edit.className = "Edit";
        edit.rect = {5, 5, 100, 12};
        edit.style = ui::style::visible | ui::style::tabStop;
        form.controls.push_back(edit);
    }
    void TearDown() override {
        // The host must let go of the frame first, as the frame is destroyed with the fixture
        // after this method.
        cad::setMainWindow(nullptr);
        ui::desktop().reset();
    }

    ui::testing::Driver driver;
    Frame frame;
    ui::DialogTemplate form;
};

// The frame owns the outer dialog and the outer owns the inner one. A bracket opened on the inner
// dialog hides both and passes the focus to the main window; completing it must restore the whole
// chain.
TEST_F(HostDialogs, EditorCommandHidesTheDialogStackAndShowsItAgain) {
    Probe outer(&frame, true);
    ASSERT_TRUE(outer.createModeless(form, &frame));
    outer.setVisible(true);
    Probe inner(&outer, true);
    form.caption = "Inner";
    ASSERT_TRUE(inner.createModeless(form, &outer));
    inner.setVisible(true);

    ASSERT_TRUE(inner.BeginEditorCommand());
    EXPECT_FALSE(inner.BeginEditorCommand()) << "one bracket at a time";
    EXPECT_FALSE(inner.isVisible());
    EXPECT_FALSE(outer.isVisible()) << "the dialog it was opened from steps aside too";
    EXPECT_EQ(ui::desktop().focus(), &frame);
    inner.CompleteEditorCommand();
    EXPECT_TRUE(inner.isVisible());
    EXPECT_TRUE(outer.isVisible());
    ASSERT_NE(ui::desktop().focus(), nullptr);
    // The focus may rest on a control inside the dialog, so its top-level window is compared.
    EXPECT_EQ(ui::desktop().focus()->topLevel(), &inner) << "the user is back in the dialog";
    EXPECT_FALSE(inner.inEditorCommand());
}

TEST_F(HostDialogs, EditorCommandInAModalRunFreesTheMainWindowForItsTime) {
    bool freedDuring = false, blockedAfter = false, ran = false;
    // Has to be registered before doModal, which does not return until the dialog ends; the
    // callback then acts from within the modal run.
    driver.onCaption("Probe", [&](ui::Window& w) {
        auto& dialog = dynamic_cast<Probe&>(w);
        ran = true;
        EXPECT_FALSE(frame.isEnabled()) << "a modal run blocks its owner";
        dialog.BeginEditorCommand();
        // The main window must be usable and the dialog hidden at the same moment; after
        // completion both must have changed back.
        freedDuring = frame.isEnabled() && !dialog.isVisible();
        dialog.CompleteEditorCommand();
        blockedAfter = !frame.isEnabled() && dialog.isVisible();
        // Ends the modal run, and doModal returns this value.
        dialog.endDialog(ui::id::ok);
    });
    Probe dialog(&frame, false);
    EXPECT_EQ(dialog.doModal(form, &frame), ui::id::ok);
    // Without this check a callback that never ran would be harder to tell from a bracket that
    // failed.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(freedDuring);
    EXPECT_TRUE(blockedAfter);
}

TEST_F(HostDialogs, ReturningToTheCommandLineAsksTheDialogWhetherItKeepsTheFocus) {
    // Each row: whether the dialog answers WM_ACAD_KEEPFOCUS with true, and
    // whether the focus must then still be inside it.
    for (bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "keeps the focus" : "lets it go");
        Probe dialog(&frame, keeps);
        ASSERT_TRUE(dialog.createModeless(form, &frame));
        dialog.setVisible(true);
        // The focus has to start inside the dialog, or the row that keeps it would prove nothing.
        ASSERT_TRUE(dialog.item(100)->setFocus());
        EXPECT_EQ(dialog.send(WM_ACAD_KEEPFOCUS), keeps ? 1 : 0);
        cad::returnToCommandLine();
        // The main window has the focus exactly when the dialog declined to keep it.
        EXPECT_EQ(ui::desktop().focus() == &frame, !keeps);
        dialog.destroy();
    }
}

}  // namespace
