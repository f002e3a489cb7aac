// DlgFormulas: the formula window (dialog resource 133, "Formulas"). It
// hosts a grid that loads a spreadsheet file and runs in one of three modes:
//
//   1  evaluate one cell: recalculates (evalCol, evalRow) into evalText and
//      stays open for the buttons;
//   2  "FROMTABLE" lookup: loads the table file the call names, finds the
//      cell, and delivers its value into lookupResult (or copies it into the
//      caller's grid); the window stays open until the user closes it;
//   4  read file: reads the grid into the out fields and closes at once.
//
// Each entry point and each lookup builds its own window, runs it modally
// and destroys it. Lookups nest: a table whose formulas use "FROMTABLE"
// opens further windows, each putting `currentGrid` back to its caller's
// grid when its opening ends.
#pragma once

#include <span>
#include <string>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "spread/formula.h"
#include "tabix/grid/fromtable.h"
#include "tabix/grid/kry_spread.h"
#include "ui/dialog.h"

class DlgFormulas : public ui::Dialog {
public:
    static constexpr int templateId = 133;
    // Controls of the template.
    static constexpr int fileNameId = 1000;
    static constexpr int saveId = 1001;
    static constexpr int gridPlaceholderId = 1004;
    static constexpr int styleDefaultId = 1005;
    static constexpr int styleA1Id = 1006;
    static constexpr int styleR1C1Id = 1007;
    static constexpr int unusedFrameId = 1008;
    static constexpr int loadId = 1087;
    static constexpr int autoCalculateId = 1106;
    static constexpr int recalculateId = 1107;

    enum Mode : int { EvaluateCell = 1, Lookup = 2, ReadFile = 4 };

    DlgFormulas();
    ~DlgFormulas() override;

    // --- Fields, in their order ----------------------------------------------------
    Kry_Spread grid;
    int mode = EvaluateCell;
    spread::ValueRecord* lookupResult = nullptr;
    const spread::ValueRecord* lookupArgs = nullptr;
    short lookupArgCount = 0;
    Kry_Spread* callerGrid = nullptr;
    Kry_String fileName;
    int evalCol = 1, evalRow = 1;
    Kry_String evalText;
    Kry_StringArray* outColumnTitles = nullptr;
    Kry_Array<Kry_StringArray>* outRows = nullptr;
    Kry_String outTitle;

    bool onInitDialog() override;

    // Hands the parsed table back for the next lookup on the same unchanged
    // file; does nothing unless this window ran a lookup and nobody changed
    // its grid. Called once the window is closed.
    void returnTable();

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    void runLookup();
    bool loadLookupTable(const std::string& tableName);
    void rememberViewState();
    void onStyle(spread::RefStyle style);
    void onSave();
    void onLoad();
    void onAutoCalculate();
    void onRecalculate();
    // Whether the grid still looks as the table file it was loaded from.
    bool gridUntouched() const;
    // The table file a lookup reads: a name without a drive or a leading
    // separator is taken beside the file the caller's grid came from, so
    // that tables in one folder can name each other wherever it lies.
    std::string tablePath(const std::string& name) const;

    // What the shared parsed table needs to come back: the file it came from,
    // its bytes, and the grid's view state right after loading.
    struct LoadedTable {
        bool present = false;
        fromtable::TableCache::Table table;
        bool changed = false;
        int activeCol = 0, activeRow = 0;
        bool hasBlock = false;
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        int topRow = 0, leftCol = 0;
        spread::RefStyle refStyle = spread::RefStyle::Default;
        bool options[spread::option::Count] = {};
    };
    LoadedTable loaded_;
    // The file the grid was last loaded from (system path), "" when none.
    std::string sourceFile_;
};

// ---- Module-wide state -----------------------------------------------------

// The grid whose formulas are being evaluated; null outside an evaluation.
Kry_Spread* currentGrid();

// Registers "FROMTABLE" on a grid (2 to 4 arguments, references passed as
// references). Loading a file replaces a grid's functions, so every load is
// followed by this.
void registerFromTable(Kry_Spread& grid);

// The function "FROMTABLE" as the engine calls it for a formula of `caller`:
// opens a lookup window unless the chain of lookups is already
// fromtable::kMaxDepth deep (then the result has no value and the command
// line says so, once per outermost evaluation). `currentGrid` is the same
// afterwards as before, whichever way the call ends. Always answers true.
bool evaluateFromTable(Kry_Spread* caller, spread::ValueRecord& result, std::span<const spread::ValueRecord> args);
