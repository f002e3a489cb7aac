// The frame's dialogs driven as a person drives them, in this process: the
// close button of a modeless macro dialog goes through the registry, modal
// runs copy back as their launchers promise, and unloading cancels every
// deferred close.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/cad/command_line.h"
#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "ui/desktop.h"
#include "ui/resources.h"
#include "ui/testing/driver.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace {

class FrameDialogs : public ::testing::Test {
protected:
    class Frame : public ui::Window {
    public:
        bool acceptsFocus() const override { return true; }
    };

    void SetUp() override {
        frame.create(nullptr, 0, "Drawing", {0, 0, 1024, 768}, ui::style::visible | ui::style::caption);
        cad::setMainWindow(&frame);
        frame.setFocus();
    }
    void TearDown() override {
        // What a test left open goes as the module's unload takes it.
        acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
        cad::setMainWindow(nullptr);
        ui::desktop().reset();
    }

    static DlgMacro* dialog(int number) {
        return tabix::registeredDialog(number);
    }
    static MacroData macro(const char* caption) {
        MacroData data;
        data.caption = caption;
        return data;
    }

    ui::testing::Driver driver;
    Frame frame;
};

TEST_F(FrameDialogs, CloseButtonOfAModelessDialogFreesItsNumber) {
    MacroData data = macro("Knee");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, data, number));
    ASSERT_EQ(number, 0);
    ASSERT_NE(dialog(0), nullptr);
    EXPECT_EQ(dialog(0)->text(), "Knee");
    EXPECT_EQ(dialog(0)->registryIndex, 0);
    EXPECT_EQ(tabix::resourceOverride().depth(), 0) << "the launcher's scope has ended";
    ASSERT_TRUE(driver.click(*dialog(0), ui::id::ok));
    EXPECT_TRUE(tabix::macroDialogRegistry().empty());
    MacroData back;
    EXPECT_FALSE(GetDlgMacroData(0, back));
    EXPECT_EQ(tabix::resourceOverride().depth(), 0) << "released on the early way out too";
}

TEST_F(FrameDialogs, CloseButtonWhileTheCoreLibraryIsBusyDefersAndMarksTheDataClosed) {
    MacroData data = macro("Haunch");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, data, number));
    dialog(number)->macro.deferClose = true;
    ASSERT_TRUE(driver.click(*dialog(number), ui::id::ok));
    MacroData back;
    ASSERT_TRUE(GetDlgMacroData(number, back)) << "still open while the flag is set";
    EXPECT_TRUE(back.closed);
    EXPECT_EQ(tabix::pendingCloseCount(), 1);
    driver.advanceClock(50);
    EXPECT_EQ(tabix::pendingCloseCount(), 1) << "deferred again under a new timer";
    dialog(number)->macro.deferClose = false;
    driver.advanceClock(50);
    EXPECT_EQ(tabix::pendingCloseCount(), 0);
    EXPECT_FALSE(GetDlgMacroData(number, back));
}

TEST_F(FrameDialogs, SecondDeferredCloseDoesNotCloseTheDialogThatTakesTheNumberNext) {
    MacroData data = macro("First");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, data, number));
    dialog(number)->macro.deferClose = true;
    ASSERT_TRUE(EndDlgMacroModeless(number));
    driver.advanceClock(25);
    ASSERT_TRUE(EndDlgMacroModeless(number)) << "asked again while the first retry waits";
    EXPECT_EQ(tabix::pendingCloseCount(), 2);
    dialog(number)->macro.deferClose = false;
    driver.advanceClock(25);  // the first retry closes the dialog
    EXPECT_EQ(tabix::pendingCloseCount(), 0);
    MacroData next = macro("Next");
    int again = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, next, again));
    ASSERT_EQ(again, number);
    driver.advanceClock(100);
    MacroData back;
    ASSERT_TRUE(GetDlgMacroData(again, back)) << "the stale retry must not close the new dialog";
    EXPECT_EQ(back.caption, "Next");
}

TEST_F(FrameDialogs, UnloadCancelsDeferredClosesAndLeavesNoTimer) {
    MacroData data = macro("Splice");
    int first = -1, second = -1;
    ASSERT_TRUE(StartDlgMacroModeless(false, data, first));
    ASSERT_TRUE(StartDlgMacroModeless(false, data, second));
    dialog(first)->macro.deferClose = true;
    ASSERT_TRUE(EndDlgMacroModeless(first));
    uint64_t due = 0;
    ASSERT_TRUE(ui::desktop().nextTimerDue(due));
    ui::WindowHandle firstWindow = dialog(first)->handle();
    EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_FALSE(ui::desktop().nextTimerDue(due));
    EXPECT_FALSE(firstWindow.isWindow());
    EXPECT_TRUE(tabix::macroDialogRegistry().empty());
    EXPECT_EQ(tabix::pendingCloseCount(), 0);
}

TEST_F(FrameDialogs, ModalMacroDialogCopiesItsDataBackHoweverItEnds) {
    driver.onDialog(DlgMacro::kTemplate, [](ui::Window& w) {
        auto& d = dynamic_cast<DlgMacro&>(w);
        EXPECT_EQ(d.registryIndex, -1);
        EXPECT_EQ(d.owner(), nullptr) << "a modal macro dialog has no parent";
        d.macro.instanceIndex = 4;
        ui::testing::Driver::findAs<ui::Button>(d, ui::id::ok)->notifyParent(ui::notify::buttonClicked);
    });
    MacroData data = macro("Cleat");
    StartDlgMacro(data);
    EXPECT_TRUE(data.closed);
    EXPECT_EQ(data.instanceIndex, 4);
    EXPECT_TRUE(tabix::macroDialogRegistry().empty()) << "modal runs are not registered";
}

TEST_F(FrameDialogs, ModalEditorAnswersWhetherItEndedWithOk) {
    // Each row: how the editor is ended and what the launcher answers. The
    // OK button ends it with OK; the window's close command with cancel.
    const struct {
        bool okButton;
        bool ok;
    } rows[] = {{true, true}, {false, false}};
    for (const auto& row : rows) {
        driver.onDialog(DlgEditMacro::kTemplate, [&](ui::Window& w) {
            EXPECT_FALSE(dynamic_cast<DlgEditMacro&>(w).modeless);
            if (row.okButton) driver.click(w, ui::id::ok);
            else w.send(ui::msg::close);
        });
        EditConstrData data;
        data.macroName = "Base";
        EXPECT_EQ(StartDlgEditConstrModal(data), row.ok);
    }
    EXPECT_EQ(tabix::editorSlot(), nullptr);
    EXPECT_EQ(tabix::resourceOverride().depth(), 0);
}

TEST_F(FrameDialogs, ModelessEditorsOkButtonEmptiesTheSlot) {
    EditConstrData data;
    data.macroName = "Gusset";
    ASSERT_TRUE(StartDlgEditConstraints(data));
    DlgEditMacro* editor = tabix::editorSlot().get();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->modeless);
    EXPECT_EQ(editor->data.macroName, "Gusset");
    EXPECT_EQ(ui::desktop().focus(), &frame);
    ASSERT_TRUE(driver.click(*editor, ui::id::ok));
    EXPECT_EQ(tabix::editorSlot(), nullptr);
    ASSERT_TRUE(StartDlgEditConstraints(data));
    EXPECT_NE(tabix::editorSlot(), nullptr) << "a closed editor can be opened again";
}

// Without its template the editor cannot start. The failed start answers
// false and leaves the slot empty, so that the next start (with the
// template back) shows an editor instead of finding the dead one.
TEST_F(FrameDialogs, AFailedEditorStartLeavesTheSlotEmptyForTheNextStart) {
    std::ifstream in(TABIX_RESOURCE_SCRIPT, std::ios::binary);
    ASSERT_TRUE(in) << TABIX_RESOURCE_SCRIPT;
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_NE(ui::findDialogTemplate(DlgEditMacro::kTemplate), nullptr);
    ASSERT_TRUE(ui::registerResourceModule("tabix", "", {}));
    EditConstrData data;
    data.macroName = "Gusset";
    const bool failed = StartDlgEditConstraints(data);
    ASSERT_TRUE(ui::registerResourceModule("tabix", script.str(), {})) << "the module's own script back";
    EXPECT_FALSE(failed) << "nothing was shown";
    EXPECT_EQ(tabix::editorSlot(), nullptr);
    EXPECT_EQ(tabix::resourceOverride().depth(), 0);

    ASSERT_TRUE(StartDlgEditConstraints(data));
    DlgEditMacro* editor = tabix::editorSlot().get();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isLive());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->data.macroName, "Gusset");
    EndDlgEditConstraints();
    EXPECT_EQ(tabix::editorSlot(), nullptr);
}

// The editor is ended while it is being destroyed, from the destruction of
// a window it owns (its owned windows go first): that inner end cannot
// destroy it and says so; the outer end finishes, and the slot is empty.
TEST_F(FrameDialogs, EndingTheEditorWhileItIsBeingDestroyedSaysTheEraseFailed) {
    struct EndsTheEditorWhenDestroyed : ui::Window {
        void onDestroy() override { EndDlgEditConstraints(); }
    };
    EditConstrData data;
    data.macroName = "Gusset";
    ASSERT_TRUE(StartDlgEditConstraints(data));
    DlgEditMacro* editor = tabix::editorSlot().get();
    ASSERT_NE(editor, nullptr);
    EndsTheEditorWhenDestroyed owned;
    ASSERT_TRUE(owned.create(editor, 0, "Owned", {10, 10, 100, 60}, ui::style::caption));
    ASSERT_EQ(owned.owner(), editor);
    cad::clearTranscript();
    EndDlgEditConstraints();
    EXPECT_EQ(cad::printedText(), "Erase window failed\n");
    EXPECT_FALSE(owned.isLive());
    EXPECT_EQ(tabix::editorSlot(), nullptr);
    // Nothing is left for a second end to report.
    cad::clearTranscript();
    EndDlgEditConstraints();
    EXPECT_EQ(cad::printedText(), "");
}

}  // namespace

