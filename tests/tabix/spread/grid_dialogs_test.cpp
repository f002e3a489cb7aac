// The string-array grid dialog and the header editor, opened through their
// entry points and driven through the test driver on the real templates.
#include <gtest/gtest.h>

#include <vector>

#include "grid_fixture.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dlg_edit_headers.h"
#include "tabix/grid/dlg_string_array.h"
#include "ui/paint.h"

namespace gridtest {
namespace {

// Runs two modal dialogs from end to end: one edits rows of texts in a grid, the other edits a
// grid's header titles and sizes. Each test registers a handler with the driver before calling the
// entry point, because that call returns only after the handler has closed the dialog. The handler
// checks the window, types and clicks, and ends with OK or Cancel. The test then looks at what the
// caller got back. Sizes stored on closing go into a configuration folder that lasts for one test.
class StringArrayDialog : public ::testing::Test {
protected:
    // The desktop is shared by the whole process, so it is reset after each test to keep windows
    // and focus from reaching the next one.
    void TearDown() override { ui::desktop().reset(); }
    static Kry_Spread& gridOf(ui::Window& w) {
        auto* g = ui::testing::Driver::findAs<Kry_Spread>(w, DlgStringArrayGrid::frameId);
        EXPECT_NE(g, nullptr);
        return *g;
    }
    ConfigFolder config;
    ui::testing::Driver driver;
    Kry_StringArray titles{"Name", "Width", "Height"};
};

// The core library's call runs the dialog under the active window, which
// waits disabled meanwhile.
TEST_F(StringArrayDialog, RunsUnderTheActiveWindow) {
    // The frame has to accept the focus to become the active window, which the dialog then takes
    // as its owner.
    struct Frame : ui::Window {
        bool acceptsFocus() const override { return true; }
    };
    Frame frame;
    ASSERT_TRUE(frame.create(nullptr, 0, "Drawing", {0, 0, 800, 600}, ui::style::visible | ui::style::caption));
    ASSERT_TRUE(frame.setFocus());
    // The checks inside the handler count only if it runs; this flag proves that the dialog really
    // appeared.
    bool seen = false;
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        seen = true;
        EXPECT_EQ(w.owner(), &frame);
        EXPECT_FALSE(frame.isEnabled());
        // An ASSERT inside a handler leaves only the handler, not the test, so the test goes on
        // with the result of the entry point.
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    std::vector<Kry_StringArray> rows = {{"A", "1", "2"}};
    EXPECT_FALSE(startGridDialog(titles, {}, rows, true, "", "Plates"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(frame.isEnabled());
}

// A window deleted while it lives is destroyed as what it is: its own
// destroy handling stores its size.
TEST_F(StringArrayDialog, DeletedWhileItsWindowLivesItStillStoresItsSize) {
    {
        // Locals are destroyed in reverse order, so the resource scope outlives the dialog. The
        // inner braces end the dialog's life before the size store is read below.
        ModuleResourceScope scope;
        DlgStringArrayGrid dlg;
        dlg.columnTitles = titles;
        dlg.sizeKey = "DLG_DELETED_LIVE";
        ASSERT_TRUE(dlg.createModeless(nullptr));
    }
    EXPECT_EQ(readDlgSizeStore().sizes.count("DLG_DELETED_LIVE"), 1u);
}

TEST_F(StringArrayDialog, RowsOfTheWrongLengthAreNeitherShownNorReturned) {
    // Row B has two texts for three titles, so it is dropped and C moves up to grid row 2.
    std::vector<Kry_StringArray> rows = {{"A", "1", "2"}, {"B", "3"}, {"C", "5", "6"}};
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        EXPECT_EQ(w.text(), "Plates");
        EXPECT_EQ(g.colCount(), 3);
        EXPECT_EQ(g.rowCount(), 2);
        EXPECT_EQ(g.sheet().data(1, 2), "C");
        EXPECT_EQ(g.sheet().data(2, Kry_Spread::kHeader), "Width");
        EXPECT_TRUE(g.sheet().font(1, Kry_Spread::kHeader).bold);
        EXPECT_FALSE(g.ssGetBool(4)) << "no row titles: no header column";
        EXPECT_EQ(g.sheet().cellType(3, 2).maxLength, 200);
        EXPECT_TRUE(w.findDescendant(DlgStringArrayGrid::addId)->isVisible());
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(startGridDialog(titles, {}, rows, true, "", "Plates"));
    // On OK the caller's rows are rewritten from the grid, so the dropped row B is missing here as
    // well.
    const std::vector<Kry_StringArray> expected = {{"A", "1", "2"}, {"C", "5", "6"}};
    EXPECT_EQ(rows, expected);
    // Its size was stored under the default key when it closed.
    EXPECT_EQ(readDlgSizeStore().sizes.count("DLG_TABIX_STRINGARRAY"), 1u);
}

TEST_F(StringArrayDialog, EditsComeBackOnOkAndCancelKeepsTheRows) {
    std::vector<Kry_StringArray> rows = {{"A", "1", "2"}, {"B", "3", "4"}};
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        EXPECT_TRUE(g.ssGetBool(4)) << "row titles shown in a header column";
        EXPECT_EQ(g.sheet().data(Kry_Spread::kHeader, 2), "second");
        // Grid cells count from 1 and the rows from 0, so cell (2, 2) is rows[1][1]. Typing
        // replaces the "3" with "33" instead of adding to it.
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(2, 2).center()));
        ASSERT_TRUE(driver.type("33"));
        // The cell is still being edited when OK is clicked, so this also checks that closing
        // takes over the open edit.
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(startGridDialog(titles, {"first", "second"}, rows, true, "MY_TABLE", "t"));
    EXPECT_EQ(rows[1], (Kry_StringArray{"B", "33", "4"}));
    EXPECT_EQ(readDlgSizeStore().sizes.count("MY_TABLE"), 1u);

    // The second run starts from the edited rows. Its typed text is still pending when Cancel is
    // clicked and must not reach the caller.
    const std::vector<Kry_StringArray> before = rows;
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(1, 1).center()));
        ASSERT_TRUE(driver.type("changed"));
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_FALSE(startGridDialog(titles, {}, rows, true, "", "t"));
    EXPECT_EQ(rows, before);
}

TEST_F(StringArrayDialog, NoColumnTitlesRefusesWithoutADialog) {
    // There is one row but no column title, so the call has to return false and leave the row
    // where it is.
    std::vector<Kry_StringArray> rows = {{"A"}};
    // An unexpected dialog would fail this test through the driver.
    EXPECT_FALSE(startGridDialog({}, {}, rows, true, "", "t"));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(StringArrayDialog, AddAndRemoveRowsOrHideTheButtons) {
    std::vector<Kry_StringArray> rows = {{"A", "1", "2"}, {"B", "3", "4"}};
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        EXPECT_EQ(w.findDescendant(DlgStringArrayGrid::addId)->text(), dialString(606).str());
        // The click picks column 2 on purpose: after the add the active cell must be (2, 2), which
        // shows that the column is kept while the row moves down by one.
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(2, 1).center()));
        // Add: an empty row below row 1, the active cell moves into it.
        ASSERT_TRUE(driver.click(w, DlgStringArrayGrid::addId));
        EXPECT_EQ(g.rowCount(), 3);
        int c = 0, r = 0;
        g.ssGetActiveCell(c, r);
        EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 2));
        EXPECT_EQ(g.sheet().data(1, 2), "");
        EXPECT_EQ(g.sheet().data(1, 3), "B");
        EXPECT_TRUE(g.hasFocus());
        // Remove with the active cell on row 1 (A): the new row and B stay.
        g.ssSetActiveCell(1, 1);
        ASSERT_TRUE(driver.click(w, DlgStringArrayGrid::removeId));
        EXPECT_EQ(g.rowCount(), 2);
        // Row A is gone, so the empty row added before is now row 1 and B is row 2.
        EXPECT_EQ(g.sheet().data(1, 1), "");
        EXPECT_EQ(g.sheet().data(1, 2), "B");
        EXPECT_TRUE(g.ssGetEditMode()) << "the cell at the same place shows its text selected";
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(startGridDialog(titles, {}, rows, true, "", "t"));
    // A row left empty is still returned, as three empty texts, one for each column.
    const std::vector<Kry_StringArray> expected = {{"", "", ""}, {"B", "3", "4"}};
    EXPECT_EQ(rows, expected);

    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        EXPECT_FALSE(w.findDescendant(DlgStringArrayGrid::addId)->isVisible());
        EXPECT_FALSE(w.findDescendant(DlgStringArrayGrid::removeId)->isVisible());
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    // The false argument hides both the add and the remove button; the dialog still opens and can
    // be confirmed.
    ASSERT_TRUE(startGridDialog(titles, {}, rows, false, "", "t"));
}

TEST_F(StringArrayDialog, ResizingStretchesTheGridAndStopsAtTheTemplateSize) {
    std::vector<Kry_StringArray> rows = {{"A", "1", "2"}};
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        auto& dlg = static_cast<DlgStringArrayGrid&>(w);
        ui::Rect before = g.rect(), ok = w.findDescendant(ui::id::ok)->rect();
        ui::Rect add = w.findDescendant(DlgStringArrayGrid::addId)->rect();
        // The size at opening serves twice: as the base for the enlargement and as the smallest
        // size the dialog may take.
        ui::Size start = w.rect().size();
        ASSERT_TRUE(driver.resize(w, {start.width + 100, start.height + 40}));
        EXPECT_EQ(g.rect().width(), before.width() + 100);
        EXPECT_EQ(g.rect().height(), before.height() + 40);
        EXPECT_EQ(w.findDescendant(ui::id::ok)->rect().left, ok.left) << "OK keeps its left edge";
        EXPECT_EQ(w.findDescendant(ui::id::ok)->rect().top, ok.top + 40);
        EXPECT_EQ(w.findDescendant(DlgStringArrayGrid::addId)->rect().left, add.left + 100);
        // Equal widths follow the grid: three columns share the client width.
        EXPECT_EQ(g.ssGetColWidthInPixels(1), g.ssGetClientWidth() / 3);
        // 100 by 100 is below the limit, so the dialog stops at its opening size.
        ASSERT_TRUE(driver.resize(w, {100, 100}));
        EXPECT_EQ(w.rect().size(), dlg.minimumSize);
        EXPECT_EQ(dlg.minimumSize, start);
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_FALSE(startGridDialog(titles, {}, rows, true, "", "t"));
}

TEST_F(StringArrayDialog, MoreRowsThanFitBringTheScrollBarBesideTheColumnsNotOverThem) {
    std::vector<Kry_StringArray> rows;
    // Forty rows are more than the grid can show, which makes the vertical bar appear.
    for (int i = 0; i < 40; ++i) rows.push_back({"P" + std::to_string(i), std::to_string(i), "2"});
    driver.onDialog(DlgStringArrayGrid::templateId, [&](ui::Window& w) {
        Kry_Spread& g = gridOf(w);
        ASSERT_TRUE(g.hasVerticalBar());
        EXPECT_FALSE(g.hasHorizontalBar()) << "the equal columns fit beside the bar";
        ui::Rect client = g.clientRect();
        // The client area ends where the bar begins, so a column width worked out from it cannot
        // run under the bar.
        EXPECT_EQ(g.verticalBar().rect().left, client.right);
        // Three equal columns share the cells' area, which ends at the bar.
        int widths = 0;
        for (int c = 1; c <= 3; ++c) widths += g.ssGetColWidthInPixels(c);
        EXPECT_LE(widths, client.width());
        // Three equal whole widths lose at most 2 pixels: a client width of 401 gives 3 * 133 =
        // 399, which is above 401 - 3 = 398.
        EXPECT_GT(widths, client.width() - 3);
        // Painted: the last column's cells reach the bar, and the bar is drawn
        // to the right of them.
        ui::Bitmap shot = ui::renderWindow(g);
        // The bitmap covers the whole window, borders included, while cell positions are relative
        // to the client area. The insets convert one into the other.
        ui::Rect in = g.nonClientInsets();
        ui::Rect lastCell = g.cellRect(3, 2);
        ASSERT_FALSE(lastCell.isEmpty());
        EXPECT_LE(lastCell.right, client.right);
        int y = in.top + lastCell.center().y;
        // The sample lies 4 pixels inside the cell's right edge, where the cell must be painted
        // white and not covered by the bar.
        EXPECT_EQ(shot.pixel(in.left + lastCell.right - 4, y).rgb(), 0xFFFFFFu) << "a cell";
        ui::Color bar = shot.pixel(in.left + client.right + 8, y);
        // Either colour will do, because the thumb's place depends on how many rows fit.
        EXPECT_TRUE(bar.rgb() == 0xEAE8E3u || bar.rgb() == 0xD4D0C8u) << "the bar's track or thumb";
        // The wheel scrolls the rows; the columns stay as they are.
        ASSERT_TRUE(driver.wheel(g, -1));
        // One wheel step towards the end leaves row 4 at the top. The widths are compared
        // afterwards because scrolling must not lay out the columns again.
        EXPECT_EQ(g.sheet().topRow(), 4);
        EXPECT_EQ(g.ssGetColWidthInPixels(1) + g.ssGetColWidthInPixels(2) + g.ssGetColWidthInPixels(3), widths);
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_FALSE(startGridDialog(titles, {}, rows, true, "", "t"));
}

// ---- The header editor ------------------------------------------------------------------

class HeaderEditor : public GridTest {
protected:
    // Gives the grid known titles and header sizes, which the dialog must show when it opens.
    // Option 30 is cleared last, so that a later true value comes from the editor and not from
    // this setup.
    void SetUp() override {
        GridTest::SetUp();
        makeGrid(5, 2);
        grid.setColumnHeaders({"A", "B", "C", "D", "E"});
        grid.setRowHeaders({"r1", "r2"});
        grid.ssSetRowHeightInPixels(Kry_Spread::kHeader, 24);
        grid.ssSetColWidthInPixels(Kry_Spread::kHeader, 60);
        grid.ssSetBool(30, false);
    }
    // Replaces an edit field's text as a user does: the whole text selected, then typed over.
    void typeInto(ui::Window& w, int id, const char* text) {
        auto& d = static_cast<ui::Dialog&>(w);
        d.gotoItem(d.item(id));
        ASSERT_TRUE(driver.type(text));
    }
    // The preview holds the column titles as ordinary cells in row 1, not in its own header. If
    // the preview grid is not found the result is empty, so the caller's comparison fails without
    // a crash.
    static std::vector<std::string> columnTitles(ui::Window& w) {
        auto* g = ui::testing::Driver::findAs<TSpread>(w, DlgGridHeaders::columnGridId);
        std::vector<std::string> out;
        for (int c = 1; g && c <= g->ssGetMaxCols(); ++c) out.push_back(g->sheet().data(c, 1));
        return out;
    }
};

TEST_F(HeaderEditor, TitlesComeBackWhenACountIsRaisedAgain) {
    driver.onDialog(DlgGridHeaders::templateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), dialString(1369).str());
        EXPECT_EQ(d.itemText(DlgGridHeaders::columnCountId), "5");
        EXPECT_EQ(d.itemText(DlgGridHeaders::rowCountId), "2");
        EXPECT_EQ(d.itemText(DlgGridHeaders::headerHeightId), "24");
        EXPECT_EQ(d.itemText(DlgGridHeaders::headerWidthId), "60");
        EXPECT_EQ(d.itemText(1026), (dialString(1370) + "\n" + dialString(1371)).str());
        EXPECT_EQ(columnTitles(w), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
        auto* rowGrid = ui::testing::Driver::findAs<TSpread>(w, DlgGridHeaders::rowGridId);
        ASSERT_NE(rowGrid, nullptr);
        EXPECT_EQ(rowGrid->sheet().data(1, 2), "r2");
        // The preview shows the header at its real size: its only column is as wide as the edited
        // grid's row header.
        EXPECT_EQ(rowGrid->ssGetColWidthInPixels(1), 60);

        // Each change of the count acts on the preview at once. Going from 5 to 3 hides D and E,
        // and going back to 5 shows them again, so their titles are kept while the count is lower.
        // A sixth column has no earlier title and starts empty.
        typeInto(w, DlgGridHeaders::columnCountId, "3");
        EXPECT_EQ(columnTitles(w), (std::vector<std::string>{"A", "B", "C"}));
        typeInto(w, DlgGridHeaders::columnCountId, "5");
        EXPECT_EQ(columnTitles(w), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
        typeInto(w, DlgGridHeaders::columnCountId, "6");
        EXPECT_EQ(columnTitles(w), (std::vector<std::string>{"A", "B", "C", "D", "E", ""}));
        // Not a number: nothing changes.
        typeInto(w, DlgGridHeaders::columnCountId, "x");
        EXPECT_EQ(columnTitles(w).size(), 6u);

        // Rows follow the same rule: r2 survives a count of 1 and returns when the count goes to
        // 3, while row 3 starts empty.
        typeInto(w, DlgGridHeaders::rowCountId, "1");
        EXPECT_EQ(rowGrid->ssGetMaxRows(), 1);
        typeInto(w, DlgGridHeaders::rowCountId, "3");
        EXPECT_EQ(rowGrid->sheet().data(1, 2), "r2");
        EXPECT_EQ(rowGrid->sheet().data(1, 3), "");

        typeInto(w, DlgGridHeaders::headerHeightId, "30");
        auto* colGrid = ui::testing::Driver::findAs<TSpread>(w, DlgGridHeaders::columnGridId);
        EXPECT_EQ(colGrid->ssGetRowHeightInPixels(1), 30) << "the preview follows at once";
        typeInto(w, DlgGridHeaders::headerWidthId, "80");
        EXPECT_EQ(rowGrid->ssGetColWidthInPixels(1), 80);
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(editGridHeaders(&grid));
    // The edited grid takes over the final counts, titles and sizes after OK, and only the last
    // values typed matter, not the steps between.
    EXPECT_EQ(grid.colCount(), 6);
    EXPECT_EQ(grid.rowCount(), 3);
    Kry_StringArray titles;
    grid.getColumnHeaders(titles);
    EXPECT_EQ(titles, (Kry_StringArray{"A", "B", "C", "D", "E", ""}));
    EXPECT_EQ(data(Kry_Spread::kHeader, 3), "");
    EXPECT_EQ(data(Kry_Spread::kHeader, 2), "r2");
    EXPECT_EQ(grid.ssGetRowHeightInPixels(Kry_Spread::kHeader), 30);
    EXPECT_EQ(grid.ssGetColWidthInPixels(Kry_Spread::kHeader), 80);
    EXPECT_TRUE(grid.sheet().getBool(30));
}

TEST_F(HeaderEditor, TitlesTypedIntoThePreviewAreApplied) {
    driver.onDialog(DlgGridHeaders::templateId, [&](ui::Window& w) {
        auto* colGrid = ui::testing::Driver::findAs<TSpread>(w, DlgGridHeaders::columnGridId);
        ASSERT_NE(colGrid, nullptr);
        // Column 2 of the preview's single row is the title "B". The new text is still in the
        // cell's editor when OK is clicked, so it has to be taken over first.
        ASSERT_TRUE(driver.clickAt(*colGrid, colGrid->cellRect(2, 1).center()));
        ASSERT_TRUE(driver.type("Bee"));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(editGridHeaders(&grid));
    EXPECT_EQ(data(2, Kry_Spread::kHeader), "Bee");
}

TEST_F(HeaderEditor, CancelChangesNothing) {
    driver.onDialog(DlgGridHeaders::templateId, [&](ui::Window& w) {
        typeInto(w, DlgGridHeaders::columnCountId, "2");
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    EXPECT_FALSE(editGridHeaders(&grid));
    EXPECT_EQ(grid.colCount(), 5);
    // The smaller count reached only the preview: the grid keeps its five columns and is not
    // marked as changed.
    EXPECT_FALSE(grid.sheet().getBool(30));
    // A null grid is refused with false; no handler is registered for this call, so no dialog is
    // expected.
    EXPECT_FALSE(editGridHeaders(nullptr));
}

}  // namespace
}  // namespace gridtest
