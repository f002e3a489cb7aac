// CImageListCtrl: thumbnails with captions in rows, one selected at a time.
// Dialog templates name it by its class "CImageListCtrl".
//
// The caller fills the members (thumbnail size, image files, captions),
// then calls DrawThumbnails, which reads the pictures and lays them out. A
// click selects a thumbnail (notify::listSelChange to the parent), a double
// click on one also sends notify::listDoubleClick; the arrow keys move the
// selection. A picture that cannot be read shows as an empty frame.
//
// When the rows of thumbnails do not fit, a vertical scroll bar shows at the
// right: its arrows scroll a row, its track a page, its thumb drags; the
// wheel scrolls a row per notch; keys that move the selection scroll it into
// view, Page Up and Page Down by a page. The bar is the window layer's
// scroll-bar piece, as list boxes have it.
//
// The thumbnails of pictures read once are kept while their file stays as it
// was (same time and size) and the thumbnail size stays: drawing again after
// the list of files changed reads only the pictures not seen before.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "ui/bitmap.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

#include <cstdint>
#include <map>
#include <string>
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
    // Picture files read by DrawThumbnails since the control was made.
    int picturesRead() const { return picturesRead_; }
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

    // --- Scrolling, by rows of thumbnails -----------------------------------
    static constexpr int kScrollBarWidth = ui::ScrollBar::kThickness;
    int rowCount() const;
    // Rows that fit whole in the window (at least one).
    int visibleRows() const;
    bool hasScrollBar() const { return rowCount() > visibleRows(); }
    // The first row shown; setTopRow clamps to 0 .. rowCount - visibleRows.
    int topRow() const { return top_; }
    void setTopRow(int row);
    // Scrolls as little as needed to show the entry's row whole.
    void ensureVisible(int index);
    // In client coordinates; empty without a bar. The thumb lies on the track.
    ui::Rect scrollBarRect() const;
    ui::Rect scrollThumbRect() const;
    // The bar as laid out now.
    const ui::ScrollBar& verticalBar() const;

    bool acceptsFocus() const override { return true; }
    bool showsContent() const override { return !thumbs_.empty(); }
    unsigned dialogKeys() const override { return ui::wantArrows; }

protected:
    void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onMouseMove(ui::Point p, ui::Modifiers m) override;
    void onMouseUp(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onKeyDown(ui::Key key, ui::Modifiers m) override;
    void onSize(ui::Size size) override;
    // Held on an arrow or the track, the bar repeats its step.
    void onTimer(int timerId) override;
    // The mouse wheel (msg::mouseWheel) scrolls.
    int64_t onMessage(const ui::Message& message) override;

private:
    int columns() const;
    int columnsFor(int width) const;
    int rowHeight() const;
    // A press on the bar: arrows, track or the start of a thumb drag.
    void scrollBarPress(ui::Point p);
    void applyBarAction(ui::ScrollBar::Action action);
    void releaseBar();
    std::vector<ui::Bitmap> thumbs_;
    int selected_ = -1;
    int top_ = 0;
    bool barHeld_ = false;  // a press on the bar, until released
    mutable ui::ScrollBar vbar_{ui::ScrollBar::Orientation::vertical};
    struct Kept {
        int64_t time = 0;
        uint64_t bytes = 0;
        ui::Size size{};
        ui::Bitmap thumb;
    };
    std::map<std::string, Kept> kept_;  // by file
    int picturesRead_ = 0;
};

// The picture scaled to fit `size` (nearest pixel, aspect kept, centred on
// a white ground).
ui::Bitmap makeThumbnail(const ui::Bitmap& picture, ui::Size size);
