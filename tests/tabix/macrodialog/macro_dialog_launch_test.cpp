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
#include "ui/paint.h"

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

// A right click on a page's grid runs the context menu in a nested loop in
// which timers fire. The deferred close that fires there destroys the
// dialog and its pages; the grid's mouse handling must not go on with the
// grid, and the chosen command must not run.
TEST_F(MacroDialogLaunch, DeferredCloseFiringWhileAPagesGridMenuIsOpen) {
    MacroData m = sampleMacro("End Plate");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, m, number));
    DlgMacro* dlg = dialog(number);
    ASSERT_NE(dlg, nullptr);
    Kry_Spread& grid = dlg->page(0)->grid();
    ASSERT_TRUE(grid.isVisible()) << "End Plate's weld lives in the grid";
    ASSERT_TRUE(grid.setContextMenu({2, 3}));
    const ui::WindowHandle dialogWindow = dlg->handle(), gridWindow = grid.handle();
    // The core library is busy: the close waits for the 50 ms timer.
    dlg->macro.deferClose = true;
    ASSERT_TRUE(EndDlgMacroModeless(number));
    dlg->macro.deferClose = false;
    cad::clearTranscript();
    ui::desktop().setClipboardText("before");
    int menus = 0;
    EXPECT_TRUE(ui::saveWindowPng(*dlg, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/macro_dialog_menu.png")));
    driver.onPopupMenu([&](const ui::PopupMenu& menu) {
        ++menus;
        driver.advanceClock(60);
        EXPECT_FALSE(gridWindow.isWindow()) << "the close fired while the menu was open";
        return menu.items().front().id;  // "copy"
    });
    ASSERT_TRUE(driver.rightClick(grid));
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(dialogWindow.isWindow());
    EXPECT_TRUE(tabix::macroDialogRegistry().empty());
    EXPECT_EQ(tabix::pendingCloseCount(), 0);
    EXPECT_EQ(ui::desktop().deferredWindowCount(), 0u) << "freed once the click was handled";
    EXPECT_EQ(ui::desktop().clipboardText(), "before") << "no command of a gone grid runs";
    EXPECT_NE(cad::printedText().find("Delayed timer called.\n"), std::string::npos);
    // The number is free and a new dialog works.
    MacroData next = sampleMacro("End Plate");
    int again = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, next, again));
    EXPECT_EQ(again, number);
}

// Escape on a page closes the macro dialog from inside the page's own key
// handling: the windows go at once, the page and the dialog objects only
// when the key is through.
TEST_F(MacroDialogLaunch, EscapeOnAPageFreesThePageOnlyAfterItsKeyHandling) {
    MacroData m = sampleMacro("End Plate");
    int number = -1;
    ASSERT_TRUE(StartDlgMacroModeless(true, m, number));
    DlgMacro* dlg = dialog(number);
    ASSERT_NE(dlg, nullptr);
    DlgMacroPage* page = dlg->page(0);
    const ui::WindowHandle pageWindow = page->handle();
    // Focus in the page's grid, the first window the key goes through.
    ASSERT_TRUE(driver.click(page->grid()));
    ASSERT_TRUE(page->grid().hasFocus());
    // The registry re-issues the prompt after it destroyed the dialog,
    // while the page's key handling still runs: the page must be whole then.
    size_t waitingAtPrompt = 0;
    int pageIndexAtPrompt = -1;
    bool pageLiveAtPrompt = true;
    cad::setTranscriptSink([&](cad::EntryKind kind, std::string_view) {
        if (kind != cad::EntryKind::Prompt) return;
        waitingAtPrompt = ui::desktop().deferredWindowCount();
        pageIndexAtPrompt = page->pageIndex();
        pageLiveAtPrompt = page->isLive();
    });
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    cad::setTranscriptSink({});
    EXPECT_EQ(pageIndexAtPrompt, 0);
    EXPECT_FALSE(pageLiveAtPrompt) << "its window is gone already";
    EXPECT_GE(waitingAtPrompt, 4u) << "the three pages and the dialog wait while the key is handled";
    EXPECT_FALSE(pageWindow.isWindow());
    EXPECT_TRUE(tabix::macroDialogRegistry().empty());
    EXPECT_EQ(ui::desktop().deferredWindowCount(), 0u) << "and are freed after it";
}

}  // namespace

