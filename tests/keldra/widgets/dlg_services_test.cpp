// The dialog services: file-name warnings, file choice, the information
// dialog and the control helpers, on real dialogs through the test driver.
#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/files.h"

#include "keldra/kry_settings.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// TearDown runs before the fixture's members are destroyed, so the desktop, which outlives a
// single test, is reset while the driver and a derived fixture's dialog still exist. Handlers
// registered on the driver stand in for the user: they answer the boxes and dialogs that the
// tested calls open.
class DlgServicesTest : public ::testing::Test {
protected:
    void TearDown() override { ui::desktop().reset(); }
    Driver driver;
};

TEST_F(DlgServicesTest, InvalidFileNamesAreWarnedAboutWithTheirReason) {
    // Good names: letters of Windows-1252, blanks and dots inside, a leading
    // dot, names that only start like a device. Bad names: each fault once.
    struct Case {
        // A std::string rather than a pointer, because the two length cases are built at run time
        // and the table has to own their text.
        std::string name;
        FileNameFault fault;
    };
    // The pairs mark the borders of each rule: 255 characters pass and 256 do not; "COM10" and
    // "CONSOLE" pass, while "nul.txt" and "Lpt3" show that neither an extension nor letter case
    // hides a device name. "Stra\xDF" "e" is split because the hex escape would otherwise take the
    // e as a further digit.
    const Case cases[] = {
        {"Plate 1", FileNameFault::ok},
        {"beam.v2.txt", FileNameFault::ok},
        {".hidden", FileNameFault::ok},
        {"Stra\xDF" "e", FileNameFault::ok},
        {"CONSOLE", FileNameFault::ok},
        {"COM10", FileNameFault::ok},
        {std::string(255, 'a'), FileNameFault::ok},
        {"", FileNameFault::empty},
        {"a\\b", FileNameFault::separator},
        {"a/b", FileNameFault::separator},
        {"..", FileNameFault::dotsOnly},
        {".", FileNameFault::dotsOnly},
        {"a:b", FileNameFault::badCharacter},
        {"what?", FileNameFault::badCharacter},
        {"star*", FileNameFault::badCharacter},
        {"say\"hi\"", FileNameFault::badCharacter},
        {"<x>", FileNameFault::badCharacter},
        {"pipe|", FileNameFault::badCharacter},
        {"tab\there", FileNameFault::badCharacter},
        {"trailing ", FileNameFault::badEnd},
        {"trailing.", FileNameFault::badEnd},
        {"CON", FileNameFault::reserved},
        {"nul.txt", FileNameFault::reserved},
        {"Lpt3", FileNameFault::reserved},
        {std::string(256, 'a'), FileNameFault::tooLong},
    };
    std::vector<std::string> boxes;
    // One handler serves the whole table. It records each text, so the loop can tell no box from
    // one box or several.
    driver.onMessageBox(dialString(1900).str(), [&](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.icon, ui::MessageBoxIcon::warning);
        boxes.push_back(r.text);
        return ui::id::ok;
    });
    for (const Case& c : cases) {
        // Cut to 20 characters so that the names of 255 and 256 letters do not flood a failure
        // message.
        SCOPED_TRACE("name \"" + c.name.substr(0, 20) + "\"");
        boxes.clear();
        EXPECT_EQ(checkFileName(c.name), c.fault);
        bool bad = c.fault != FileNameFault::ok;
        // The result is true when the name is bad, the reverse of a validity check.
        EXPECT_EQ(warnInvalidFileName(c.name), bad);
        if (bad) {
            EXPECT_EQ(boxes, std::vector<std::string>{dialString(fileNameFaultText(c.fault)).str()});
            EXPECT_NE(boxes.front().rfind("[text", 0), 0u) << "the warning has a text";
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(DlgServicesTest, OpenSaveAsksTheFileDialogAndHandsBackThePath) {
    // Open: starts in the given folder, filters by the extension; a choice
    // comes back as the path. Save asks before replacing. Cancel leaves the
    // folder text as it was.
    std::string templ = (std::filesystem::temp_directory_path() / "keldra_open_XXXXXX").string();
    // mkdtemp overwrites the six X in place, so from here on templ names the folder that was
    // really made.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    std::ofstream(templ + "/plate.txt") << "x";
    const std::string folder0 = files::toSystem(templ + "/");
    const std::string chosen = files::toSystem(templ + "/plate.txt");
    ui::FileDialogRequest seen;
    driver.onFileDialog("Open template", [&](ui::FileDialogRequest& r) {
        // Copied before fileName is set, so seen holds the request exactly as DlgOpenSave sent it.
        seen = r;
        r.fileName = chosen;
        return true;
    });
    // The argument works both ways: it goes in as the start folder and comes back as the chosen
    // path.
    Kry_String path = folder0;
    ASSERT_TRUE(DlgOpenSave(true, "txt", "Templates (*.txt)", "Open template", path));
    std::filesystem::remove_all(templ);
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(seen.mode, ui::FileDialogMode::open);
    EXPECT_EQ(seen.initialFolder, folder0);
    // The filter is a run of label and pattern pairs separated by "|" and closed by "||". The
    // extension "txt" becomes the pattern "*.txt", and a second pair for all files follows the
    // caller's own.
    EXPECT_EQ(seen.filter, "Templates (*.txt)|*.txt|" + dialString(1908).str() + " (*.*)|*.*||");
    EXPECT_EQ(seen.defaultExtension, "txt");
    EXPECT_TRUE(seen.fileMustExist);

    driver.onFileDialog("Save picture", [&](ui::FileDialogRequest& r) {
        seen = r;
        // Returning false plays the user's cancel, as true played a choice above.
        return false;
    });
    Kry_String folder = "C:\\pics\\";
    EXPECT_FALSE(DlgOpenSave(false, ".bmp", "Pictures (*.bmp)", "Save picture", folder));
    EXPECT_EQ(folder, "C:\\pics\\");
    EXPECT_EQ(seen.mode, ui::FileDialogMode::save);
    EXPECT_TRUE(seen.overwritePrompt);
    EXPECT_EQ(seen.defaultExtension, "bmp") << "the dot is not part of the extension";
}

TEST_F(DlgServicesTest, InformationDialogShowsTheLinesReadOnly) {
    DlgInfoData data;
    data.title = "Cutting stock";
    data.buttonText = "Done";
    data.lines = stringArr("Bar 1: 6000 mm", "", "Rest: 120 mm");
    // The handler works on the dialog while ExportStartDlgInfo is still running; its click on OK
    // at the end is what lets that call return true.
    driver.onDialog(kDlgInfoTemplate, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), "Cutting stock");
        EXPECT_EQ(d.itemText(ui::id::ok), "Done");
        auto* text = Driver::findAs<ui::Edit>(w, kDlgInfoText);
        ASSERT_NE(text, nullptr);
        // The empty middle entry survives as a blank line, and no line break follows the last
        // entry.
        EXPECT_EQ(text->text(), "Bar 1: 6000 mm\n\nRest: 120 mm");
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->isMultiLine());
        // The user may select and copy, but typing changes nothing.
        ASSERT_TRUE(driver.click(*text));
        ASSERT_TRUE(driver.type("x"));
        EXPECT_EQ(text->text(), "Bar 1: 6000 mm\n\nRest: 120 mm");
        // The end of the selection is exclusive: 0 to 5 covers the five characters "Bar 1".
        text->setSelection(0, 5);
        text->copy();
        EXPECT_EQ(ui::desktop().clipboardText(), "Bar 1");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(ExportStartDlgInfo(data));
}

// Dialog 7300 with a child page 7310 on it.
class ControlHelpersTest : public DlgServicesTest {
protected:
    // Modeless, so the test body keeps control while the dialog is open. If creation fails, the
    // assertion in SetUp keeps the body from running.
    void SetUp() override { ASSERT_TRUE(dialog.createModeless()); }
    ui::Dialog dialog{7300};
};

TEST_F(ControlHelpersTest, FillComboGivesExactlyTheEntriesInTheirOrder) {
    // 7308 is a sorted combo box: the entries still come in the given order,
    // duplicates and empty texts included, and nothing is selected.
    auto* combo = Driver::findAs<ui::ComboBox>(dialog, 7308);
    // A selected old entry shows that FillCombo drops both the former list and the former
    // selection.
    combo->addString("old");
    combo->setCurSel(0);
    ASSERT_TRUE(FillCombo(combo, stringArr("zeta", "alpha", "", "alpha", "b")));
    std::vector<std::string> got;
    // Read back by index, since order is the point: sorting would have moved "zeta" from first to
    // last.
    for (int i = 0; i < combo->count(); ++i) got.push_back(combo->itemText(i));
    EXPECT_EQ(got, (std::vector<std::string>{"zeta", "alpha", "", "alpha", "b"}));
    EXPECT_EQ(combo->curSel(), -1);
    EXPECT_FALSE(FillCombo(nullptr, stringArr("a")));
}

TEST_F(ControlHelpersTest, EnableShowAndOwnerOfAPage) {
    EXPECT_TRUE(EnDisCtrl(&dialog, 7302, false));
    EXPECT_FALSE(dialog.item(7302)->isEnabled());
    EXPECT_TRUE(ShowOrHideCtrl(&dialog, 7302, false));
    EXPECT_FALSE(dialog.item(7302)->isVisible());
    // An unknown control number, like the null dialog below, gives false.
    EXPECT_FALSE(EnDisCtrl(&dialog, 4711, true));
    EXPECT_FALSE(ShowOrHideCtrl(nullptr, 7302, true));

    ui::Dialog page(7310);
    ASSERT_TRUE(page.createModeless(&dialog));
    ui::Dialog* owner = nullptr;
    ASSERT_TRUE(getDlgOwner(page.item(7311), owner));
    EXPECT_EQ(owner, &dialog) << "the page is skipped: the owner is the dialog";
    ASSERT_TRUE(getDlgOwner(&page, owner));
    EXPECT_EQ(owner, &dialog);
    ui::Window loose;
    EXPECT_FALSE(getDlgOwner(&loose, owner));
    // A failed search clears the result instead of leaving the dialog found before.
    EXPECT_EQ(owner, nullptr);
}

TEST_F(ControlHelpersTest, TouchedTriStateBoxesOnlyToggle) {
    // A click that reaches the mixed state, followed by disableTriState as
    // the dialogs do, gives unchecked; from then on clicks toggle on and off.
    auto* box = Driver::findAs<ui::Button>(dialog, 7306);
    // Clicks run from checked to mixed to unchecked, so starting at checked reaches the mixed
    // state with one click.
    box->setCheck(ui::CheckState::checked);
    ASSERT_TRUE(driver.click(*box));
    ASSERT_EQ(box->check(), ui::CheckState::indeterminate);
    ASSERT_TRUE(disableTriState(&dialog, 7306));
    EXPECT_EQ(box->check(), ui::CheckState::unchecked);
    std::vector<ui::CheckState> states;
    // Three clicks are enough to expose a remaining third state: the second would then give mixed
    // instead of unchecked.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.click(*box));
        states.push_back(box->check());
    }
    EXPECT_EQ(states, (std::vector<ui::CheckState>{ui::CheckState::checked, ui::CheckState::unchecked,
                                                   ui::CheckState::checked}));
    EXPECT_FALSE(disableTriState(&dialog, 7302)) << "a push button is no check box";
}

TEST_F(ControlHelpersTest, LabelClickFlipsTheBox) {
    // Mixed becomes checked, then the flips alternate; the box loses its
    // third state on the way.
    auto* box = Driver::findAs<ui::Button>(dialog, 7306);
    box->setCheck(ui::CheckState::indeterminate);
    // Mixed turns into checked here, whereas disableTriState turns it into unchecked.
    ASSERT_TRUE(changeCheckStatus(&dialog, 7306));
    EXPECT_EQ(box->check(), ui::CheckState::checked);
    ASSERT_TRUE(changeCheckStatus(&dialog, 7306));
    EXPECT_EQ(box->check(), ui::CheckState::unchecked);
    // The button kind itself has changed, so later clicks by the user cannot bring the mixed state
    // back.
    EXPECT_EQ(box->kind(), ui::style::button::autoCheckBox);
    EXPECT_FALSE(changeCheckStatus(&dialog, 7307));
}

}  // namespace
