// DlgEditMacroConstraintsPage: the constraints page of the macro editor
// (dialog resource 207, tab 0). The grid lists the current
// module's constraints; below it the details of the shown constraint (value,
// name, option list, two switches, up to five image buttons in at most two
// radio groups, the cut dialog button) are shown as its aspects say, and
// handed back to the core library by commitRow. Sorting, deleting, the
// context menu and highlighting are core library calls.
//
// Beyond the plain steps:
// - an image group is closed at the end of the list too, so that a list
//   without a marker (or with an unclosed last group) shows its choice;
// - commitRow stores only the constraint's own aspects and the image choices,
//   so that a constraint without an aspect keeps its stored value and no list
//   is written past its end;
// - a right click commits the shown row before it shows another;
// - commitRow and Delete do nothing while `current` is no valid index, and
//   commitRow nothing while the detail area was emptied by a row that could
//   not be shown (its controls no longer hold `current`'s values).
#pragma once

#include <array>

#include "keldra/kry_array.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/acarray.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macroedit/dlg_edit_macro_page.h"

class DlgEditMacroConstraintsPage : public DlgEditMacroPage {
public:
    static constexpr int kTemplate = 207;
    // Controls of the template.
    static constexpr int kGridFrame = 1001;
    static constexpr int kDelete = 1087;
    static constexpr int kGroupBox = 1081;
    static constexpr int kValue = 1030;
    static constexpr int kValueLabel = 1122;
    static constexpr int kName = 1000;
    static constexpr int kNameLabel = 1123;
    static constexpr int kOptions = 1005;
    static constexpr int kOptionsLabel = 1015;
    static constexpr int kSwitchA = 1283;
    static constexpr int kSwitchB = 1284;
    static constexpr int kCutDialog = 1334;
    // Image buttons 1 to 5, in button order.
    static constexpr std::array<int, 5> kImageIds{1083, 1077, 1084, 1085, 1086};

    DlgEditMacroConstraintsPage() : DlgEditMacroPage(kTemplate) {}
    ~DlgEditMacroConstraintsPage() override;

    // --- Page protocol ---------------------------------------------------------------
    void refresh(bool reset) override;
    void commit() override { commitRow(); }
    // The tab was chosen: the current row is committed and the grid redrawn.
    void activate() override;
    void unhighlight() override;

    // --- Operations --------------------------------------------------------------------
    // Shows constraint `index` in the detail area; false (nothing done) when
    // it is the one shown, or its lists are inconsistent.
    bool showRow(int index);
    // Pushes the shown constraint's changed details to the core library;
    // false only when there are no constraints.
    bool commitRow();

    // --- State (in declared order) -------------------------------------------
    CButtonST deleteButton;
    std::array<CButtonST, 5> imageButtons;
    Kry_Spread& grid() { return grid_; }
    bool ready = false;
    bool escAfterCut = false;
    int current = -1;
    int group2Start = -1;
    int imageCount = 0;
    int sortColumn = -1;
    AcArray<int> menuActions;

    // The grid's cell under the last mouse press (client point, 0 for the
    // headers); used for header and right clicks.
    struct Press {
        int col = -1;
        int row = -1;
        ui::Point screen{};
    };
    const Press& lastPress() const { return grid_.press; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    bool preTranslateMessage(const ui::Message& message) override;
    void onSize(ui::Size size) override;

private:
    // The grid that remembers where the mouse was pressed.
    class Grid : public Kry_Spread {
    public:
        Press press;

    protected:
        void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    };

    void layoutColumns();
    void setHeaders();
    void onGridClick();
    void onHeaderClick();
    void onRightClick();
    void onDelete();
    void onCutDialog();
    void onImageClicked(int button);
    void onNameLeft();
    bool currentValid() const;
    int checkedIn(int first, int last) const;

    Grid grid_;
    CResizer resizer_;
    // The detail area shows `current` (false after a row failed to show).
    bool detailShown_ = false;
};
