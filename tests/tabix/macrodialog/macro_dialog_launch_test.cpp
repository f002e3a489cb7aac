// The macro dialog through the module's launchers, as the core library runs
// it: modeless with a registry number (GetDlgMacroData sees every change at
// once, every way of closing goes through EndDlgMacroModeless and frees the
// number), and modal with the data copied back.
#include <gtest/gtest.h>

#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "macro_dialog_fixture.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace {

class MacroDialogLaunch : public MacroDialogTest {
protected:
    class Frame : public ui::Window {
    public:
        bool acceptsFocus() const override { return true; }
    };
    void SetUp() override {
        MacroDialogTest::SetUp();
        frame.create(nullptr, 0, "Drawing", {0, 0, 1280, 1024}, ui::style::visible | ui::style::caption);
        cad::setMainWindow(&frame);
    }
    void TearDown() override {
        acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
        cad::setMainWindow(nullptr);
        frame.destroy();
        MacroDialogTest::TearDown();
    }
    static DlgMacro* dialog(int number) {
        return tabix::registeredDialog(number);
    }
    Frame frame;
};

// The road of one edit through the launchers: the number handed out, the
// change typed and left, the core library reading the current data.
TEST_F(MacroDialogLaunch, ModelessEditIsSeenByGetDlgMacroDataAtOnce) {
    MacroData m = sampleMacro("End Plate");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, m, number));
    ASSERT_EQ(number, 0);
    DlgMacro* dlg = dialog(number);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->registryIndex, 0);
    EXPECT_EQ(dlg->pageCount(), 3);
    auto& width = control<ui::Edit>(*dlg->page(0), dlg->macro.tabs[0].cells[1].ctrlId);
    ASSERT_TRUE(width.setFocus());
    width.setSelection(0, -1);
    ASSERT_TRUE(driver.type("190"));
    clearJournal();
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    MacroData current;
    ASSERT_TRUE(GetDlgMacroData(number, current));
    EXPECT_EQ(current.tabs[0].cells[1].value, "190");
    EXPECT_EQ(journalWith("update module"),
              (std::vector<std::string>{"update module EndPlate #" + std::to_string(m.objectIds[0].asOldId()) +
                                        ": Width=190"}));
    // The caller's own record is untouched: the dialog edits its copy.
    EXPECT_EQ(m.tabs[0].cells[1].value, "180.00");
}

// Every way of closing a modeless dialog: the view turns to direction 3
// first, `closed` is set, and the registry frees the number.
TEST_F(MacroDialogLaunch, EveryWayOfClosingAModelessDialogFreesItsNumber) {
    enum class By { closeButton, closeBox, escapeOnPage, reApply };
    const struct {
        const char* what;
        By by;
    } cases[] = {{"close button", By::closeButton},
                 {"close box", By::closeBox},
                 {"Escape on a page", By::escapeOnPage},
                 {"re-apply", By::reApply}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MacroData m = sampleMacro("End Plate");
        const std::string id = "#" + std::to_string(m.objectIds[0].asOldId());
        int number = -1;
        ASSERT_TRUE(StartDlgMacroModeless(true, m, number));
        DlgMacro* dlg = dialog(number);
        ASSERT_NE(dlg, nullptr);
        ui::WindowHandle window = dlg->handle();
        clearJournal();
        switch (c.by) {
        case By::closeButton: ASSERT_TRUE(driver.click(*dlg, ui::id::ok)); break;
        case By::closeBox: dlg->send(ui::msg::close); break;
        case By::escapeOnPage:
            ASSERT_TRUE(dlg->page(0)->item(dlg->macro.tabs[0].cells[0].ctrlId)->setFocus());
            ASSERT_TRUE(driver.pressKey(ui::Key::escape));
            break;
        case By::reApply: ASSERT_TRUE(driver.click(*dlg, DlgMacro::kReApply)); break;
        }
        EXPECT_FALSE(window.isWindow());
        EXPECT_TRUE(tabix::macroDialogRegistry().empty());
        MacroData back;
        EXPECT_FALSE(GetDlgMacroData(number, back));
        std::vector<std::string> expected;
        if (c.by == By::reApply) expected.push_back("reapply " + id);
        expected.push_back("view EndPlate 3 " + id);
        EXPECT_EQ(journalLines(), expected);
    }
}

// While the core library is busy the close waits; the dialog stays usable
// and its data already says `closed`.
TEST_F(MacroDialogLaunch, CloseWhileBusyWaitsWithClosedSet) {
    MacroData m = sampleMacro("End Plate");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, m, number));
    dialog(number)->macro.deferClose = true;
    ASSERT_TRUE(driver.click(*dialog(number), ui::id::ok));
    MacroData back;
    ASSERT_TRUE(GetDlgMacroData(number, back));
    EXPECT_TRUE(back.closed);
    // A second close while the first waits still goes through the registry.
    clearJournal();
    ASSERT_TRUE(driver.click(*dialog(number), ui::id::ok));
    EXPECT_EQ(journalWith("view").size(), 1u);
    dialog(number)->macro.deferClose = false;
    driver.advanceClock(50);
    EXPECT_FALSE(GetDlgMacroData(number, back));
}

TEST_F(MacroDialogLaunch, ModalRunCopiesTheEditedDataBack) {
    MacroData m = sampleMacro("End Plate");
    driver.onDialog(DlgMacro::kTemplate, [&](ui::Window& w) {
        auto& d = dynamic_cast<DlgMacro&>(w);
        EXPECT_EQ(d.registryIndex, -1);
        auto& thickness = control<ui::Edit>(*d.page(0), d.macro.tabs[0].cells[2].ctrlId);
        ASSERT_TRUE(thickness.setFocus());
        thickness.setSelection(0, -1);
        ASSERT_TRUE(driver.type("12"));
        ASSERT_TRUE(driver.pressKey(ui::Key::tab));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    StartDlgMacro(m);
    EXPECT_TRUE(m.closed);
    EXPECT_EQ(m.tabs[0].cells[2].value, "12");
    EXPECT_EQ(cad::drawing().find(m.objectIds[0])->properties.at("EndPlate.Thickness"), "12");
    EXPECT_TRUE(tabix::macroDialogRegistry().empty());
}

}  // namespace
