// DlgGridHeaders: the header editor (dialog resource 176). Sets the number
// of columns and rows of a grid, the header sizes in pixels and the titles,
// each previewed in a grid of the template: 1025 holds the column titles in
// one row, 1002 the row titles in one column.
//
// The title lists only grow: titles beyond a lowered count stay in the list
// and come back when the count is raised again.
#pragma once

#include "keldra/kry_array.h"
#include "tabix/grid/tspread.h"
#include "ui/dialog.h"

class DlgGridHeaders : public ui::Dialog {
public:
    static constexpr int templateId = 176;
    static constexpr int columnGridId = 1025;
    static constexpr int rowGridId = 1002;
    static constexpr int columnCountId = 1017;
    static constexpr int rowCountId = 1019;
    static constexpr int headerHeightId = 1021;
    static constexpr int headerWidthId = 1023;
    // Counts above these are not taken from the fields.
    static constexpr int maxColumns = spread::kMaxCols;
    static constexpr int maxRows = spread::kMaxRows;

    DlgGridHeaders();

    // --- Fields --------------------------------------------------------------
    int columnCount = 0;
    int rowCount = 0;
    int headerHeight = 0;  // pixels
    int headerWidth = 0;   // pixels
    Kry_StringArray columnTitleList;
    Kry_StringArray rowTitleList;
    TSpread* columnGrid = nullptr;
    TSpread* rowGrid = nullptr;

    bool onInitDialog() override;
    void onOK() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    // Grid contents back into the list, which only grows.
    static void readTitles(const TSpread* grid, bool columns, Kry_StringArray& list);
    static void writeTitles(TSpread* grid, bool columns, int count, const Kry_StringArray& list);
    void setUpColumnGrid();
    void setUpRowGrid();
    // The integer in an edit field; false for a text that is no number in range.
    bool fieldNumber(int id, int maximum, int& value) const;
    bool ready_ = false;
};
