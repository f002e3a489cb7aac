// DlgOpenSaveFiltered driven through its resource 231 against real files in
// a temporary folder: picking, the second list, delete with its question,
// OK in open and save mode with the name check and the overwrite question,
// and the stored size.
#include "tabix/macrodlg/dlg_open_save_filtered.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "temp_folder.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;
using D = DlgOpenSaveFiltered;

class OpenSaveFilteredTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        put("props/Plate.mpr", "plate");
        put("props/Beam.mpr", "beam");
        put("props/Column.mpr", "column");
        put("outside.mpr", "must stay");
        dlg.folder = "C:\\props\\";
        dlg.extension = ".mpr";
        dlg.names = {"Beam", "Column", "Plate"};
        dlg.altNames = {"Column", "Girder"};
    }
    void TearDown() override {
        ui::desktop().reset();
        TempFolder::TearDown();
    }
    static std::vector<std::string> entries(ui::Window& w) {
        std::vector<std::string> out;
        auto* list = Driver::findAs<ui::ListBox>(w, D::kList);
        if (list)
            for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i));
        return out;
    }
    ui::Button& box(ui::Window& w, int id) { return *Driver::findAs<ui::Button>(w, id); }
    ui::ListBox& list(ui::Window& w) { return *Driver::findAs<ui::ListBox>(w, D::kList); }

    Driver driver;
    D dlg;
};

TEST_F(OpenSaveFilteredTest, OpenModeShowsItsTextsAndADisabledNameField) {
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), dialString(1126).str());
        EXPECT_EQ(d.itemText(ui::id::ok), dialString(841).str());
        EXPECT_EQ(d.itemText(ui::id::cancel), dialString(2).str());
        EXPECT_EQ(d.itemText(D::kShowAlt), dialString(1498).str());
        EXPECT_FALSE(d.item(D::kName)->isEnabled());
        EXPECT_EQ(dlg.deleteButton.iconId(), D::kDeleteIcon);
        EXPECT_EQ(dlg.deleteButton.tooltipText(), "Selectie verwijderen...");
        EXPECT_EQ(entries(w), (std::vector<std::string>{"Beam", "Column", "Plate"}));
        // The name field is disabled, so OK needs a pick in the list.
        ASSERT_TRUE(driver.click(w, ui::id::ok));
        EXPECT_FALSE(d.hasEnded());
        ASSERT_TRUE(driver.choose(list(w), 2));
        EXPECT_EQ(d.itemText(D::kName), "Plate");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_EQ(dlg.chosenName, "Plate");
    EXPECT_EQ(dlg.fullPath(dlg.chosenName), "C:\\props\\Plate.mpr");
}

TEST_F(OpenSaveFilteredTest, SaveModeShowsItsTextsAndAnEnabledNameField) {
    dlg.mode = D::kSave;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), dialString(1127).str());
        EXPECT_EQ(d.itemText(ui::id::ok), dialString(842).str());
        EXPECT_TRUE(d.item(D::kName)->isEnabled());
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::cancel);
}

TEST_F(OpenSaveFilteredTest, SaveModeStartsInTheNameFieldSoANameTypedAtOnceIsKept) {
    dlg.mode = D::kSave;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto* name = Driver::findAs<ui::Edit>(w, D::kName);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(ui::desktop().focus(), name);
        ASSERT_TRUE(driver.type("Knee"));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_EQ(dlg.chosenName, "Knee");
}

TEST_F(OpenSaveFilteredTest, CheckBoxSwitchesBetweenTheTwoListsAndPicksFromTheShownOne) {
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        ASSERT_TRUE(driver.check(box(w, D::kShowAlt), ui::CheckState::checked));
        EXPECT_EQ(entries(w), (std::vector<std::string>{"Column", "Girder"}));
        // Entry 1 of the shown list is "Girder", not "Column" of names.
        ASSERT_TRUE(driver.choose(list(w), 1));
        EXPECT_EQ(d.itemText(D::kName), "Girder");
        ASSERT_TRUE(driver.check(box(w, D::kShowAlt), ui::CheckState::unchecked));
        EXPECT_EQ(entries(w), (std::vector<std::string>{"Beam", "Column", "Plate"}));
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::cancel);
}

TEST_F(OpenSaveFilteredTest, DoubleClickOnAnEntryActsAsOK) {
    dlg.names.removeAll();
    for (int i = 0; i < 40; ++i) dlg.names.append(Kry_String("Part" + std::to_string(i)));
    std::string expected;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        ui::ListBox& l = list(w);
        // The driver double-clicks the middle of the list.
        const int row = l.itemAt(l.clientRect().center());
        ASSERT_GE(row, 0);
        expected = l.itemText(row);
        ASSERT_TRUE(driver.doubleClick(l));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_EQ(dlg.chosenName, Kry_String(expected));
}

// --- Delete ----------------------------------------------------------------

TEST_F(OpenSaveFilteredTest, DeleteAsksThenRemovesTheFileAndTheNameFromBothLists) {
    driver.onMessageBox(dialString(1135).str(), [&](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, (dialString(1132) + " \"Column\" " + dialString(1133) + "\n" + dialString(1134) + "\n").str());
        EXPECT_EQ(r.buttons, ui::MessageBoxButtons::yesNo);
        EXPECT_EQ(r.icon, ui::MessageBoxIcon::warning);
        return ui::id::yes;
    });
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        ASSERT_TRUE(driver.choose(list(w), 1));
        ASSERT_TRUE(driver.click(w, D::kDelete));
        EXPECT_FALSE(present("props/Column.mpr"));
        EXPECT_EQ(entries(w), (std::vector<std::string>{"Beam", "Plate"}));
        ASSERT_TRUE(driver.check(box(w, D::kShowAlt), ui::CheckState::checked));
        EXPECT_EQ(entries(w), (std::vector<std::string>{"Girder"}));
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::cancel);
    EXPECT_TRUE(present("props/Plate.mpr"));
    EXPECT_TRUE(present("props/Beam.mpr"));
}

// Deletes that must change nothing, neither on disk nor in the lists:
//   nothing selected    - no question at all;
//   the answer is No    - the question comes, the file stays;
//   the file is gone    - deleteFile fails after Yes; no word, lists kept;
//   ".."/separators     - a listed name that reaches outside the folder is
//                         never offered for deletion.
struct RefusedDelete {
    const char* what;
    Kry_StringArray names;
    int pick;              // entry to select; -1 none
    bool asked;            // whether the question may come
    int answer;
    const char* removeBeforehand;  // a file taken away before the delete
};

TEST_F(OpenSaveFilteredTest, RefusedAndFailedDeletesChangeNothing) {
    const RefusedDelete cases[] = {
        {"nothing selected", {"Beam", "Column", "Plate"}, -1, false, ui::id::yes, nullptr},
        {"answer No", {"Beam", "Column", "Plate"}, 0, true, ui::id::no, nullptr},
        {"file already gone", {"Beam", "Column", "Plate"}, 2, true, ui::id::yes, "props/Plate.mpr"},
        {"parent folder", {"..\\outside", "Beam"}, 0, false, ui::id::yes, nullptr},
        {"forward slash", {"../outside", "Beam"}, 0, false, ui::id::yes, nullptr},
        {"dots only", {"..", "Beam"}, 0, false, ui::id::yes, nullptr},
    };
    for (const RefusedDelete& c : cases) {
        SCOPED_TRACE(c.what);
        D d;
        d.folder = dlg.folder;
        d.extension = dlg.extension;
        d.names = c.names;
        d.altNames = dlg.altNames;
        if (c.removeBeforehand) std::filesystem::remove(native(c.removeBeforehand));
        bool asked = false;
        driver.onMessageBox(dialString(1135).str(), [&](const ui::MessageBoxRequest&) {
            asked = true;
            return c.answer;
        });
        std::vector<std::string> before;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            if (c.pick >= 0) {
                ASSERT_TRUE(driver.choose(list(w), c.pick));
            }
            before = entries(w);
            ASSERT_TRUE(driver.click(w, D::kDelete));
            EXPECT_EQ(entries(w), before);
            ASSERT_TRUE(driver.click(w, ui::id::cancel));
        });
        EXPECT_EQ(d.doModal(), ui::id::cancel);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(d.names, c.names);
        EXPECT_EQ(d.altNames, dlg.altNames);
        EXPECT_EQ(slurp("outside.mpr"), "must stay");
        EXPECT_TRUE(present("props/Beam.mpr"));
        EXPECT_TRUE(present("props/Column.mpr"));
    }
}

// --- OK in save mode ---------------------------------------------------------

// The overwrite question for an existing file, and what each answer does:
//   a listed name, Yes        - ends with OK, the question has no filter line;
//   a listed name, No/Cancel  - the dialog stays open;
//   an unlisted existing file - the question carries dialString(1129);
//   other case of a listed    - the same file, so no filter line either.
struct Overwrite {
    const char* what;
    const char* typed;
    int answer;
    bool filterLine;
    bool ends;
};

TEST_F(OpenSaveFilteredTest, OverwriteQuestionAnswersYesNoCancel) {
    put("props/Hidden.mpr", "not in the filter");
    const Overwrite cases[] = {
        {"listed, yes", "Plate", ui::id::yes, false, true},
        {"listed, no", "Plate", ui::id::no, false, false},
        {"listed, cancel", "Plate", ui::id::cancel, false, false},
        {"unlisted, yes", "Hidden", ui::id::yes, true, true},
        {"unlisted, no", "Hidden", ui::id::no, true, false},
        {"listed in other case, yes", "plate", ui::id::yes, false, true},
    };
    for (const Overwrite& c : cases) {
        SCOPED_TRACE(c.what);
        D d;
        d.mode = D::kSave;
        d.folder = dlg.folder;
        d.extension = dlg.extension;
        d.names = dlg.names;
        std::string question;
        driver.onMessageBox(dialString(1131).str(), [&](const ui::MessageBoxRequest& r) {
            question = r.text;
            EXPECT_EQ(r.buttons, ui::MessageBoxButtons::yesNoCancel);
            EXPECT_EQ(r.icon, ui::MessageBoxIcon::warning);
            return c.answer;
        });
        bool endedByOK = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            ASSERT_TRUE(driver.click(w, D::kName));
            ASSERT_TRUE(driver.type(c.typed));
            ASSERT_TRUE(driver.click(w, ui::id::ok));
            endedByOK = static_cast<ui::Dialog&>(w).hasEnded();
            if (!endedByOK) {
                ASSERT_TRUE(driver.click(w, ui::id::cancel));
            }
        });
        const int result = d.doModal();
        EXPECT_EQ(endedByOK, c.ends);
        EXPECT_EQ(result, c.ends ? ui::id::ok : ui::id::cancel);
        const Kry_String filter = c.filterLine ? dialString(1129) + "\n" : Kry_String();
        EXPECT_EQ(question, (dialString(1128) + "\n" + filter + "\n" + dialString(1130) + "\n").str());
        if (c.ends) {
            EXPECT_EQ(d.chosenName, c.typed);
        }
    }
    // The dialog itself never writes: the caller does, with chosenName.
    EXPECT_EQ(slurp("props/Plate.mpr"), "plate");
}

TEST_F(OpenSaveFilteredTest, NewSaveNameEndsWithoutQuestionAndWritesNothing) {
    dlg.mode = D::kSave;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        ASSERT_TRUE(driver.click(w, D::kName));
        ASSERT_TRUE(driver.type("Stiffener"));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_EQ(dlg.chosenName, "Stiffener");
    EXPECT_FALSE(present("props/Stiffener.mpr"));
}

// Save names that would reach outside the folder, or are no file names at
// all, get the name check's warning and keep the dialog open; no overwrite
// question is asked for them, even where the path would name an existing
// file ("..\\outside" and "sub\\Inner" do).
TEST_F(OpenSaveFilteredTest, SaveNamesWithSeparatorsOrDotsAreRefused) {
    put("props/sub/Inner.mpr", "inner");
    const char* typed[] = {"..\\outside", "../outside", "sub\\Inner", "sub/Inner", "..", ".", "Plate."};
    for (const char* name : typed) {
        SCOPED_TRACE(name);
        D d;
        d.mode = D::kSave;
        d.folder = dlg.folder;
        d.extension = dlg.extension;
        d.names = {Kry_String(name), "Plate"};
        int warnings = 0;
        driver.onMessageBox(dialString(1900).str(), [&](const ui::MessageBoxRequest&) {
            ++warnings;
            return ui::id::ok;
        });
        driver.onMessageBox(dialString(1131).str(), [&](const ui::MessageBoxRequest&) {
            ADD_FAILURE() << "overwrite question for a refused name";
            return ui::id::yes;
        });
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            auto& dialog = static_cast<ui::Dialog&>(w);
            // Typed, then picked from the list: both ways are checked.
            ASSERT_TRUE(driver.click(w, D::kName));
            ASSERT_TRUE(driver.type(name));
            ASSERT_TRUE(driver.click(w, ui::id::ok));
            EXPECT_FALSE(dialog.hasEnded());
            ASSERT_TRUE(driver.choose(list(w), 0));
            ASSERT_EQ(dialog.itemText(D::kName), name);
            ASSERT_TRUE(driver.click(w, ui::id::ok));
            EXPECT_FALSE(dialog.hasEnded());
            ASSERT_TRUE(driver.click(w, ui::id::cancel));
        });
        EXPECT_EQ(d.doModal(), ui::id::cancel);
        EXPECT_EQ(warnings, 2);
    }
    EXPECT_EQ(slurp("outside.mpr"), "must stay");
    EXPECT_EQ(slurp("props/sub/Inner.mpr"), "inner");
}

// --- Size --------------------------------------------------------------------

TEST_F(OpenSaveFilteredTest, ResizeMovesTheControlsByTheirRulesAndTheSizeIsKept) {
    ui::Size startSize{}, grownSize{};
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto rectOf = [&](int id) { return Driver::find(w, id)->rect(); };
        const ui::Rect list0 = rectOf(D::kList), del0 = rectOf(D::kDelete), name0 = rectOf(D::kName),
                       alt0 = rectOf(D::kShowAlt), ok0 = rectOf(ui::id::ok), cancel0 = rectOf(ui::id::cancel);
        startSize = w.rect().size();
        // The template's size is the smallest the user can drag it to.
        ASSERT_TRUE(driver.resize(w, {startSize.width - 40, startSize.height - 40}));
        EXPECT_EQ(w.rect().size(), startSize);
        const int dx = 60, dy = 45;
        ASSERT_TRUE(driver.resize(w, {startSize.width + dx, startSize.height + dy}));
        grownSize = w.rect().size();
        auto moved = [](ui::Rect r, int l, int t, int rr, int b) {
            return ui::Rect{r.left + l, r.top + t, r.right + rr, r.bottom + b};
        };
        // Each row: the control and where its edges must have gone.
        const std::pair<int, ui::Rect> expected[] = {
            {D::kList, moved(list0, 0, 0, dx, dy)},        // stretches both ways
            {D::kDelete, moved(del0, dx, 0, dx, 0)},       // stays at the top right
            {D::kName, moved(name0, 0, dy, dx, dy)},       // bottom distance, stretches in width
            {D::kShowAlt, moved(alt0, 0, dy, dx, dy)},
            {ui::id::ok, moved(ok0, dx, dy, dx, dy)},      // bottom right
            {ui::id::cancel, moved(cancel0, dx, dy, dx, dy)},
        };
        for (const auto& [id, rect] : expected) EXPECT_EQ(rectOf(id), rect) << "control " << id;
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(dlg.doModal(), ui::id::cancel);
    const DlgSizeStore store = readDlgSizeStore();
    auto it = store.sizes.find(D::kSizeKey);
    ASSERT_NE(it, store.sizes.end());
    EXPECT_EQ(it->second.size(), grownSize);

    // The next dialog opens at the stored size.
    D again;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        EXPECT_EQ(w.rect().size(), grownSize);
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_EQ(again.doModal(), ui::id::cancel);
}

}  // namespace
