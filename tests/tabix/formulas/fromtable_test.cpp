// The formula window and "FROMTABLE" on real table files in a temporary
// drive, with every window handled through the test driver.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "spread/sheet.h"
#include "tabix/grid/dlg_formulas.h"
#include "tabix/grid/fromtable.h"
#include "tabix/grid/tabix_eval.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::Driver;

// One cell of a table file: data, or a formula when the text starts with "=".
struct CellSpec {
    int col, row;
    std::string text;
    spread::CellKind kind = spread::CellKind::General;
};

struct TableSpec {
    int cols = 3, rows = 3;
    std::vector<std::string> titles;
    std::vector<CellSpec> cells;
};

class FormulasTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::makeTempFolder("formulas");
        ASSERT_FALSE(root_.empty());
        files::setDriveRoot(root_.string());
        files::createFolder("c:\\tables\\");
        fromtable::tableCache().clear();
        cad::clearTranscript();
        // Every formula window still open closes with OK once the test has
        // looked at it.
        driver.onDialog(DlgFormulas::templateId, [this](ui::Window& w) {
            auto& dlg = dynamic_cast<DlgFormulas&>(w);
            windows.push_back({&dlg.grid, currentGrid(), dlg.mode, dlg.callerGrid});
            if (inspect) inspect(dlg);
            if (!dlg.hasEnded() && dlg.isLive()) driver.click(w, ui::id::ok);
        });
    }
    void TearDown() override {
        fromtable::tableCache().clear();
        fromtable::tableCache().setStampMargin(fromtable::TableCache::kStampMargin);
        ui::desktop().reset();
        files::setDriveRoot("");
        fs::remove_all(root_);
    }

    static std::string path(const std::string& name) { return "c:\\tables\\" + name; }

    void writeTable(const std::string& name, const TableSpec& spec) {
        spread::Sheet sheet;
        sheet.setMaxCols(spec.cols);
        sheet.setMaxRows(spec.rows);
        for (std::size_t i = 0; i < spec.titles.size(); ++i)
            sheet.setData(static_cast<int>(i) + 1, spread::kHeader, spec.titles[i]);
        for (const CellSpec& c : spec.cells) {
            if (c.kind == spread::CellKind::CheckBox)
                sheet.setCellType(c.col, c.row, spread::CellType::checkBox(0, "", 0, 0, 0));
            else if (c.kind == spread::CellKind::Number)
                sheet.setCellType(c.col, c.row, spread::CellType::number(0x200, 2, -1e9, 1e9, false));
            else if (c.kind == spread::CellKind::Integer)
                sheet.setCellType(c.col, c.row, spread::CellType::integer(0, -1e9, 1e9));
            if (!c.text.empty() && c.text[0] == '=') {
                // Functions the engine must know while compiling; the window
                // binds them after loading.
                sheet.addCustomFunction("FROMTABLE", 2, 4, spread::PassReferences, nullptr);
                ASSERT_TRUE(sheet.setFormula(c.col, c.row, c.text)) << c.text;
            } else {
                sheet.setData(c.col, c.row, c.text);
            }
        }
        ASSERT_TRUE(files::writeFile(path(name), sheet.saveToText()));
    }

    // A caller file whose cell (1, 1) holds `formula`, evaluated in a mode 1
    // window; answers the data text the window read back.
    std::string evaluate(const std::string& formula) {
        writeTable("caller.sss", TableSpec{3, 3, {}, {{1, 1, formula}, {2, 2, "HEA200"}, {3, 3, "200"}}});
        DlgFormulas dlg;
        dlg.mode = DlgFormulas::EvaluateCell;
        dlg.fileName = path("caller.sss");
        EXPECT_EQ(dlg.doModal(), ui::id::ok);
        return dlg.evalText.str();
    }

    std::string printed() const { return cad::printedText(); }

    struct Seen {
        Kry_Spread* grid;
        Kry_Spread* current;
        int mode;
        Kry_Spread* caller;
    };
    fs::path root_;
    Driver driver;
    std::vector<Seen> windows;
    std::function<void(DlgFormulas&)> inspect;
};

// A profile-like table: titles Name, Height, Weight, Braced; HEA200 twice
// so that the first row must win.
TableSpec profiles() {
    using K = spread::CellKind;
    return TableSpec{4, 4, {"Name", "Height", "Weight", "Braced"},
                     {{1, 1, "HEA200"}, {2, 1, "190", K::Number}, {3, 1, "42.3", K::Number}, {4, 1, "1", K::CheckBox},
                      {1, 2, "IPE300"}, {2, 2, "300", K::Number}, {3, 2, "42.2", K::Number}, {4, 2, "0", K::CheckBox},
                      {1, 3, "hea200"}, {2, 3, "999", K::Number}, {3, 3, "1", K::Number}, {4, 3, "0", K::CheckBox},
                      {1, 4, "1"}, {2, 4, "77", K::Integer}, {3, 4, "text"}, {4, 4, "plain"}}};
}

// ---- ReadTabixFile ---------------------------------------------------------

TEST_F(FormulasTest, ReadTabixFileGivesTitlesAndRowsOfAThreeByTwoFile) {
    writeTable("small.sss", TableSpec{3, 2, {"A", "B", "C"}, {{1, 1, "Plates"}, {2, 1, "10"}, {3, 1, "x"},
                                                                 {1, 2, "r2"}, {2, 2, ""}, {3, 2, "z"}}});
    Kry_String title = "old";
    Kry_StringArray titles{"stale"};
    Kry_Array<Kry_StringArray> rows;
    rows.append(Kry_StringArray{"stale"});
    ReadTabixFile(path("small.sss"), title, titles, rows);
    EXPECT_EQ(titles, (Kry_StringArray{"A", "B", "C"}));
    ASSERT_EQ(rows.length(), 2);
    EXPECT_EQ(rows[0], (Kry_StringArray{"Plates", "10", "x"}));
    EXPECT_EQ(rows[1], (Kry_StringArray{"r2", "", "z"}));
    EXPECT_EQ(title, rows[0][0]);
    EXPECT_EQ(printed(), "Loading spreadsheet:" + path("small.sss") + "\n");
}

TEST_F(FormulasTest, ReadTabixFileOnAMissingFileGivesTheDefaultGrid) {
    Kry_String title = "old";
    Kry_StringArray titles;
    Kry_Array<Kry_StringArray> rows;
    ReadTabixFile(path("missing.sss"), title, titles, rows);
    EXPECT_EQ(titles.length(), 8);
    ASSERT_EQ(rows.length(), 10);
    for (int r = 0; r < rows.length(); ++r) EXPECT_EQ(rows[r], (Kry_StringArray{"", "", "", "", "", "", "", ""}));
    EXPECT_EQ(title, "");
    // The command line tells the failure, not a load that did not happen.
    EXPECT_EQ(printed(), "Load failed:" + path("missing.sss") + "\n");
}

// ---- Opening --------------------------------------------------------------

TEST_F(FormulasTest, OpeningSetsUpTheDefaultGridAndRegistersTheFunction) {
    inspect = [](DlgFormulas& dlg) {
        spread::Sheet& s = dlg.grid.sheet();
        EXPECT_TRUE(dlg.grid.created);
        EXPECT_EQ(dlg.item(DlgFormulas::gridPlaceholderId), &dlg.grid);
        EXPECT_EQ(s.maxCols(), 8);
        EXPECT_EQ(s.maxRows(), 10);
        EXPECT_TRUE(s.getBool(12));
        EXPECT_FALSE(s.getBool(7));
        EXPECT_EQ(s.visibleColsWanted(), 4);
        EXPECT_EQ(s.visibleRowsWanted(), 5);
        // Number cells exactly in (1..6, 1..6).
        EXPECT_EQ(s.cellTypeCode(1, 1), 14);
        EXPECT_EQ(s.cellTypeCode(6, 6), 14);
        EXPECT_EQ(s.cellType(6, 6).decimals, 2);
        EXPECT_EQ(s.cellType(6, 6).maximum, 9999);
        EXPECT_EQ(s.cellType(6, 6).minimum, -9999);
        EXPECT_EQ(s.cellTypeCode(7, 6), 0);
        EXPECT_EQ(s.cellTypeCode(6, 7), 0);
        bool bound = false;
        for (const auto& f : s.customFunctions())
            if (f.name == "FROMTABLE") bound = f.bound && f.minArgs == 2 && f.maxArgs == 4 && f.flags == 1;
        EXPECT_TRUE(bound);
        auto* autoCalc = dlg.itemAs<ui::Button>(DlgFormulas::autoCalculateId);
        auto* styleDefault = dlg.itemAs<ui::Button>(DlgFormulas::styleDefaultId);
        ASSERT_TRUE(autoCalc && styleDefault);
        EXPECT_EQ(autoCalc->check(), ui::CheckState::unchecked);
        EXPECT_EQ(styleDefault->check(), ui::CheckState::checked);
        EXPECT_EQ(dlg.text(), "Formulas");
        EXPECT_EQ(ui::desktop().activeWindow(), &dlg);
    };
    DlgFormulas dlg;
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
    EXPECT_EQ(printed(), "") << "nothing is loaded without a file name";
}

TEST_F(FormulasTest, EvaluateTabixOpensTheFixedFileAndRecalculatesItsFirstCell) {
    files::createFolder("c:\\a\\");
    spread::Sheet sheet;
    sheet.setMaxCols(2);
    sheet.setMaxRows(2);
    sheet.setData(2, 1, "20");
    sheet.setData(2, 2, "22");
    sheet.setFormula(1, 1, "=B1+B2");
    sheet.setData(1, 1, "stale");  // the stored value must not be what comes back
    sheet.setFormula(1, 1, "=B1+B2");
    ASSERT_TRUE(files::writeFile("c:\\a\\t3.sss", sheet.saveToText()));
    std::string seen;
    inspect = [&](DlgFormulas& dlg) {
        seen = dlg.evalText.str();
        EXPECT_EQ(dlg.itemText(DlgFormulas::fileNameId), "c:\\a\\t3.sss");
    };
    EvaluateTabix();
    EXPECT_EQ(seen, "42");
    EXPECT_EQ(printed(), "Loading spreadsheet:c:\\a\\t3.sss\n");
}

// ---- "FROMTABLE" in formulas -----------------------------------------------

// Each case is a formula in cell A1 of a caller whose B2 holds "HEA200", run
// against the profile table; `shown` is what A1 shows afterwards and `line`
// the result line on the command line ("" when the call gives no value).
struct FormCase {
    const char* what;
    const char* formula;
    const char* shown;
    const char* line;
};

const FormCase kFormCases[] = {
    // By address: the value of the named cell, typed by the cell's type.
    {"number cell gives a double", R"(=FROMTABLE("c:\tables\p.sss", B1))", "190", "Result is double: 190.000000"},
    {"check box gives a long", R"(=FROMTABLE("c:\tables\p.sss", D1))", "1", "Result is long: 1"},
    {"unchecked box gives a long 0", R"(=FROMTABLE("c:\tables\p.sss", D2))", "0", "Result is long: 0"},
    {"integer cell gives a long", R"(=FROMTABLE("c:\tables\p.sss", B4))", "77", "Result is long: 77"},
    {"other cells give their text", R"(=FROMTABLE("c:\tables\p.sss", A2))", "IPE300", "Result is string: IPE300"},
    // By key, with each kind of argument.
    {"key as text", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", "IPE300"))", "42.2",
     "Result is double: 42.200000"},
    {"titles and key ignore case", R"(=FROMTABLE("c:\tables\p.sss", "NAME", "weight", "ipe300"))", "42.2",
     "Result is double: 42.200000"},
    {"the first matching row wins", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", "hea200"))", "42.3",
     "Result is double: 42.300000"},
    {"key from a cell of the caller", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", B2))", "190",
     "Result is double: 190.000000"},
    {"key as a number, written as the grid shows it", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", 1))",
     "text", "Result is string: text"},
    {"key as a long (a truth value)", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", TRUE))", "text",
     "Result is string: text"},
    {"a range keeps the text before it", R"(=FROMTABLE("c:\tables\p.sss", "Name", B2:C3, "IPE300"))", "IPE300",
     "Result is string: IPE300"},
    // No value.
    {"title of another length", R"(=FROMTABLE("c:\tables\p.sss", "Nam", "Weight", "IPE300"))", "", ""},
    {"key of another length", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", "IPE300 "))", "", ""},
    {"key in no row", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", "UPN80"))", "", ""},
    {"first argument a number", R"(=FROMTABLE(12, B1))", "", ""},
    {"second argument a text, not a reference", R"(=FROMTABLE("c:\tables\p.sss", "B1"))", "", ""},
    {"table file missing", R"(=FROMTABLE("c:\tables\none.sss", B1))", "", ""},
    {"argument with an error", R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", 1/0))", "", ""},
};

TEST_F(FormulasTest, FormsAndArgumentKindsGiveTheirValues) {
    writeTable("p.sss", profiles());
    for (const FormCase& c : kFormCases) {
        SCOPED_TRACE(c.what);
        cad::clearTranscript();
        EXPECT_EQ(evaluate(c.formula), c.shown);
        const std::string out = printed();
        const std::size_t at = out.find("Result is");
        if (*c.line) {
            EXPECT_EQ(out.substr(at == std::string::npos ? out.size() : at), std::string(c.line) + "\n");
        } else {
            EXPECT_EQ(at, std::string::npos) << out;
        }
        EXPECT_EQ(currentGrid(), nullptr);
    }
}

TEST_F(FormulasTest, CopiedFormWritesTheDataTextIntoTheCallersCell) {
    writeTable("p.sss", profiles());
    std::string copied, own;
    inspect = [&](DlgFormulas& dlg) {
        if (dlg.mode != DlgFormulas::EvaluateCell) return;
        copied = dlg.grid.sheet().data(3, 1);
        own = dlg.grid.sheet().data(1, 1);
    };
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\p.sss", A2, C1))"), "");
    EXPECT_EQ(copied, "IPE300");
    EXPECT_EQ(own, "");
    EXPECT_EQ(printed().find("Result is"), std::string::npos);
}

// The records as the engine's caller sees them, for each result type and for
// the fifth argument, which only a direct caller can pass.
TEST_F(FormulasTest, ResultRecordsCarryTypeAndStatus) {
    writeTable("p.sss", profiles());
    auto text = [](const char* t) { spread::ValueRecord r; r.type = spread::ValueRecord::Text; r.text = t; return r; };
    auto ref = [](int col, int row) {
        spread::ValueRecord r;
        r.type = spread::ValueRecord::CellRef;
        r.col = col;
        r.row = row;
        return r;
    };
    const std::string table = path("p.sss");
    struct Case {
        const char* what;
        std::vector<spread::ValueRecord> args;
        int status, type;
        double number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"double", {text(table.c_str()), ref(3, 2)}, 0, spread::ValueRecord::Double, 42.2, ""},
        {"long from a check box", {text(table.c_str()), ref(4, 1)}, 0, spread::ValueRecord::Long, 1, ""},
        {"text", {text(table.c_str()), text("Name"), text("Braced"), text("1")}, 0, spread::ValueRecord::Text, 0,
         "plain"},
        {"five arguments copy by key", {text(table.c_str()), text("Name"), text("Height"), text("IPE300"), ref(3, 1)},
         2, -1, 0, ""},
        {"one argument", {text(table.c_str())}, 2, -1, 0, ""},
    };
    std::vector<std::string> copies;
    inspect = [&](DlgFormulas& dlg) {
        if (dlg.mode != DlgFormulas::EvaluateCell) return;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            spread::ValueRecord result;
            result.status = spread::ValueRecord::NoValue;
            EXPECT_TRUE(evaluateFromTable(&dlg.grid, result, c.args));
            EXPECT_EQ(result.status, c.status);
            if (c.type >= 0) {
                EXPECT_EQ(result.type, c.type);
            }
            if (c.type == spread::ValueRecord::Double) {
                EXPECT_DOUBLE_EQ(result.doubleValue, c.number);
            } else if (c.type == spread::ValueRecord::Long) {
                EXPECT_EQ(result.longValue, static_cast<int>(c.number));
            } else if (c.type == spread::ValueRecord::Text) {
                EXPECT_EQ(result.text, c.text);
            }
            EXPECT_EQ(currentGrid(), dlg.callerGrid);
        }
        copies.push_back(dlg.grid.sheet().data(3, 1));
    };
    evaluate("=1");
    EXPECT_EQ(copies, (std::vector<std::string>{"300"}));
}

// ---- Nesting ---------------------------------------------------------------

TEST_F(FormulasTest, NestedTablesRestoreTheCurrentGridAtEveryLevel) {
    writeTable("a.sss", TableSpec{3, 3, {}, {{3, 2, R"(=FROMTABLE("c:\tables\b.sss", B2))"}}});
    writeTable("b.sss", TableSpec{2, 2, {}, {{2, 2, "deep"}}});
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\a.sss", C2))"), "deep");
    // The innermost window is handled first: its opening ends before the
    // window that called it finishes its own.
    ASSERT_EQ(windows.size(), 3u);
    const Seen& b = windows[0];
    const Seen& a = windows[1];
    const Seen& top = windows[2];
    EXPECT_EQ(top.mode, DlgFormulas::EvaluateCell);
    EXPECT_EQ(top.current, nullptr);
    EXPECT_EQ(a.mode, DlgFormulas::Lookup);
    EXPECT_EQ(a.caller, top.grid);
    EXPECT_EQ(a.current, top.grid);
    EXPECT_EQ(b.caller, a.grid);
    EXPECT_EQ(b.current, a.grid);
    EXPECT_EQ(currentGrid(), nullptr);
    // Both levels describe their result.
    const std::string out = printed();
    EXPECT_NE(out.find("Result is string: deep\nResult is string: deep\n"), std::string::npos) << out;
}

// A cell argument of "FROMTABLE" names a cell of the table file, so a
// lookup may ask for the address it stands in: no cycle in the caller, and
// none one table further down, where x.A1 = FROMTABLE(q, A1) + 1.
TEST_F(FormulasTest, ALookupOfItsOwnAddressNamesTheTablesCell) {
    writeTable("q.sss", TableSpec{2, 2, {}, {{1, 1, "41"}, {2, 1, "from q"}}});
    writeTable("x.sss", TableSpec{2, 2, {}, {{1, 1, R"(=FROMTABLE("c:\tables\q.sss", A1)+1)"}}});
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\q.sss", A1))"), "41");
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\x.sss", A1))"), "42");
    // The keys of the by-key form are the caller's cells: a key in the
    // lookup's own cell is a real cycle, and the grid says so.
    writeTable("p.sss", profiles());
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", A1))"), "#CIRC!");
}

// Tables that refer back to themselves end at the fixed depth with no value
// and one line that says why. The calls go by key, so that no table holds a
// reference cycle of its own (the engine would stop that one by itself).
struct CycleCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> tables;  // name, formula beside the key "k1"
};

TEST_F(FormulasTest, TablesReferringBackEndWithNoValue) {
    const std::vector<CycleCase> cases = {
        {"a table that asks itself", {{"a.sss", R"(=FROMTABLE("c:\tables\a.sss", "K", "V", "k1"))"}}},
        {"two tables asking each other",
         {{"a.sss", R"(=FROMTABLE("c:\tables\b.sss", "K", "V", "k1"))"},
          {"b.sss", R"(=FROMTABLE("c:\tables\a.sss", "K", "V", "k1"))"}}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, formula] : c.tables)
            writeTable(name, TableSpec{2, 2, {"K", "V"}, {{1, 1, "k1"}, {2, 1, formula}}});
        cad::clearTranscript();
        windows.clear();
        EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\a.sss", "K", "V", "k1"))"), "");
        const std::string out = printed();
        const std::string line = "FROMTABLE: tables refer to each other more than 8 deep; no value\n";
        const std::size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "said more than once:\n" << out;
        EXPECT_EQ(out.find("Result is"), std::string::npos) << out;
        EXPECT_EQ(windows.size(), static_cast<std::size_t>(fromtable::kMaxDepth) + 1);
        EXPECT_EQ(currentGrid(), nullptr);
    }
}

// ---- Shared parsed tables --------------------------------------------------

TEST_F(FormulasTest, ALookupSeesTheFileAsItIsNow) {
    writeTable("p.sss", profiles());
    const char* formula = R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "IPE300"))";
    EXPECT_EQ(evaluate(formula), "300");
    EXPECT_EQ(evaluate(formula), "300");
    TableSpec changed = profiles();
    changed.cells[5].text = "310";  // IPE300's height
    writeTable("p.sss", changed);
    EXPECT_EQ(evaluate(formula), "310");
}

TEST_F(FormulasTest, AGridChangedInItsWindowIsNotHandedOn) {
    writeTable("p.sss", profiles());
    const char* formula = R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "IPE300"))";
    // The user recalculates in the lookup window after the program changed
    // a cell there: the next lookup must read the file again.
    inspect = [&](DlgFormulas& dlg) {
        if (dlg.mode != DlgFormulas::Lookup) return;
        dlg.grid.ssSetData(2, 2, "tampered");
        EXPECT_TRUE(driver.click(dlg, DlgFormulas::recalculateId));
    };
    EXPECT_EQ(evaluate(formula), "300");
    inspect = nullptr;
    EXPECT_EQ(evaluate(formula), "300");
}

// The table file's bytes with one text replaced by another of the same
// length, written into the same file (no new file, the size unchanged).
void rewriteInPlace(const std::string& systemPath, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    std::string bytes;
    ASSERT_TRUE(files::readFile(systemPath, bytes));
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    std::ofstream out(files::toNative(systemPath), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good());
}

void setModified(const std::string& systemPath, std::int64_t nanoseconds) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    times[1].tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    ASSERT_EQ(::utimensat(AT_FDCWD, files::toNative(systemPath).c_str(), times, 0), 0);
}

TEST_F(FormulasTest, AnUnchangedOldFileIsNotReadAgain) {
    // Files written longer ago than the stamp margin; a margin of 0 stands
    // for that here.
    fromtable::tableCache().setStampMargin(0);
    writeTable("p.sss", profiles());
    const char* formula = R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "IPE300"))";
    EXPECT_EQ(evaluate(formula), "300");
    const std::size_t reads = fromtable::tableCache().fileReads();
    EXPECT_EQ(evaluate(formula), "300");
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\p.sss", "Name", "Weight", "hea200"))"), "42.3");
    EXPECT_EQ(fromtable::tableCache().fileReads(), reads);

    // A file just written may change again within the time stamps'
    // resolution without its stamp showing it: each lookup compares its
    // bytes.
    fromtable::tableCache().setStampMargin(fromtable::TableCache::kStampMargin);
    writeTable("p.sss", profiles());
    EXPECT_EQ(evaluate(formula), "300");
    const std::size_t young = fromtable::tableCache().fileReads();
    EXPECT_EQ(evaluate(formula), "300");
    EXPECT_EQ(fromtable::tableCache().fileReads(), young + 1);
}

TEST_F(FormulasTest, AFileChangedOnDiskIsReadAgain) {
    const char* formula = R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "IPE300"))";
    struct Case {
        const char* what;
        std::int64_t margin;
        std::function<void()> change;
        const char* shown;
    };
    files::FileStamp before;
    const Case cases[] = {
        // Same size and the same file, only the modification time tells.
        {"rewritten in place, new time", 0,
         [&] {
             rewriteInPlace(path("p.sss"), "d=300", "d=310");
             setModified(path("p.sss"), before.modified + 1000000000);
         },
         "310"},
        // A write within the file system's time resolution may keep the
        // time: a file younger than the margin is compared by its bytes.
        {"rewritten in place, time kept", fromtable::TableCache::kStampMargin,
         [&] {
             rewriteInPlace(path("p.sss"), "d=300", "d=310");
             setModified(path("p.sss"), before.modified);
         },
         "310"},
        // The key column edited, the size unchanged: the key index is new.
        {"key renamed", 0,
         [&] {
             TableSpec spec = profiles();
             spec.cells[4].text = "IPE330";
             writeTable("p.sss", spec);
         },
         ""},
        {"file deleted", 0, [&] { ASSERT_TRUE(files::removeFile(path("p.sss"))); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fromtable::tableCache().clear();
        fromtable::tableCache().setStampMargin(c.margin);
        writeTable("p.sss", profiles());
        ASSERT_TRUE(files::fileStamp(path("p.sss"), before));
        EXPECT_EQ(evaluate(formula), "300");
        EXPECT_EQ(evaluate(formula), "300");
        c.change();
        EXPECT_EQ(evaluate(formula), c.shown);
    }
    // The renamed key is found under its new name.
    fromtable::tableCache().clear();
    fromtable::tableCache().setStampMargin(0);
    writeTable("p.sss", profiles());
    EXPECT_EQ(evaluate(formula), "300");
    TableSpec spec = profiles();
    spec.cells[4].text = "IPE330";
    writeTable("p.sss", spec);
    EXPECT_EQ(evaluate(R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "ipe330"))"), "300");
    EXPECT_EQ(evaluate(formula), "");
}

TEST(KeyIndexTest, FindsTheFirstRowOfAKeyAsTheRowByRowSearchDoes) {
    spread::Sheet table;
    table.setMaxCols(3);
    table.setMaxRows(6);
    const char* keys[] = {"HEA200", "ipe300", "hea200", "", "IPE3000", "x"};
    for (int r = 1; r <= 6; ++r) {
        table.setData(1, r, keys[r - 1]);
        table.setData(2, r, std::to_string(r));
    }
    table.setFormula(3, 1, "=\"K\"&\"1\"");
    table.setData(3, 2, "K1");
    table.recalc();
    fromtable::KeyIndex index;
    struct Case { int col; const char* key; int row; };
    const Case cases[] = {
        {1, "hea200", 1}, {1, "HEA200", 1}, {1, "IPE300", 2}, {1, "IPE30", 0}, {1, "IPE3000", 5},
        {1, "", 4}, {1, "y", 0}, {2, "3", 3}, {2, "7", 0},
        // A column with formulas is searched row by row: its first row
        // shows "K1" once calculated.
        {3, "k1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in column " + std::to_string(c.col));
        EXPECT_EQ(index.findRow(table, c.col, c.key), c.row);
    }
    // Rows beyond the row count are not searched.
    table.setMaxRows(4);
    EXPECT_EQ(index.findRow(table, 1, "IPE3000"), 0);
    EXPECT_EQ(index.findRow(table, 1, "ipe300"), 2);
}

// ---- Window buttons --------------------------------------------------------

TEST_F(FormulasTest, ButtonsSwitchStylesCalculateSaveAndLoad) {
    writeTable("sheet.sss", TableSpec{4, 5, {}, {{2, 1, "2"}, {2, 2, "3"}, {4, 1, "=B1+B2"}, {4, 2, "=B1*2"},
                                                  {4, 3, "=SUM(B1:B2)"}, {4, 4, "=$B$2"}, {1, 5, "keep"}}});
    writeTable("p.sss", profiles());
    writeTable("lookup.sss", TableSpec{2, 2, {}, {{1, 1, R"(=FROMTABLE("c:\tables\p.sss", A2))"}}});
    inspect = [&](DlgFormulas& dlg) {
        if (dlg.mode != DlgFormulas::EvaluateCell) return;
        spread::Sheet& s = dlg.grid.sheet();
        auto column1 = [&] {
            std::vector<std::string> out;
            for (int r = 1; r <= 5; ++r) out.push_back(s.data(1, r));
            return out;
        };
        // Reference styles: the sample formulas of column 4 appear in column
        // 1 as written in the style; an empty fifth leaves row 5 alone.
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::styleA1Id));
        EXPECT_EQ(s.refStyle(), spread::RefStyle::A1);
        EXPECT_EQ(column1(), (std::vector<std::string>{"=B1+B2", "=B1*2", "=SUM(B1:B2)", "=$B$2", "keep"}));
        EXPECT_NEAR(s.colWidth(1), dlg.grid.maxTextWidth(1), 0.2);
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::styleR1C1Id));
        EXPECT_EQ(s.refStyle(), spread::RefStyle::R1C1);
        EXPECT_EQ(column1(), (std::vector<std::string>{"=RC[-2]+R[1]C[-2]", "=R[-1]C[-2]*2", "=SUM(R[-2]C[-2]:R[-1]C[-2])",
                                                       "=R2C2", "keep"}));
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::styleDefaultId));
        EXPECT_EQ(s.refStyle(), spread::RefStyle::Default);
        EXPECT_EQ(s.data(1, 1), "=B1+B2");

        // Automatic calculation on disables Recalculate, off enables it.
        auto* autoCalc = dlg.itemAs<ui::Button>(DlgFormulas::autoCalculateId);
        ASSERT_NE(autoCalc, nullptr);
        ASSERT_TRUE(driver.check(*autoCalc, ui::CheckState::checked));
        EXPECT_TRUE(s.getBool(spread::option::AutoCalc));
        EXPECT_FALSE(dlg.item(DlgFormulas::recalculateId)->isEnabled());
        ASSERT_TRUE(driver.check(*autoCalc, ui::CheckState::unchecked));
        EXPECT_FALSE(s.getBool(spread::option::AutoCalc));
        EXPECT_TRUE(dlg.item(DlgFormulas::recalculateId)->isEnabled());

        // Recalculate brings a formula up to date with a changed cell.
        dlg.grid.ssSetData(2, 1, "10");
        EXPECT_EQ(s.data(4, 1), "5");
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::recalculateId));
        EXPECT_EQ(s.data(4, 1), "13");

        // Save under the name in the field; a folder that does not exist fails.
        dlg.setItemText(DlgFormulas::fileNameId, path("saved.sss"));
        cad::clearTranscript();
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::saveId));
        EXPECT_EQ(printed(), "");
        spread::Sheet back;
        ASSERT_TRUE(fromtable::loadTable(back, path("saved.sss")));
        EXPECT_EQ(back.data(2, 1), "10");
        EXPECT_EQ(back.formula(4, 1), "=B1+B2");
        dlg.setItemText(DlgFormulas::fileNameId, "c:\\nowhere\\saved.sss");
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::saveId));
        EXPECT_EQ(printed(), "Save failed\n");

        // Load: the loaded table's lookups work again after a recalculation.
        dlg.setItemText(DlgFormulas::fileNameId, path("lookup.sss"));
        cad::clearTranscript();
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::loadId));
        EXPECT_EQ(printed(), "");
        EXPECT_EQ(s.maxCols(), 2);
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::recalculateId));
        EXPECT_EQ(s.data(1, 1), "IPE300");
        EXPECT_EQ(currentGrid(), nullptr);
        dlg.setItemText(DlgFormulas::fileNameId, path("missing.sss"));
        cad::clearTranscript();
        ASSERT_TRUE(driver.click(dlg, DlgFormulas::loadId));
        EXPECT_EQ(printed(), "Load failed\n");
        EXPECT_EQ(s.maxCols(), 2) << "a failed load leaves the grid as it was";
    };
    DlgFormulas dlg;
    dlg.fileName = path("sheet.sss");
    EXPECT_EQ(dlg.doModal(), ui::id::ok);
}

// ---- The sample library's tables -------------------------------------------

// The weights table looks its profiles up in the table beside it by a name
// without a folder, wherever the library lies.
TEST_F(FormulasTest, SampleWeightsTableLooksUpTheProfilesBesideIt) {
    const fs::path samples = fs::path(ARDOVAN_SOURCE_DIR) / "examples" / "library" / "sheets";
    ASSERT_TRUE(files::createFolder("d:\\library\\sheets\\"));
    for (const char* name : {"profiles.sss", "weights.sss"})
        ASSERT_TRUE(files::copyFile(files::toSystem((samples / name).string()), std::string("d:\\library\\sheets\\") + name));

    Kry_String title;
    Kry_StringArray titles;
    Kry_Array<Kry_StringArray> rows;
    ReadTabixFile("d:\\library\\sheets\\profiles.sss", title, titles, rows);
    EXPECT_EQ(titles, (Kry_StringArray{"Name", "Height", "Width", "Web", "Flange", "Weight"}));
    ASSERT_EQ(rows.length(), 10);
    EXPECT_EQ(title, "HEA100");

    struct Case {
        int col, row;
        const char* shown;
    };
    // Total weight of 6 m HEA200; the lower-case "hea100" row; the height
    // of the profile table's fifth row by address.
    for (const Case& c : {Case{4, 1, "253.8"}, Case{3, 3, "16.7"}, Case{5, 1, "190"}}) {
        DlgFormulas dlg;
        dlg.fileName = "d:\\library\\sheets\\weights.sss";
        dlg.evalCol = c.col;
        dlg.evalRow = c.row;
        EXPECT_EQ(dlg.doModal(), ui::id::ok);
        EXPECT_EQ(dlg.evalText, c.shown) << c.col << "," << c.row;
    }
}

// ---- Owners ------------------------------------------------------------------

// A window the formula windows can be owned by, as the drawing's window is.
class OwnerFrame : public ui::Window {
public:
    bool acceptsFocus() const override { return true; }
};

// The entry points run their window under the active window, which stays
// disabled while the module's window is up.
TEST_F(FormulasTest, EvaluateTabixRunsUnderTheActiveWindow) {
    files::createFolder("c:\\a\\");
    spread::Sheet sheet;
    sheet.setMaxCols(2);
    sheet.setMaxRows(2);
    ASSERT_TRUE(files::writeFile("c:\\a\\t3.sss", sheet.saveToText()));
    OwnerFrame frame;
    ASSERT_TRUE(frame.create(nullptr, 0, "Drawing", {0, 0, 800, 600}, ui::style::visible | ui::style::caption));
    ASSERT_TRUE(frame.setFocus());
    ASSERT_EQ(ui::desktop().activeWindow(), &frame);
    bool seen = false;
    inspect = [&](DlgFormulas& dlg) {
        seen = true;
        EXPECT_EQ(dlg.owner(), &frame);
        EXPECT_FALSE(frame.isEnabled());
    };
    EvaluateTabix();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(frame.isEnabled()) << "enabled again afterwards";
}

// A lookup opened from inside its caller's recalculation runs under the
// caller's window: the caller can be neither clicked nor closed while its
// recalculation waits. When the caller's window goes anyway (its owner,
// the drawing's window, is closed), the lookup window goes with it and the
// caller's opening ends without touching the gone window.
TEST_F(FormulasTest, ALookupWindowHoldsItsCallerAndGoesWhenTheCallerIsClosed) {
    writeTable("p.sss", profiles());
    writeTable("caller.sss", TableSpec{3, 3, {}, {{1, 1, R"(=FROMTABLE("c:\tables\p.sss", "Name", "Height", "IPE300"))"}}});
    OwnerFrame frame;
    ASSERT_TRUE(frame.create(nullptr, 0, "Drawing", {0, 0, 800, 600}, ui::style::visible | ui::style::caption));
    DlgFormulas caller;
    caller.mode = DlgFormulas::EvaluateCell;
    caller.fileName = path("caller.sss");
    ui::WindowHandle lookupWindow;
    int lookups = 0;
    inspect = [&](DlgFormulas& dlg) {
        if (dlg.mode != DlgFormulas::Lookup) return;
        ++lookups;
        lookupWindow = dlg.handle();
        EXPECT_EQ(dlg.owner(), &caller);
        EXPECT_FALSE(caller.isEnabled());
        // A press on the caller's Cancel button (with the lookup moved off
        // it) is refused.
        dlg.moveTo({caller.rect().right + 10, caller.rect().top});
        ui::Window* cancel = caller.item(ui::id::cancel);
        ASSERT_NE(cancel, nullptr);
        const ui::Point at = cancel->clientToScreen(cancel->clientRect().center());
        EXPECT_FALSE(ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, at, {}));
        ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, at, {});
        EXPECT_FALSE(caller.hasEnded());
        const std::string pictures = std::string(ARDOVAN_BINARY_DIR) + "/formulas_";
        EXPECT_TRUE(ui::saveWindowPng(caller, files::toSystem(pictures + "caller_waiting.png")));
        EXPECT_TRUE(ui::saveWindowPng(dlg, files::toSystem(pictures + "lookup.png")));
        // The drawing's window closes: everything it owns goes with it.
        frame.destroy();
        EXPECT_FALSE(caller.isLive());
        EXPECT_FALSE(dlg.isLive()) << "the lookup goes with its caller";
    };
    caller.doModal(&frame);
    EXPECT_EQ(lookups, 1);
    EXPECT_FALSE(lookupWindow.isWindow());
    EXPECT_FALSE(caller.isLive());
    EXPECT_EQ(currentGrid(), nullptr);
    EXPECT_TRUE(ui::desktop().topLevels().empty());
}

}  // namespace

