// The cutting-stock dialog through its launcher StartDlgCSP2, driven on
// resource 8122 against list files in a temporary library folder, and the
// core library's record and optimisation entry it prepares.
#include "tabix/production/dlg_csp2.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "keldra/cutting/cutting_stock_run.h"
#include "keldra/dialogs/dlg_info.h"
#include "keldra/journal.h"
#include "keldra/kry_files.h"
#include "production_fixture.h"
#include "tabix/grid/dlg_input_text.h"

namespace {

using D = DlgCSP2;
using Rows = std::vector<std::vector<std::string>>;

// The separator between the texts of a row in a list file, one byte. It is a std::string so that
// "12000" + S compiles, which two literals would not. It also keeps the hex escape apart from the
// digits that follow: written inside one literal, the escape would swallow the 8 of a following
// "8".
const std::string S = "\xBF";

// Turns rows written as nested braces into the row type of the record, so a test can state its
// tables inline. The counterpart of plain, which goes the other way for comparing.
Kry_Array<Kry_StringArray> rowsOf(const Rows& rows) {
    Kry_Array<Kry_StringArray> out;
    for (const auto& row : rows) {
        Kry_StringArray texts;
        for (const auto& t : row) texts.append(Kry_String(t));
        out.append(texts);
    }
    return out;
}

// Copies record rows into standard vectors, which compare with a Rows literal and which the test
// framework prints text by text when a comparison fails. Rows keep their own length, so a row of
// five texts does not compare equal to its first three.
Rows plain(const Kry_Array<Kry_StringArray>& rows) {
    Rows out;
    for (int i = 0; i < rows.length(); ++i) {
        std::vector<std::string> row;
        for (const auto& t : rows[i]) row.push_back(t.str());
        out.push_back(row);
    }
    return out;
}

// A test usually adjusts `data` and the library files, drives the dialog through run, and then
// looks at `data`, `boxes`, `asked` and the files on disk. Checks made inside the steps see the
// open dialog; checks after run see what the launcher handed back.
class CuttingStockTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        // The optimisation test counts journal lines exactly, so entries from earlier work must be
        // gone before a test starts.
        clearJournal();
        // Two groups, ids 3 and 7; group 3's stock rows are apart and one
        // of them holds five texts.
        data.groupIds = AcArray<int>{3, 7};
        // Runs parallel to groupIds: list index 0 is id 3 "IPE 200", index 1 is id 7 "HEA 160".
        // The names also serve as folder names below "Cutting Stock".
        data.groupNames = Kry_StringArray{"IPE 200", "HEA 160"};
        data.list1.headers = Kry_StringArray{"Position", "Length", "Count"};
        // A fourth header on purpose: the grid shows three columns, so "Hidden" must not appear as
        // a title.
        data.list2.headers = Kry_StringArray{"Length", "Count", "Material", "Hidden"};
        data.list3.headers = Kry_StringArray{"Length", "Count", "Price"};
        addRows(data.list1, 3, {{"B1", "5200", "4"}, {"B2", "3150", "6"}});
        addRows(data.list1, 7, {{"P1", "4100", "8"}});
        addRows(data.list2, 3, {{"12000", "8", "S235", "batch 4", "yard"}});
        // Placed between the two stock rows of group 3, so the owner ids of this table start as 3,
        // 7, 3. Code that took a group's rows for one unbroken run would lose the 8000 row.
        addRows(data.list2, 7, {{"6000", "2", "S355"}});
        addRows(data.list2, 3, {{"8000", "1", "S235"}});
        // The one purchase row belongs to group 7, so the third grid is empty when the dialog
        // opens on group 3.
        addRows(data.list3, 7, {{"12000", "20", "48.50"}});
    }
    static void addRows(DlgCSP2Table& table, int id, const Rows& rows) { table.appendGroupRows(id, rowsOf(rows)); }

    // Runs the launcher with `steps` in the dialog, which then ends with
    // `button`; message boxes of the dialog are answered and recorded.
    bool run(const std::function<void(D&)>& steps, int button = ui::id::ok) {
        // Proves that the handler ran. Without it a launcher that returned without showing the
        // dialog would skip the steps, and with them the checks inside.
        bool opened = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            D& d = static_cast<D&>(w);
            steps(d);
            // The steps may have closed the dialog themselves; clicking a button is right only
            // while it is still open.
            if (d.isLive() && d.isVisible()) {
                EXPECT_TRUE(driver.click(d, button));
            }
        });
        // Both captions the dialog uses for its messages are covered: 620 for the dialog itself,
        // 1900 for a refused group name. Each box is stored as "caption|text", the form the tests
        // compare with. The caption is captured by value because the handler fires after the loop
        // variable has gone.
        for (int caption : {620, 1900})
            driver.onMessageBox(text(caption), [this, caption](const ui::MessageBoxRequest& r) {
                boxes.push_back(text(caption) + "|" + r.text);
                return ui::id::ok;
            });
        // Runs the dialog to its end, so the handlers above do their work during this call. The
        // result tells OK (true) from cancel (false).
        const bool ok = StartDlgCSP2(data);
        EXPECT_TRUE(opened);
        return ok;
    }
    // The file dialog with `title` answers `answer` (a system path below the
    // library, or "" to cancel) and records what it was asked.
    void answerFileDialog(int title, std::function<std::string(const ui::FileDialogRequest&)> answer) {
        // `answer` is copied into the handler, which is called long after this function has
        // returned. Whatever the answer itself captures by reference must still live then, so
        // tests declare those variables before calling run.
        driver.onFileDialog(text(title), [this, answer](ui::FileDialogRequest& r) {
            // Recorded before the answer is written into the request, so asked[i].fileName is the
            // name the dialog proposed, not the one chosen.
            asked.push_back(r);
            const std::string chosen = answer(r);
            // An empty answer stands for the cancel button; the request keeps its proposed name.
            if (chosen.empty()) return false;
            r.fileName = chosen;
            return true;
        });
    }
    // Expected paths go through the same conversion as the paths the dialogs work with, so whole
    // strings can be compared.
    std::string libSystem(const std::string& relative) const { return files::toSystem(lib(relative)); }
    static Rows shownRows(D& d, int grid) {
        Rows out;
        // Grid rows count from 1 up to and including rowCount, while the rows of the record count
        // from 0.
        for (int r = 1; r <= d.grids[grid].rowCount(); ++r) {
            Kry_StringArray texts;
            d.grids[grid].getRowTexts(r, texts);
            std::vector<std::string> row;
            for (const auto& t : texts) row.push_back(t.str());
            out.push_back(row);
        }
        return out;
    }
    // Types as a user would: click the cell, type, press Enter. The typed text takes the place of
    // the old one. Column comes before row and both count from 1, so (d, 1, 2, 1, "9") sets the
    // count in the first stock row. A failing ASSERT leaves this helper but not the calling test.
    void typeIntoCell(D& d, int grid, int col, int row, const std::string& value) {
        Kry_Spread& g = d.grids[grid];
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(col, row).center()));
        ASSERT_TRUE(driver.type(value));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    }
    // Takes the position in the list, not the group id: index 1 selects group 7.
    void chooseGroup(D& d, int index) { ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kGroupList), index)); }
    // The report of the all-groups button, line by line.
    std::vector<std::string> runReport(D& d) {
        std::vector<std::string> lines;
        std::string title;
        // Registered before the click because the report opens, is read and is closed while that
        // click is still running. When the click returns, `title` and `lines` are filled.
        driver.onDialog(kDlgInfoTemplate, [&](ui::Window& w) {
            title = w.text();
            const std::string all = static_cast<ui::Dialog&>(w).itemText(kDlgInfoText);
            size_t start = 0;
            // Splits at line feeds and keeps empty lines, which the report uses as spacers:
            // "a\n\nb" becomes "a", "" and "b".
            for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
                lines.push_back(all.substr(start, nl - start));
            // The piece after the last line feed is added even when it is empty, so n line feeds
            // give n + 1 lines.
            lines.push_back(all.substr(start));
            EXPECT_EQ(static_cast<ui::Dialog&>(w).itemText(ui::id::ok), text(285));
            EXPECT_TRUE(driver.click(w, ui::id::ok));
        });
        EXPECT_TRUE(driver.click(d, D::kAllGroups));
        EXPECT_EQ(title, text(652));
        return lines;
    }
    // Builds the expected date text in the local time zone of the machine, so a test does not
    // depend on the zone it runs in.
    static std::string localDate(std::time_t t) {
        std::tm local{};
        ::localtime_r(&t, &local);
        char buffer[128];
        std::strftime(buffer, sizeof buffer, "%d %B, %Y (%H:%M)", &local);
        return buffer;
    }

    // Every group holds the rows it held in `before` (storing the shown
    // group moves its rows to the end of each table, which is no change).
    void expectSameGroups(const DlgCSP2Data& before) {
        // Comparing ids and names first covers added, removed or reordered groups. The loop below
        // walks the ids of `before` and would not notice an extra group.
        EXPECT_EQ(data.groupIds, before.groupIds);
        EXPECT_EQ(data.groupNames, before.groupNames);
        for (int i = 0; i < before.groupIds.length(); ++i) {
            const int id = before.groupIds[i];
            EXPECT_EQ(plain(data.list1.groupRows(id)), plain(before.list1.groupRows(id)));
            EXPECT_EQ(plain(data.list2.groupRows(id)), plain(before.list2.groupRows(id)));
            EXPECT_EQ(plain(data.list3.groupRows(id)), plain(before.list3.groupRows(id)));
        }
    }

    // Handed to StartDlgCSP2 as the caller's record. What it holds after run is what OK stored or
    // cancel left alone.
    DlgCSP2Data data;
    // File dialog requests in the order they came, cancelled ones included.
    std::vector<ui::FileDialogRequest> asked;
};

// ---------------------------------------------------------------------------
// Opening, groups, rows and OK
// ---------------------------------------------------------------------------

TEST_F(CuttingStockTest, OpensOnTheFirstGroupWithEveryRowOfItAndItsTitles) {
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_EQ(d.text(), text(620));
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kGroupList)), (std::vector<std::string>{"IPE 200", "HEA 160"}));
        EXPECT_EQ(in<ui::ComboBox>(d, D::kGroupList).curSel(), 0);
        // The id of the group, not its index: the entry at index 0 has id 3.
        EXPECT_EQ(d.currentGroupId, 3);
        EXPECT_EQ(shownRows(d, 0), (Rows{{"B1", "5200", "4"}, {"B2", "3150", "6"}}));
        // Both stock rows of group 3, although a row of group 7 lies between
        // them; only the first three texts show.
        EXPECT_EQ(shownRows(d, 1), (Rows{{"12000", "8", "S235"}, {"8000", "1", "S235"}}));
        // Group 3 has no purchase row; the row in that table belongs to group 7.
        EXPECT_TRUE(shownRows(d, 2).empty());
        Kry_StringArray titles;
        d.grids[1].getColumnHeaders(titles);
        EXPECT_EQ(titles, (Kry_StringArray{"Length", "Count", "Material"}));
        for (const Kry_Spread& g : d.grids) {
            EXPECT_EQ(g.colCount(), 3);
            // Column 4 would be the place of the "Hidden" header, so asking for it must fail.
            EXPECT_FALSE(g.ssGetBool(4)) << "no header column";
        }
        EXPECT_EQ(d.itemText(D::kAllGroups), text(629));
        EXPECT_FALSE(shown(d, D::kAskFileName));
        for (int id : {D::kAddGroup, D::kRemoveGroup, D::kAddRow1, D::kDeleteRow3, D::kOpenPurchase, D::kSavePurchase})
            EXPECT_TRUE(enabled(d, id)) << id;
        EXPECT_EQ(d.itemText(D::kFrame2), text(626));
        expectTidyLayout(d, "cutting_stock");
    }));
}

TEST_F(CuttingStockTest, EditsOfEachGroupComeBackOnOkWithTheTextsBeyondTheThirdKept) {
    ASSERT_TRUE(run([&](D& d) {
        typeIntoCell(d, 1, 2, 1, "9");
        // Changing the group has to store the grids before it fills them again. The 9 typed above
        // would otherwise be lost, which the check after the return to group 3 would show.
        chooseGroup(d, 1);
        EXPECT_EQ(d.currentGroupId, 7);
        EXPECT_EQ(shownRows(d, 2), (Rows{{"12000", "20", "48.50"}}));
        typeIntoCell(d, 0, 3, 1, "10");
        chooseGroup(d, 0);
        EXPECT_EQ(shownRows(d, 1), (Rows{{"12000", "9", "S235"}, {"8000", "1", "S235"}}));
        // A row added above the five-text row: its hidden texts stay with it.
        ASSERT_TRUE(driver.clickAt(d.grids[1], d.grids[1].cellRect(1, 1).center()));
        // Inserted directly in the grid, with the new row taking position 1 and the five-text row
        // moving to 2. Had the hidden texts been kept by row number, "batch 4" and "yard" would
        // now belong to the new row.
        d.grids[1].insertRow(1, false, false);
        typeIntoCell(d, 1, 1, 1, "4000");
    }));
    // Each stored group's rows come at the end, in grid order.
    EXPECT_EQ(plain(data.list1.groupRows(7)), (Rows{{"P1", "4100", "10"}}));
    EXPECT_EQ(plain(data.list2.groupRows(3)),
              (Rows{{"4000", "", ""}, {"12000", "9", "S235", "batch 4", "yard"}, {"8000", "1", "S235"}}));
    EXPECT_EQ(plain(data.list2.groupRows(7)), (Rows{{"6000", "2", "S355"}}));
    // Traced through the steps, the owner ids start as 3, 7, 3. Leaving group 3 stores its two
    // rows at the end: 7, 3, 3. Leaving group 7 gives 3, 3, 7. OK stores group 3 again, now with
    // three rows: 7, 3, 3, 3.
    EXPECT_EQ(data.list2.rowGroupIds, (AcArray<int>{7, 3, 3, 3}));
}

TEST_F(CuttingStockTest, CancelLeavesTheCallersRecordAsItWas) {
    // A deep copy, so changes to `data` cannot reach it.
    const DlgCSP2Data before = data;
    EXPECT_FALSE(run([&](D& d) {
        // One edited cell and one removed group: cancel has to drop changes to the rows as well as
        // to the group list.
        typeIntoCell(d, 0, 1, 1, "X9");
        ASSERT_TRUE(driver.click(d, D::kRemoveGroup));
    }, ui::id::cancel));
    // Compares the whole record, row order included. Unlike after OK, not even the move of a
    // group's rows to the end of a table is allowed here.
    EXPECT_TRUE(data == before);
}

TEST_F(CuttingStockTest, RowButtonsAddTheFirstRowOfAnEmptyGridAndDeleteTheCurrentRow) {
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_EQ(d.grids[2].rowCount(), 0);
        // An empty grid has no current row to add a row next to, so this case is tried on its own.
        ASSERT_TRUE(driver.click(d, D::kAddRow3));
        ASSERT_EQ(d.grids[2].rowCount(), 1) << "the first row of an empty grid";
        typeIntoCell(d, 2, 1, 1, "15000");
        ASSERT_TRUE(driver.click(d, D::kAddRow3));
        EXPECT_EQ(d.grids[2].rowCount(), 2);
        // Delete the current row of table 1: the second.
        ASSERT_TRUE(driver.clickAt(d.grids[0], d.grids[0].cellRect(1, 2).center()));
        // Deletion works on the current row, which the click before made row 2, "B2". Row 1 must
        // stay.
        ASSERT_TRUE(driver.click(d, D::kDeleteRow1));
        EXPECT_EQ(shownRows(d, 0), (Rows{{"B1", "5200", "4"}}));
        // Group 7 has one stock row where group 3 had two with hidden texts:
        // a row added at its end starts empty, with nothing of group 3's.
        chooseGroup(d, 1);
        ASSERT_TRUE(driver.clickAt(d.grids[1], d.grids[1].cellRect(1, 1).center()));
        ASSERT_TRUE(driver.click(d, D::kAddRow2));
        EXPECT_EQ(shownRows(d, 1), (Rows{{"6000", "2", "S355"}, {"", "", ""}}));
    }));
    EXPECT_EQ(plain(data.list2.groupRows(7)), (Rows{{"6000", "2", "S355"}, {"", "", ""}}));
    // The second click added its row below the first. Rows left blank are stored as three empty
    // texts, not dropped.
    EXPECT_EQ(plain(data.list3.groupRows(3)), (Rows{{"15000", "", ""}, {"", "", ""}}));
    EXPECT_EQ(plain(data.list1.groupRows(3)), (Rows{{"B1", "5200", "4"}}));
}

TEST_F(CuttingStockTest, AddGroupTakesTheNextIdAndRefusesNamesThatCannotBeFolders) {
    std::vector<std::string> names = {"a:b", "..", "Beams 2"};
    size_t next = 0;
    // Each opening of the name dialog takes the next entry of `names`. The three clicks on the add
    // button below open it three times, matching the three names.
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& input = static_cast<DlgInputText&>(w);
        EXPECT_EQ(input.text(), text(631));
        EXPECT_EQ(input.itemText(DlgInputText::labelId), text(632));
        EXPECT_EQ(input.itemText(DlgInputText::editId), text(171));
        auto& edit = in<ui::Edit>(w, DlgInputText::editId);
        ASSERT_TRUE(driver.click(edit));
        // The field opens with a proposed name, text 171. Selecting from 0 to -1 marks all of it,
        // so the typed name replaces it instead of being added to it.
        edit.setSelection(0, -1);
        ASSERT_TRUE(driver.type(names[next++]));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(run([&](D& d) {
        typeIntoCell(d, 0, 1, 1, "B9");
        // The first two openings end in a refusal and add nothing; the third adds "Beams 2" and
        // selects it at index 2.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.click(d, D::kAddGroup));
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kGroupList)),
                  (std::vector<std::string>{"IPE 200", "HEA 160", "Beams 2"}));
        EXPECT_EQ(in<ui::ComboBox>(d, D::kGroupList).curSel(), 2);
        // New ids follow the highest one in use: 7 + 1 = 8. The number of groups plays no part, or
        // this would be 3.
        EXPECT_EQ(d.currentGroupId, 8);
        EXPECT_TRUE(shownRows(d, 0).empty());
    }));
    ASSERT_EQ(boxes.size(), 2u) << "one warning for each refused name";
    // Two different messages: 1904 for the colon in "a:b", 1903 for the name "..".
    EXPECT_EQ(boxes[0], text(1900) + "|" + text(1904));
    EXPECT_EQ(boxes[1], text(1900) + "|" + text(1903));
    EXPECT_EQ(data.groupIds, (AcArray<int>{3, 7, 8}));
    EXPECT_EQ(data.groupNames, (Kry_StringArray{"IPE 200", "HEA 160", "Beams 2"}));
    EXPECT_EQ(plain(data.list1.groupRows(3)), (Rows{{"B9", "5200", "4"}, {"B2", "3150", "6"}}))
        << "the group shown before was stored";
}

TEST_F(CuttingStockTest, RemovingGroupsSelectsTheNeighbourAndTheLastLeavesEmptyGrids) {
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.click(d, D::kRemoveGroup));
        // The selection stays at index 0, but after the removal that index means the former second
        // entry, group 7.
        EXPECT_EQ(in<ui::ComboBox>(d, D::kGroupList).curSel(), 0);
        EXPECT_EQ(d.currentGroupId, 7);
        EXPECT_EQ(shownRows(d, 0), (Rows{{"P1", "4100", "8"}}));
        ASSERT_TRUE(driver.click(d, D::kRemoveGroup));
        // The id -1 means that no group is selected; the row and file buttons have to cope with
        // that state.
        EXPECT_EQ(d.currentGroupId, -1);
        EXPECT_EQ(in<ui::ComboBox>(d, D::kGroupList).count(), 0);
        for (const Kry_Spread& g : d.grids) EXPECT_EQ(g.rowCount(), 0);
        // Nothing is selected: remove, open and save do nothing (a file
        // dialog would fail the test).
        ASSERT_TRUE(driver.click(d, D::kRemoveGroup));
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        ASSERT_TRUE(driver.click(d, D::kSavePurchase));
    }));
    EXPECT_TRUE(data.groupIds.isEmpty());
    EXPECT_TRUE(data.groupNames.isEmpty());
    // Rows and owner ids are parallel arrays, so both must be emptied together.
    for (const DlgCSP2Table* t : {&data.list1, &data.list2, &data.list3}) {
        EXPECT_EQ(t->rows.length(), 0);
        EXPECT_EQ(t->rowGroupIds.length(), 0);
    }
    // With no group selected, open and save must return before they create a folder for one.
    EXPECT_FALSE(exists("Cutting Stock"));
}

TEST_F(CuttingStockTest, RemovingTheLastEntrySelectsTheOneBeforeIt) {
    ASSERT_TRUE(run([&](D& d) {
        chooseGroup(d, 1);
        ASSERT_TRUE(driver.click(d, D::kRemoveGroup));
        // Index 1 was the last entry and no longer exists, so the selection falls back to 0.
        EXPECT_EQ(in<ui::ComboBox>(d, D::kGroupList).curSel(), 0);
        EXPECT_EQ(d.currentGroupId, 3);
    }));
    EXPECT_EQ(data.groupIds, (AcArray<int>{3}));
    EXPECT_EQ(data.list3.rows.length(), 0) << "group 7's purchase row went with it";
}

// ---------------------------------------------------------------------------
// Saving lists
// ---------------------------------------------------------------------------

TEST_F(CuttingStockTest, SavingWithoutAskingNumbersOnFromTheHighestStockFile) {
    // In this mode the all-groups button saves the stock lists instead of showing the report.
    data.stockOnly = true;
    data.groupIds = AcArray<int>{3};
    data.groupNames = Kry_StringArray{"IPE 200"};
    // Numbering goes on from the highest number, not from the first gap or the file count: with 2
    // and 7 present the next is 8, then 9. "Stockpile" has no number after "Stock" and does not
    // count.
    put("Cutting Stock/IPE 200/Stock2.shp", "old\r\n");
    put("Cutting Stock/IPE 200/Stock7.shp", "old\r\n");
    put("Cutting Stock/IPE 200/Stockpile.shp", "not numbered\r\n");
    ASSERT_TRUE(run([&](D& d) {
        // With the box unticked no file dialog may appear, and this test registers no answer for
        // one.
        EXPECT_FALSE(driver.findAs<ui::Button>(d, D::kAskFileName)->check() == ui::CheckState::checked);
        ASSERT_TRUE(driver.click(d, D::kAllGroups));
        ASSERT_TRUE(driver.click(d, D::kAllGroups));
    }));
    // One line per row, its texts joined by the separator and ended by CR LF. The two hidden texts
    // are written as well, so saving loses nothing that the grid does not show. The second row has
    // three texts and gets no trailing separators.
    const std::string lines = "12000" + S + "8" + S + "S235" + S + "batch 4" + S + "yard\r\n8000" + S + "1" + S +
                              "S235\r\n";
    EXPECT_EQ(slurp("Cutting Stock/IPE 200/stock8.shp"), lines);
    EXPECT_EQ(slurp("Cutting Stock/IPE 200/stock9.shp"), lines);
    // The new files start with a lower-case "stock" and the old ones with a capital; both are
    // counted, so the result is 9. The folder is passed with its closing backslash and the
    // extension without a dot.
    EXPECT_EQ(DlgCSP2::highestStockNumber(libSystem("Cutting Stock/IPE 200") + "\\", "shp"), 9);
    EXPECT_EQ(slurp("Cutting Stock/IPE 200/Stock7.shp"), "old\r\n");
}

TEST_F(CuttingStockTest, TheSaveDialogProposesTheNextNumberAndTheTypedNameIsLowerCasedWithItsExtension) {
    put("Cutting Stock/HEA 160/Stock3.buy", "old\r\n");
    // Typed without extension, in capitals with it, and in capitals with
    // another one; the folder keeps its letter case.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"Reserve", "reserve.buy"}, {"MAIN.BUY", "main.buy"}, {"Order.TXT", "order.txt.buy"}};
    // Picks one typed name per save. "Order.TXT" shows the rule: in lower case it is "order.txt",
    // which does not end in ".buy", so ".buy" is added to it and ".txt" stays.
    size_t next = 0;
    answerFileDialog(619, [&](const ui::FileDialogRequest&) {
        return libSystem("Cutting Stock/HEA 160/") + typed[next++].first;
    });
    ASSERT_TRUE(run([&](D& d) {
        // Group 7 is the one with a purchase row, so the saved files have content to compare.
        chooseGroup(d, 1);
        for (size_t i = 0; i < typed.size(); ++i) ASSERT_TRUE(driver.click(d, D::kSavePurchase));
    }));
    ASSERT_EQ(asked.size(), 3u);
    const ui::FileDialogRequest& r = asked[0];
    EXPECT_EQ(r.mode, ui::FileDialogMode::save);
    // Stock3.buy is there already, so 4 is proposed, together with the full path of the group's
    // folder.
    EXPECT_EQ(r.fileName, libSystem("Cutting Stock/HEA 160/") + "Stock4.buy");
    EXPECT_EQ(r.filter, text(627) + " (*.buy)|*.buy||");
    EXPECT_EQ(r.defaultExtension, "buy");
    EXPECT_TRUE(r.overwritePrompt);
    for (const auto& [name, file] : typed)
        EXPECT_EQ(slurp("Cutting Stock/HEA 160/" + file), "12000" + S + "20" + S + "48.50\r\n") << name;
}

TEST_F(CuttingStockTest, ACancelledFileDialogChangesNothing) {
    // Different from the rows in the grid, so an open that went ahead despite the cancel would
    // show.
    put("Cutting Stock/IPE 200/Stock1.shp", "1" + S + "2" + S + "3\r\n");
    answerFileDialog(618, [](const ui::FileDialogRequest&) { return std::string(); });
    answerFileDialog(619, [](const ui::FileDialogRequest&) { return std::string(); });
    const DlgCSP2Data before = data;
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        ASSERT_TRUE(driver.click(d, D::kSaveStock));
        EXPECT_EQ(shownRows(d, 1), (Rows{{"12000", "8", "S235"}, {"8000", "1", "S235"}}));
    }));
    EXPECT_EQ(asked.size(), 2u);
    // Compares the rows of the group and not the whole record, because OK has moved them to the
    // end of the table.
    EXPECT_EQ(plain(data.list2.groupRows(3)), plain(before.list2.groupRows(3)));
    EXPECT_EQ(test_support::namesIn(lib("Cutting Stock/IPE 200")), (std::set<std::string>{"Stock1.shp"}));
}

TEST_F(CuttingStockTest, ATextHoldingTheSeparatorIsNotSavedAndNothingIsWritten) {
    // Puts the separator inside the count of the first stock row. Written out, "8" and "9" would
    // read back as two texts and push the rest one column on.
    data.list2.rows[0][1] = Kry_String("8" + S + "9");
    // Accepts the proposed name, so the save can fail because of the text alone.
    answerFileDialog(619, [&](const ui::FileDialogRequest& r) { return r.fileName; });
    ASSERT_TRUE(run([&](D& d) { ASSERT_TRUE(driver.click(d, D::kSaveStock)); }));
    EXPECT_NE(cad::printedText().find("Save failed\n"), std::string::npos);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests whether the string starts with the given text. The message goes
    // on after its first line, and the reason, text 643, is searched for separately.
    EXPECT_EQ(boxes[0].rfind(text(620) + "|" + text(640) + "\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(text(643)), std::string::npos);
    // The refusal must come before a file is created, so not even an empty one is left.
    EXPECT_TRUE(test_support::namesIn(lib("Cutting Stock/IPE 200")).empty());
}

TEST_F(CuttingStockTest, AGroupFolderThatCannotBeMadeIsSaidAndNoTableChanges) {
    // A plain file takes the name of the parent folder, so no group folder can be created below
    // it.
    put("Cutting Stock", "a file where the folder would be\r\n");
    const DlgCSP2Data before = data;
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        ASSERT_TRUE(driver.click(d, D::kSavePurchase));
    }));
    // One box for open and one for save: both need the folder before they can ask for a file.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], text(620) + "|" + text(641) + "\n" + libSystem("Cutting Stock/IPE 200/"));
    EXPECT_TRUE(asked.empty()) << "no file dialog";
    expectSameGroups(before);
}

// ---------------------------------------------------------------------------
// Opening lists
// ---------------------------------------------------------------------------

TEST_F(CuttingStockTest, OpenProposesTheNewestFileAndReplacesOnlyTheShownGroupsRows) {
    put("Cutting Stock/IPE 200/Stock1.shp", "1" + S + "1\r\n");
    put("Cutting Stock/IPE 200/Stock2.shp", "2\r\n");
    put("Cutting Stock/IPE 200/Stock3.shp", "3\r\n");
    // The times decide which file is newest, a larger number being later. Stock2 and Stock3 share
    // 900 to test a tie, in which the highest number does not win.
    setTime("Cutting Stock/IPE 200/Stock1.shp", 500);
    setTime("Cutting Stock/IPE 200/Stock2.shp", 900);
    setTime("Cutting Stock/IPE 200/Stock3.shp", 900);
    // Three kinds of line: four texts, a single text, and two separators alone, which make three
    // empty texts. Rows shorter than the grid are filled up to three texts.
    put("Cutting Stock/IPE 200/order.shp", "4000" + S + "2" + S + "S235" + S + "lot 7\r\nshort\r\n" + S + S + "\r\n");
    // The oldest file, so it is not the one proposed; it is loaded because the answer below names
    // it.
    setTime("Cutting Stock/IPE 200/order.shp", 100);
    std::string proposed;
    answerFileDialog(618, [&](const ui::FileDialogRequest& r) {
        proposed = r.fileName;
        return libSystem("Cutting Stock/IPE 200/ORDER.SHP");
    });
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        EXPECT_EQ(shownRows(d, 1), (Rows{{"4000", "2", "S235"}, {"short", "", ""}, {"", "", ""}}));
    }));
    // Of the two latest files the first found; the name typed in capitals
    // opens the lower-case file.
    EXPECT_EQ(proposed, libSystem("Cutting Stock/IPE 200/") + "Stock2.shp");
    EXPECT_EQ(asked[0].mode, ui::FileDialogMode::open);
    EXPECT_TRUE(asked[0].fileMustExist);
    EXPECT_EQ(asked[0].filter, text(626) + " (*.shp)|*.shp||");
    // The fourth text of the first row is kept; group 7 is untouched.
    EXPECT_EQ(plain(data.list2.groupRows(3)),
              (Rows{{"4000", "2", "S235", "lot 7"}, {"short", "", ""}, {"", "", ""}}));
    EXPECT_EQ(plain(data.list2.groupRows(7)), (Rows{{"6000", "2", "S355"}}));
}

TEST_F(CuttingStockTest, OpenWithoutListFilesProposesThePatternAndAnUnreadableFileChangesNothing) {
    std::vector<std::string> proposed;
    answerFileDialog(618, [&](const ui::FileDialogRequest& r) {
        proposed.push_back(r.fileName);
        // The first open is cancelled, which leaves one failed load and so exactly one message box
        // to count. The large file is created inside the second answer, after the proposal has
        // been made.
        if (proposed.size() == 1) return std::string();
        // A file the line reader refuses: over its 64 MiB (sparse, no disk
        // taken).
        put("Cutting Stock/IPE 200/huge.shp", "");
        // 64u << 20 is 67,108,864 bytes, and the added byte puts the file just past the limit of
        // the reader.
        std::filesystem::resize_file(lib("Cutting Stock/IPE 200/huge.shp"), (64u << 20) + 1);
        return libSystem("Cutting Stock/IPE 200/huge.shp");
    });
    const DlgCSP2Data before = data;
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        ASSERT_TRUE(driver.click(d, D::kOpenStock));
        EXPECT_EQ(shownRows(d, 1), (Rows{{"12000", "8", "S235"}, {"8000", "1", "S235"}}));
    }));
    ASSERT_EQ(proposed.size(), 2u);
    // With no list file in the folder there is nothing newest to propose, so the file name field
    // holds the pattern.
    EXPECT_EQ(proposed[0], libSystem("Cutting Stock/IPE 200/") + "*.shp");
    EXPECT_NE(cad::printedText().find("Load failed\n"), std::string::npos);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text(620) + "|" + text(639) + "\n" + libSystem("Cutting Stock/IPE 200/huge.shp"));
    expectSameGroups(before);
}

// ---------------------------------------------------------------------------
// All groups: the report and stock-only mode
// ---------------------------------------------------------------------------

TEST_F(CuttingStockTest, AReportOfTwoGroupsWithoutListsHasNineLines) {
    std::vector<std::string> report;
    ASSERT_TRUE(run([&](D& d) { report = runReport(d); }));
    const std::string rule(116, '-');
    const auto missing = [&](int text1, const std::string& group) {
        return text(text1) + " " + text(634) + " \"" + group + "\".";
    };
    // Each group gives a rule, the stock line, an empty line and the purchase line, and a last
    // rule closes the report: 2 * 4 + 1 = 9 lines.
    EXPECT_EQ(report, (std::vector<std::string>{rule, missing(633, "IPE 200"), "", missing(637, "IPE 200"), rule,
                                                missing(633, "HEA 160"), "", missing(637, "HEA 160"), rule}));
    EXPECT_EQ(plain(data.list2.groupRows(3)), (Rows{{"12000", "8", "S235", "batch 4", "yard"}, {"8000", "1", "S235"}}))
        << "a group without lists keeps its rows";
}

TEST_F(CuttingStockTest, TheReportLoadsTheNewestListsOfEveryGroupAndNamesThemWithTheirDates) {
    // The newest file is chosen by its time, and its name need not be numbered: "Purchase.buy"
    // wins over "old.buy". Stock and purchase lists are looked up apart, by extension.
    put("Cutting Stock/IPE 200/Stock1.shp", "1\r\n");
    put("Cutting Stock/IPE 200/stock4.shp", "12000" + S + "3" + S + "S235\r\n");
    put("Cutting Stock/IPE 200/old.buy", "9\r\n");
    put("Cutting Stock/IPE 200/Purchase.buy", "15000" + S + "10" + S + "60.20\r\n");
    put("Cutting Stock/HEA 160/Stock1.shp", "6000" + S + "5" + S + "S355\r\n");
    setTime("Cutting Stock/IPE 200/Stock1.shp", 1000);
    // 200 days, 9 hours and 5 minutes, so the hours and minutes of the printed date are tested as
    // well as the day.
    setTime("Cutting Stock/IPE 200/stock4.shp", 86400 * 200 + 3600 * 9 + 60 * 5);
    setTime("Cutting Stock/IPE 200/old.buy", 10);
    setTime("Cutting Stock/IPE 200/Purchase.buy", 86400 * 31);
    setTime("Cutting Stock/HEA 160/Stock1.shp", 86400 * 340);
    std::vector<std::string> report;
    ASSERT_TRUE(run([&](D& d) {
        report = runReport(d);
        // The shown group shows what was loaded.
        EXPECT_EQ(shownRows(d, 1), (Rows{{"12000", "3", "S235"}}));
    }));
    const std::string rule(116, '-');
    // Builds the line for a list that was found. The seconds are the ones given to setTime, which
    // count from kEpoch2026; localDate needs the full time, hence the sum.
    const auto found = [&](int kind, const std::string& file, const std::string& group, long seconds) {
        return text(kind) + " \"" + file + "\" " + text(634) + " \"" + group + "\" " + text(636) +
               localDate(seconds + kEpoch2026);
    };
    EXPECT_EQ(report, (std::vector<std::string>{
                          rule, found(635, "stock4.shp", "IPE 200", 86400 * 200 + 3600 * 9 + 60 * 5), "",
                          found(638, "Purchase.buy", "IPE 200", 86400 * 31), rule,
                          found(635, "Stock1.shp", "HEA 160", 86400 * 340), "",
                          text(637) + " " + text(634) + " \"HEA 160\".", rule}));
    // The loaded list replaces both former rows of the group rather than being added to them.
    EXPECT_EQ(plain(data.list2.groupRows(3)), (Rows{{"12000", "3", "S235"}}));
    EXPECT_EQ(plain(data.list3.groupRows(3)), (Rows{{"15000", "10", "60.20"}}));
    EXPECT_EQ(plain(data.list2.groupRows(7)), (Rows{{"6000", "5", "S355"}}));
    EXPECT_EQ(plain(data.list3.groupRows(7)), (Rows{{"12000", "20", "48.50"}})) << "no purchase list: kept";
}

TEST_F(CuttingStockTest, ANewestListThatCannotBeReadIsNamedInTheReportAndItsTableKept) {
    data.groupIds = AcArray<int>{3};
    data.groupNames = Kry_StringArray{"IPE 200"};
    put("Cutting Stock/IPE 200/big.shp", "");
    // Grown from an empty file to one byte over the reader's limit, which makes the newest list
    // unreadable.
    std::filesystem::resize_file(lib("Cutting Stock/IPE 200/big.shp"), (64u << 20) + 1);
    std::vector<std::string> report;
    ASSERT_TRUE(run([&](D& d) { report = runReport(d); }));
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[1], text(639) + " \"big.shp\" " + text(634) + " \"IPE 200\".");
    EXPECT_EQ(plain(data.list2.groupRows(3)), (Rows{{"12000", "8", "S235", "batch 4", "yard"}, {"8000", "1", "S235"}}));
}

TEST_F(CuttingStockTest, StockOnlyModeOffersTheStockListAloneAndAsksForEachFileWhenTold) {
    data.stockOnly = true;
    // One answer per group, in list order: "first" for IPE 200, and an empty one that cancels for
    // HEA 160.
    std::vector<std::string> answers = {"first", ""};
    size_t next = 0;
    answerFileDialog(619, [&](const ui::FileDialogRequest&) {
        const std::string a = answers[next++];
        // The empty answer must stay empty: with the folder put in front it would no longer count
        // as a cancel.
        return a.empty() ? a : files::toSystem(lib("Cutting Stock/IPE 200/")) + a;
    });
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_EQ(d.itemText(D::kAllGroups), text(628));
        EXPECT_TRUE(shown(d, D::kAskFileName));
        EXPECT_EQ(d.itemText(D::kAskFileName), text(630));
        // Whatever belongs to members, purchase lists or changing the groups is switched off.
        // Choosing a group and working on its stock rows stay possible.
        for (int id : {D::kAddGroup, D::kRemoveGroup, D::kListsFrame, D::kFrame1, D::kFrame3, D::kGrid1, D::kGrid3,
                       D::kAddRow1, D::kDeleteRow1, D::kAddRow3, D::kDeleteRow3, D::kOpenPurchase, D::kSavePurchase})
            EXPECT_FALSE(enabled(d, id)) << id;
        for (int id : {D::kGroupList, D::kFrame2, D::kGrid2, D::kAddRow2, D::kDeleteRow2, D::kOpenStock, D::kSaveStock,
                       D::kAllGroups, D::kAskFileName})
            EXPECT_TRUE(enabled(d, id)) << id;
        // Ticked, the all-groups button asks for a file name for each group instead of numbering
        // on silently.
        ASSERT_TRUE(driver.check(in<ui::Button>(d, D::kAskFileName), ui::CheckState::checked));
        ASSERT_TRUE(driver.click(d, D::kAllGroups));
        expectTidyLayout(d, "cutting_stock_stock_only");
    }));
    // One question per group; the second was cancelled.
    ASSERT_EQ(asked.size(), 2u);
    // The folder of this group holds no stock file yet, so the proposed number is 1.
    EXPECT_EQ(asked[1].fileName, files::toSystem(lib("Cutting Stock/HEA 160/")) + "Stock1.shp");
    EXPECT_TRUE(exists("Cutting Stock/IPE 200/first.shp"));
    EXPECT_TRUE(test_support::namesIn(lib("Cutting Stock/HEA 160")).empty());
}

TEST_F(CuttingStockTest, TheDialogKeepsItsSizeAndCannotBeMadeSmallerThanItsTemplate) {
    ui::Size first{};
    ASSERT_TRUE(run([&](D& d) {
        // Asks for far less than the minimum; the dialog has to stop at minWidth and minHeight.
        ASSERT_TRUE(driver.resize(d, {10, 10}));
        EXPECT_EQ(d.windowRect().width(), d.minWidth);
        EXPECT_EQ(d.windowRect().height(), d.minHeight);
        ASSERT_TRUE(driver.resize(d, {d.minWidth + 300, d.minHeight + 200}));
        // Kept for the second run below, which must open at this size although it shows a new
        // dialog.
        first = d.windowRect().size();
        // The grids fill their frames, which share the width.
        const ui::Rect f1 = d.item(D::kFrame1)->rect(), f3 = d.item(D::kFrame3)->rect();
        const ui::Rect g1 = d.grids[0].rect(), g3 = d.grids[2].rect();
        // An intersection equal to the grid itself means that the grid lies wholly inside its
        // frame.
        EXPECT_TRUE(f1.intersect(g1) == g1 && f3.intersect(g3) == g3);
        EXPECT_GT(g1.width(), 250);
        EXPECT_EQ(d.item(D::kSavePurchase)->rect().right + 8, f3.right) << "list buttons below the grid's right end";
        expectTidyLayout(d, "cutting_stock_wide");
    }));
    ASSERT_TRUE(run([&](D& d) { EXPECT_EQ(d.windowRect().size(), first); }));
}

// ---------------------------------------------------------------------------
// The record and the optimisation entry
// ---------------------------------------------------------------------------

TEST_F(CuttingStockTest, TheOptimisationRecordsTheInputTheDialogPrepared) {
    ASSERT_TRUE(run([&](D& d) {
        // Gives group 3 a third member, which the journal line further down counts. Rows of the
        // fixture alone would not show that the edit reached the optimisation.
        ASSERT_TRUE(driver.click(d, D::kAddRow1));
        typeIntoCell(d, 0, 1, 3, "B3");
    }));
    // The plans show in the information dialog, one block per group.
    std::string shown, title;
    // Registered after run has ended, so this handler meets the dialog with the plans.
    driver.onDialog(kDlgInfoTemplate, [&](ui::Window& w) {
        title = w.text();
        shown = static_cast<ui::Dialog&>(w).itemText(kDlgInfoText);
        EXPECT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(runCuttingStockOptimisation(data));
    EXPECT_EQ(title, "Cutting plan");
    EXPECT_NE(shown.find("Cutting plan for \"IPE 200\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("Cutting plan for \"HEA 160\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("Plan written to Plan1.cut"), std::string::npos) << shown;
    const std::vector<std::string> lines = journalLines();
    // One line for the run, one for each of the two groups and one for each plan: 1 + 2 + 2 = 5.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"cutting stock run: 2 groups",
                                        "cutting stock group 3 \"IPE 200\": 3 members, 2 stock, 0 purchase",
                                        "cutting stock group 7 \"HEA 160\": 1 members, 1 stock, 1 purchase"}));
    // Checks how the line starts; the figures of the plan after the name are left open.
    EXPECT_EQ(lines[3].rfind("cutting stock plan \"IPE 200\": ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("cutting stock plan \"HEA 160\": ", 0), 0u) << lines[4];
}

TEST(CuttingStockRecord, GroupsKeepTheirRowsTogetherAndRemoveThemWithTheGroup) {
    DlgCSP2Data d;
    d.groupIds = AcArray<int>{2, 9};
    d.groupNames = Kry_StringArray{"a", "b"};
    // The highest id plus one: 9 + 1 = 10, although there are just two groups.
    EXPECT_EQ(d.newGroupId(), 10);
    d.list2.appendGroupRows(2, rowsOf({{"1"}, {"2"}}));
    d.list2.appendGroupRows(9, rowsOf({{"x"}}));
    // Replacing takes the group's rows out and appends the new ones at the end: the owner ids go
    // from 2, 2, 9 to 9, 2.
    d.list2.replaceGroupRows(2, rowsOf({{"3"}}));
    EXPECT_EQ(d.list2.rowGroupIds, (AcArray<int>{9, 2}));
    EXPECT_EQ(plain(d.list2.groupRows(2)), (Rows{{"3"}}));
    // The argument is an index, not an id: index 1 is group 9. After the removal index 0 is the
    // last one, so the same call then returns false.
    ASSERT_TRUE(d.removeGroup(1));
    EXPECT_FALSE(d.removeGroup(1));
    EXPECT_EQ(d.list2.rowGroupIds, (AcArray<int>{2}));
    // -1 says that no group has this id.
    EXPECT_EQ(d.groupIndex(9), -1);
    // A record without groups starts its ids at 1.
    EXPECT_EQ(DlgCSP2Data().newGroupId(), 1);
    DlgCSP2Data copy = d;
    EXPECT_TRUE(copy == d);
    // If the copy shared its row storage with `d`, this write would change both records and they
    // would still compare equal.
    copy.list2.rows[0][0] = "4";
    EXPECT_FALSE(copy == d) << "copies are deep";
}

}  // namespace
