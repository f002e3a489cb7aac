// Modal runs: nesting with handlers, modeless windows around them, the
// failures the driver reports, the headless answerer and the file dialogs.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "ui/testing/driver.h"
#include "tests/support/temp_drive.h"

namespace {

using ui::testing::Driver;

// Inner dialog 300: button 301 asks a question in a message box.
struct InnerDialog : ui::Dialog {
    // The journal is held by reference, so the caller's vector must outlive the dialog; both
    // dialogs and the test's handlers append to one vector, which makes the order of events
    // checkable.
    explicit InnerDialog(std::vector<std::string>& j) : ui::Dialog(300), journal(j) {}
    void onCommand(int id, int code, ui::Window* source) override {
        if (id == 301 && code == ui::notify::buttonClicked) {
            // The call blocks until the box is answered, so the entry below is written after the
            // box handler has run.
            int answer = ui::messageBox(this, "Replace the value?", "Question", ui::MessageBoxButtons::yesNo);
            journal.push_back("answer " + std::to_string(answer));
            return;
        }
        // Commands not consumed above go to the base class; the tests' click on OK reaches it this
        // way and ends the run.
        ui::Dialog::onCommand(id, code, source);
    }
    std::vector<std::string>& journal;
};

// Outer dialog 200: button 201 runs the inner dialog modal.
struct OuterDialog : ui::Dialog {
    explicit OuterDialog(std::vector<std::string>& j) : ui::Dialog(200), journal(j) {}
    void onCommand(int id, int code, ui::Window* source) override {
        if (id == 201 && code == ui::notify::buttonClicked) {
            // The inner dialog is a local, alive for exactly as long as its run. Passing this to
            // doModal makes the outer dialog its owner, and the test expects to find that owner
            // disabled meanwhile.
            InnerDialog inner(journal);
            int result = inner.doModal(this);
            journal.push_back("inner ended " + std::to_string(result));
            return;
        }
        ui::Dialog::onCommand(id, code, source);
    }
    std::vector<std::string>& journal;
};

TEST(UiModal, ThreeRunsDeepEachAnsweredByItsHandler) {
    Driver driver;
    std::vector<std::string> journal;
    // Handlers are registered before doModal because that call does not return until the dialog
    // has ended; the handlers do the user's part from inside the run.
    driver.onDialog(200, [&](ui::Window& w) {
        journal.push_back("outer shown, depth " + std::to_string(ui::desktop().modalDepth()));
        // This click runs the whole inner dialog, message box included, before it returns. What
        // follows therefore sees the state after the inner run has closed.
        ASSERT_TRUE(driver.click(w, 201));
        // Back from the inner run: the focus returned to the button.
        journal.push_back("focus on " + std::to_string(ui::desktop().focus() ? ui::desktop().focus()->id() : -1));
        // Clicking 202 puts the focus there so the typed text has a target; Enter then ends the
        // outer run with OK.
        ASSERT_TRUE(driver.click(w, 202));
        ASSERT_TRUE(driver.type("done"));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    });
    driver.onDialog(300, [&](ui::Window& w) {
        ui::Window* outer = Driver::findTopLevel("Outer");
        journal.push_back(std::string("inner shown, outer ") + (outer && outer->isEnabled() ? "enabled" : "disabled") +
                          ", depth " + std::to_string(ui::desktop().modalDepth()));
        ASSERT_TRUE(driver.click(w, 301));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    // The value returned here becomes the result of messageBox in InnerDialog, where ui::id::no is
    // journalled as "answer 7".
    driver.onMessageBox("Question", [&](const ui::MessageBoxRequest& r) {
        journal.push_back("box: " + r.text);
        return ui::id::no;
    });
    OuterDialog outer(journal);
    int result = outer.doModal();
    EXPECT_EQ(result, ui::id::ok);
    // Entries nest like the calls: outer opens, inner opens, the box is answered, inner ends with
    // 1 (ui::id::ok), and last the outer handler resumes and records the focus.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "outer shown, depth 1",
                           "inner shown, outer disabled, depth 2",
                           "box: Replace the value?",
                           "answer 7",
                           "inner ended 1",
                           "focus on 201",
                       }));
    EXPECT_EQ(outer.itemText(202), "") << "the window is gone once the run is over";
    EXPECT_FALSE(outer.isLive());
    EXPECT_TRUE(driver.failures().empty());
}

TEST(UiModal, ModelessWindowsLiveOnAfterAModalRun) {
    Driver driver;
    std::vector<std::string> journal;
    ui::Dialog modeless(100);
    // Created before the modal run, so the checks further down cover a window that lived through
    // one.
    ASSERT_TRUE(modeless.createModeless());
    driver.onDialog(300, [&](ui::Window& w) { ASSERT_TRUE(driver.click(w, ui::id::ok)); });
    InnerDialog inner(journal);
    EXPECT_EQ(inner.doModal(), ui::id::ok);
    ASSERT_TRUE(modeless.isLive());
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_TRUE(modeless.isEnabled());
    auto* box = modeless.itemAs<ui::Button>(1020);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(driver.click(*box));
    EXPECT_EQ(box->check(), ui::CheckState::checked) << "the modeless dialog still takes input";
}

TEST(UiModal, AModalWindowNobodyExpectsFailsTheTestAndEndsAtOnce) {
    int result = 0;
    std::vector<std::string> journal;
    // The macro passes if the block raises exactly one non-fatal failure containing the given
    // text. The driver lives inside the block so that a failure raised as late as its destruction
    // is still captured, while result sits outside to be checked afterwards.
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            InnerDialog inner(journal);
            result = inner.doModal();
        },
        "unexpected modal dialog 300 \"Inner\"");
    EXPECT_EQ(result, ui::id::cancel);
}

TEST(UiModal, AHandlerThatLeavesItsDialogOpenFailsTheTest) {
    int result = 0;
    std::vector<std::string> journal;
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            driver.onDialog(300, [](ui::Window&) {});
            InnerDialog inner(journal);
            result = inner.doModal();
        },
        "still open after its handler returned");
    EXPECT_EQ(result, ui::id::cancel);
}

TEST(UiModal, UnexpectedMessageBoxFileDialogAndMenuFailTheTest) {
    // The inner EXPECT_EQ also checks the fallback answer: a wrong value would add a second
    // failure, and the macro accepts just one. The blocks below do the same with false for the
    // file dialog and 0 for the menu.
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            EXPECT_EQ(ui::messageBox(nullptr, "Gone?", "Delete", ui::MessageBoxButtons::yesNo), ui::id::no);
        },
        "unexpected message box \"Delete\": Gone?");
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            ui::FileDialogRequest r;
            r.title = "Open macro";
            EXPECT_FALSE(ui::fileDialog(r));
        },
        "unexpected file dialog \"Open macro\"");
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            ui::PopupMenu menu;
            menu.append(1, "Cut");
            EXPECT_EQ(menu.track(nullptr, {0, 0}), 0);
        },
        "unexpected pop-up menu: Cut");
}

TEST(UiModal, HeadlessAnswererWritesCaptionAndTextAndTakesTheDefault) {
    // With no handler installed, the request falls to the built-in headless answerer.
    ui::setCommonDialogHandler(nullptr);
    ::testing::internal::CaptureStderr();
    // The last argument is the zero-based index of the default button: among Yes, No and Cancel,
    // index 1 is No, which is the result expected below.
    int result = ui::messageBox(nullptr, "Disk full", "Save", ui::MessageBoxButtons::yesNoCancel,
                                ui::MessageBoxIcon::warning, 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, ui::id::no);
    EXPECT_EQ(err, "Save: Disk full\n");
}

// A splash-like dialog that closes itself from a timer.
struct TimedDialog : ui::Dialog {
    TimedDialog() : ui::Dialog(300) {}
    bool onInitDialog() override {
        // Armed during initialisation, so the timer is already pending when the run first has
        // nothing else to do.
        setTimer(7, 10000);
        return true;
    }
    void onTimer(int id) override {
        // 42 comes back as the result of doModal, proving that the timer ended the run.
        if (id == 7) endDialog(42);
    }
};

TEST(UiModal, HeadlessModalRunWaitsForItsTimersOnly) {
    // No Driver is used here, so the test resets the shared desktop itself.
    ui::desktop().reset();
    ui::VirtualClock clock;
    // The desktop keeps a pointer to this local clock, so it has to be detached before the test
    // returns. Virtual time jumps to the timer's due moment, and the ten seconds are not really
    // waited.
    ui::desktop().setClock(&clock);
    std::vector<uint64_t> idleAt;
    int idle = ui::desktop().addIdleRoutine([&] { idleAt.push_back(clock.nowMs()); });
    TimedDialog timed;
    EXPECT_EQ(timed.doModal(), 42);
    EXPECT_EQ(clock.nowMs(), 10000u);
    EXPECT_EQ(idleAt, (std::vector<uint64_t>{0})) << "idle once before the wait; the timer then ended the run";
    // The routine captures idleAt and clock by reference, so it must not stay registered beyond
    // their lifetime.
    EXPECT_TRUE(ui::desktop().removeIdleRoutine(idle));
    // Without a timer nothing can happen: the run ends with cancel at once.
    std::vector<std::string> journal;
    InnerDialog inner(journal);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(inner.doModal(), ui::id::cancel);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Inner: no input can arrive; closed\n");
    ui::desktop().setClock(nullptr);
}

class UiFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test_support::makeTempFolder("ui_file_dialog");
        ASSERT_FALSE(folder.empty());
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before a test looks for it.
        std::ofstream(folder / "report.txt") << "old";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string systemPath(const std::string& name) { return files::toSystem((folder / name).string()); }
    std::filesystem::path folder;
};

TEST_F(UiFileDialog, SaveAsksBeforeReplacingAnExistingFile) {
    // The overwrite question is a message box with the dialog's title; the
    // answer decides whether the save dialog ends with the file.
    for (int answer : {ui::id::no, ui::id::yes}) {
        SCOPED_TRACE(answer);
        // A fresh driver on each pass keeps the handlers tied to this pass's answer and counter.
        Driver driver;
        int asked = 0;
        driver.onFileDialog("Save list", [&](ui::FileDialogRequest& r) {
            // The name has no extension: "report" becomes "report.txt" through defaultExtension,
            // and that is the file SetUp created, so the overwrite question is due.
            r.fileName = systemPath("report");
            return true;
        });
        driver.onMessageBox("Save list", [&](const ui::MessageBoxRequest& r) {
            ++asked;
            EXPECT_NE(r.text.find("already exists"), std::string::npos);
            return answer;
        });
        ui::FileDialogRequest r;
        r.mode = ui::FileDialogMode::save;
        r.title = "Save list";
        r.defaultExtension = "txt";
        r.overwritePrompt = true;
        // Answering No makes the call return false after a single question; Yes makes it return
        // true. The completed name is left in the request either way.
        EXPECT_EQ(ui::fileDialog(r), answer == ui::id::yes);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(r.fileName, systemPath("report.txt")) << "the default extension was added";
    }
}

TEST_F(UiFileDialog, OpenRefusesAMissingFileWhenItMustExist) {
    EXPECT_NONFATAL_FAILURE(
        {
            Driver driver;
            driver.onFileDialog("Open list", [&](ui::FileDialogRequest& r) {
                r.fileName = systemPath("missing.txt");
                // The handler accepts the dialog, yet the call still returns false, because
                // fileMustExist is checked against the disk after the answer.
                return true;
            });
            ui::FileDialogRequest r;
            r.title = "Open list";
            r.fileMustExist = true;
            EXPECT_FALSE(ui::fileDialog(r));
        },
        "answered with a missing file");
}

TEST(UiPopupMenu, ReportsTheChosenIdButNeverASeparatorOrDisabledItem) {
    // The menu answers what the user chose, except for items that cannot be chosen.
    struct Case {
        // The last three cases all expect 0, the value for no choice: 12 is in the menu but
        // disabled, 99 matches no entry, and 0 is passed through.
        const char* what;
        int chosen;
        int expected;
    } cases[] = {
        {"a normal item", 10, 10},
        {"a checked item", 11, 11},
        {"a disabled item", 12, 0},
        {"an id the menu lacks", 99, 0},
        {"nothing", 0, 0},
    };
    Driver driver;
    ui::PopupMenu menu;
    menu.append(10, "Copy");
    menu.append(11, "Snap", ui::MenuItemState::checked);
    menu.appendSeparator();
    menu.append(12, "Paste", ui::MenuItemState::disabled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is set again for each case because it captures that case by reference.
        driver.onPopupMenu([&](const ui::PopupMenu& m) {
            EXPECT_EQ(m.items().size(), 4u);
            // The separator counts as an item: it was appended third, so it has index 2 and brings
            // the total to four.
            EXPECT_TRUE(m.items()[2].isSeparator());
            return c.chosen;
        });
        EXPECT_EQ(menu.track(nullptr, {5, 5}), c.expected);
    }
}

}  // namespace
