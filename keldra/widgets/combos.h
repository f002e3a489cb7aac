// Combo boxes with more per entry than a text. Dialog templates name them by
// their class ("CCheckComboBox", "CBitmapPickerCombo"); the core library
// registers both classes when it is loaded.
//
// Each keeps its extra per-entry data beside the item list, so entries are
// added and removed through the members below (which hide the plain combo
// box's), not through a ui::ComboBox pointer. The closed box shows the
// chosen entry with its check mark or its picture, and the open list shows
// every entry with its own.
#pragma once

#include "keldra/kry_string.h"
#include "ui/bitmap.h"
#include "ui/controls.h"

#include <string_view>
#include <vector>

// A check mark per entry. Space on the open entry, or a click on an entry's
// box in the open list, flips its mark and tells the parent with notify
// code `checkChanged`; the list stays open for the next one.
class CCheckComboBox : public ui::ComboBox {
public:
    static constexpr int checkChanged = 0x0F01;

    int addString(std::string_view text);
    int insertString(int index, std::string_view text);
    bool deleteString(int index);
    void resetContent();

    // False for an index outside the list.
    bool SetCheck(int index, bool on);
    bool GetCheck(int index) const;
    // The entries with their mark set, in list order.
    std::vector<int> checkedIndexes() const;

    int itemDecorationWidth(int rowHeight) const override;
    void paintItemDecoration(ui::DeviceContext& dc, int index, const ui::Rect& part, bool highlighted) const override;
    bool onListItemClick(int index, ui::Point inRow) override;

protected:
    void onKeyDown(ui::Key key, ui::Modifiers modifiers) override;

private:
    std::vector<bool> checks_;
};

// Entries with a picture and a caption.
class CBitmapPickerCombo : public ui::ComboBox {
public:
    int AddBitmap(const ui::Bitmap& bitmap, std::string_view caption);
    // -1 appends; the index of the new entry, -1 when it could not be added.
    int InsertBitmap(int index, const ui::Bitmap& bitmap, std::string_view caption);
    bool deleteString(int index);
    void resetContent();
    // A null bitmap for an index outside the list.
    const ui::Bitmap& bitmapAt(int index) const;

    // Rows of the open list are as high as the tallest picture (up to
    // kMaxRowHeight), so pictures show at their own size where they can.
    static constexpr int kMaxRowHeight = 48;
    int listItemHeight() const override;
    int itemDecorationWidth(int rowHeight) const override;
    void paintItemDecoration(ui::DeviceContext& dc, int index, const ui::Rect& part, bool highlighted) const override;

private:
    std::vector<ui::Bitmap> bitmaps_;
};
