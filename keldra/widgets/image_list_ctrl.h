// CImageListCtrl: thumbnails with captions in rows, one selected at a time.
// Dialog templates name it by its class "CImageListCtrl".
//
// The caller fills the members (thumbnail size, image files, captions),
// then calls DrawThumbnails, which reads the pictures and lays them out. A
// click selects a thumbnail (notify::listSelChange to the parent), a double
// click on one also sends notify::listDoubleClick; the arrow keys move the
// selection. A picture that cannot be read shows as an empty frame.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "ui/bitmap.h"
#include "ui/window.h"

#include <vector>

struct ImageListData {
    int thumbWidth = 96;
    int thumbHeight = 96;
    Kry_StringArray imageFiles;  // system paths of Windows bitmap files
    Kry_StringArray captions;    // one per file; a missing one shows nothing
};

class CImageListCtrl : public ui::Window {
public:
    CImageListCtrl();

    int thumbWidth = 96;
    int thumbHeight = 96;
    Kry_StringArray imageFiles;
    Kry_StringArray captions;

    // Takes the members from `data` (sizes clamped to 8 .. 512) and empties
    // the list until DrawThumbnails.
    void Initialize(const ImageListData& data);
    // Reads the pictures of `imageFiles`, scaled to the thumbnail size, and
    // shows them; the selection is cleared.
    void DrawThumbnails();
    // The image file of the selected thumbnail, "" when none is selected.
    Kry_String GetSelectionName() const;

    int count() const { return int(thumbs_.size()); }
    int selection() const { return selected_; }
    bool setSelection(int index, ui::Notify notify = ui::Notify::no);
    // The thumbnail cell of an entry in client coordinates (picture and
    // caption), and the entry at a point (-1 when none).
    ui::Rect cellRect(int index) const;
    int entryAt(ui::Point client) const;
    const ui::Bitmap& thumbnail(int index) const;
    Kry_String caption(int index) const;

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return ui::wantArrows; }

protected:
    void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onKeyDown(ui::Key key, ui::Modifiers m) override;

private:
    int columns() const;
    std::vector<ui::Bitmap> thumbs_;
    int selected_ = -1;
};

// The picture scaled to fit `size` (nearest pixel, aspect kept, centred on
// a white ground).
ui::Bitmap makeThumbnail(const ui::Bitmap& picture, ui::Size size);
