// DlgStringArrayGrid: a table of texts (column titles, optional row titles,
// rows) shown in a grid for editing, optionally with rows added and removed
// (dialog resource 208). startGridDialog is how the core library opens it.
#pragma once

#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"
#include "ui/dialog.h"

class DlgStringArrayGrid : public ui::Dialog {
public:
    static constexpr int templateId = 208;
    static constexpr int addId = 1088;
    static constexpr int removeId = 1089;
    static constexpr int frameId = 1196;
    static constexpr const char* defaultSizeKey = "DLG_TABIX_STRINGARRAY";

    DlgStringArrayGrid();
    // Destroyed while still whole, so that onDestroy stores the size.
    ~DlgStringArrayGrid() override { destroy(); }

    // --- Fields --------------------------------------------------------------
    bool allowAddRemove = true;
    Kry_String title;
    Kry_String sizeKey;
    Kry_StringArray columnTitles;
    Kry_StringArray rowTitles;
    // In: the rows to show (each as long as columnTitles). Out, after OK:
    // the grid's rows.
    std::vector<Kry_StringArray> rows;
    Kry_Spread grid;
    ui::Size minimumSize{50, 50};

    bool onInitDialog() override;
    void onOK() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onDestroy() override;

private:
    void setUpGrid();
    ControlLayout layout_;
};

// Shows `rows` under `columnTitles` (and `rowTitles` when there are any);
// only rows with exactly one text per column title are shown. On OK `rows`
// becomes the grid's rows and the answer is true; on Cancel `rows` stays and
// the answer is false. False at once without column titles. An empty
// `sizeKey` stores the window size under "DLG_TABIX_STRINGARRAY".
TABIX_EXPORT bool startGridDialog(const Kry_StringArray& columnTitles, const Kry_StringArray& rowTitles,
                                  std::vector<Kry_StringArray>& rows, bool allowAddRemove, const Kry_String& sizeKey,
                                  const Kry_String& title);
