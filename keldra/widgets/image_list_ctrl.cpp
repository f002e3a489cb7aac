/*
 * Lays thumbnails out in a grid, scrolls it by whole rows and handles selection by mouse and
 * keyboard. DrawThumbnails fills thumbs_ with one bitmap per image file, and count() follows
 * thumbs_, so the grid stays empty until it has run. Positions are not stored: cellRect derives
 * them from the client size, the thumbnail size and top_, and painting, hit testing and scrolling
 * all build on that. Every change of top_ after loading passes through setTopRow, which clamps it.
 * The scroll bar object is brought up to date by verticalBar() before it is used for input.
 */
#include "keldra/widgets/image_list_ctrl.h"

#include "platform/files/files.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kGap = 6;
constexpr int kCaptionHeight = 16;

void paintImageList(ui::DeviceContext& dc, const ui::Window& window) {
    const auto& list = static_cast<const CImageListCtrl&>(window);
    ui::Rect client = window.clientRect();
    dc.fillRect(client, ui::systemColor(ui::SystemColor::window));
    // The clip keeps cells from painting over the scroll bar. It must be undone before the bar is
    // drawn, since the bar lies outside it.
    dc.save();
    if (list.hasScrollBar()) client.right = list.scrollBarRect().left;
    dc.clip(client);
    for (int i = 0; i < list.count(); ++i) {
        ui::Rect cell = list.cellRect(i);
        // Only the rows in view are drawn.
        if (cell.bottom <= 0) continue;
        // Cells are in row order, so nothing after this one can be in view.
        if (cell.top >= client.bottom) break;
        bool chosen = i == list.selection();
        if (chosen) dc.fillRect(cell, ui::systemColor(ui::SystemColor::highlight));
        const ui::Bitmap& t = list.thumbnail(i);
        ui::Point at{cell.left + (cell.width() - t.width()) / 2, cell.top + 2};
        dc.drawBitmap(t, at);
        // The frame takes the thumbnail size from the control, not from the bitmap.
        dc.frameRect(ui::Rect::fromSize(at.x, at.y, list.thumbWidth, list.thumbHeight),
                     ui::systemColor(ui::SystemColor::buttonShadow));
        ui::Rect text{cell.left, cell.bottom - kCaptionHeight, cell.right, cell.bottom};
        dc.drawText(text, list.caption(i).str(), window.font(),
                    ui::systemColor(chosen ? ui::SystemColor::highlightText : ui::SystemColor::windowText),
                    ui::TextAlign::center);
    }
    dc.restore();
    if (list.hasScrollBar()) ui::paintScrollBar(dc, list.verticalBar(), list.isEnabled());
}

const bool registered = [] {
    ui::registerWindowClass("CImageListCtrl", [] { return std::make_unique<CImageListCtrl>(); });
    // The paint routine casts its window to CImageListCtrl without checking, so it must be set
    // only for this class name.
    ui::setPaintRoutine("CImageListCtrl", &paintImageList);
    return true;
}();

}  // namespace

// Returns a bitmap of exactly the requested size even for a null picture, which then gives a plain
// white one. For example, 192 x 96 into 96 x 96 scales by 0.5 to 96 x 48, with 24 white rows above
// and below.
ui::Bitmap makeThumbnail(const ui::Bitmap& picture, ui::Size size) {
    ui::Bitmap out(size.width, size.height, ui::Color::fromRgb(0xFFFFFF));
    if (picture.isNull() || out.isNull()) return out;
    // Scale by the tighter side so the whole picture fits.
    double scale = std::min(double(size.width) / picture.width(), double(size.height) / picture.height());
    // Truncation could bring a very thin picture to 0, so each side keeps at least one pixel.
    int w = std::max(1, int(picture.width() * scale));
    int h = std::max(1, int(picture.height() * scale));
    int ox = (size.width - w) / 2;
    int oy = (size.height - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(ox + x, oy + y, picture.pixel(int(x / scale), int(y / scale)));
    return out;
}

CImageListCtrl::CImageListCtrl() : ui::Window("CImageListCtrl") {}

void CImageListCtrl::Initialize(const ImageListData& data) {
    thumbWidth = std::clamp(data.thumbWidth, 8, 512);
    thumbHeight = std::clamp(data.thumbHeight, 8, 512);
    imageFiles = data.imageFiles;
    captions = data.captions;
    // kept_ is left alone, so a following DrawThumbnails can still reuse thumbnails read earlier.
    thumbs_.clear();
    selected_ = -1;
    top_ = 0;
}

void CImageListCtrl::DrawThumbnails() {
    // The members are public and may have been set without Initialize, so the limits are applied
    // again.
    thumbWidth = std::clamp(thumbWidth, 8, 512);
    thumbHeight = std::clamp(thumbHeight, 8, 512);
    thumbs_.clear();
    selected_ = -1;
    const ui::Size size{thumbWidth, thumbHeight};
    for (int i = 0; i < imageFiles.length(); ++i) {
        const std::string& file = imageFiles[i].str();
        int64_t time = 0;
        uint64_t bytes = 0;
        // Both queries must succeed; otherwise there is nothing to compare a kept thumbnail with,
        // and it is not used.
        const bool present = files::modificationTime(file, time) && files::fileSize(file, bytes);
        auto it = kept_.find(file);
        if (present && it != kept_.end() && it->second.time == time && it->second.bytes == bytes &&
            it->second.size == size) {
            // Each file adds exactly one thumbnail, here or below, which keeps thumbs_ and
            // imageFiles in step by index.
            thumbs_.push_back(it->second.thumb);
            continue;
        }
        ui::Bitmap picture;
        // The result is not tested: a picture left null becomes a white thumbnail, and the attempt
        // still counts as a read.
        ui::loadBitmapFile(file, picture);
        ++picturesRead_;
        thumbs_.push_back(makeThumbnail(picture, size));
        // A path listed twice is normally read once, because its second occurrence finds this
        // entry.
        if (present) kept_[file] = Kept{time, bytes, size, thumbs_.back()};
        else kept_.erase(file);
    }
    top_ = 0;
}

Kry_String CImageListCtrl::GetSelectionName() const {
    // imageFiles is public and may have been shortened since the thumbnails were made, hence the
    // check against its own length.
    if (selected_ < 0 || selected_ >= imageFiles.length()) return "";
    return imageFiles[selected_];
}

bool CImageListCtrl::setSelection(int index, ui::Notify notify) {
    // -1 is accepted and clears the selection; ensureVisible then does nothing.
    if (index < -1 || index >= count()) return false;
    selected_ = index;
    ensureVisible(index);
    if (notify == ui::Notify::yes) notifyParent(ui::notify::listSelChange);
    return true;
}

int CImageListCtrl::columnsFor(int width) const {
    int cell = thumbWidth + kGap;
    // One gap is the left margin, and each column brings its own gap on the right. A width of 320
    // with thumbnails of 96 gives 314 / 102 = 3 columns.
    return std::max(1, (width - kGap) / cell);
}

int CImageListCtrl::rowHeight() const { return thumbHeight + 2 + kCaptionHeight + kGap; }

int CImageListCtrl::visibleRows() const { return std::max(1, (clientRect().height() - kGap) / rowHeight()); }

// The bar takes its width from the thumbnails only when they do not fit
// without it; with fewer columns they need it all the more.
int CImageListCtrl::columns() const {
    int width = clientRect().width();
    int c = columnsFor(width);
    // Rounds up, so a part-filled last row counts: 10 entries in 3 columns make 4 rows.
    int rows = (count() + c - 1) / c;
    return rows > visibleRows() ? columnsFor(width - kScrollBarWidth) : c;
}

int CImageListCtrl::rowCount() const {
    int c = columns();
    return (count() + c - 1) / c;
}

// The inner max keeps the upper limit at 0 when all rows fit, as std::clamp needs a range that is
// not reversed.
void CImageListCtrl::setTopRow(int row) { top_ = std::clamp(row, 0, std::max(0, rowCount() - visibleRows())); }

void CImageListCtrl::ensureVisible(int index) {
    if (index < 0 || index >= count()) return;
    int row = index / columns();
    // With top_ at 0 and 3 visible rows, going to row 4 sets top_ to 2, making it the last whole
    // row.
    if (row < top_) setTopRow(row);
    else if (row >= top_ + visibleRows()) setTopRow(row - visibleRows() + 1);
}

ui::Rect CImageListCtrl::scrollBarRect() const {
    if (!hasScrollBar()) return {};
    ui::Rect c = clientRect();
    return {c.right - kScrollBarWidth, c.top, c.right, c.bottom};
}

// Recomputes the bar's place and range on each call, as a resize, a reload or scrolling may have
// changed them. vbar_ is mutable so that const callers can do this.
const ui::ScrollBar& CImageListCtrl::verticalBar() const {
    vbar_.setRect(scrollBarRect());
    vbar_.setRange(rowCount(), visibleRows(), top_);
    return vbar_;
}

ui::Rect CImageListCtrl::scrollThumbRect() const { return verticalBar().thumb(); }

ui::Rect CImageListCtrl::cellRect(int index) const {
    if (index < 0 || index >= count()) return {};
    int c = columns();
    int x = kGap + (index % c) * (thumbWidth + kGap);
    int y = kGap + (index / c - top_) * rowHeight();
    return ui::Rect::fromSize(x, y, thumbWidth, thumbHeight + 2 + kCaptionHeight);
}

int CImageListCtrl::entryAt(ui::Point client) const {
    ui::Rect shown = clientRect();
    // Cells may reach under the bar, where a click belongs to the bar.
    if (hasScrollBar()) shown.right = scrollBarRect().left;
    if (!shown.contains(client)) return -1;
    for (int i = 0; i < count(); ++i)
        if (cellRect(i).contains(client)) return i;
    return -1;
}

const ui::Bitmap& CImageListCtrl::thumbnail(int index) const {
    static const ui::Bitmap none;
    return index >= 0 && index < count() ? thumbs_[size_t(index)] : none;
}

Kry_String CImageListCtrl::caption(int index) const {
    return index >= 0 && index < captions.length() ? captions[index] : Kry_String();
}

void CImageListCtrl::scrollBarPress(ui::Point p) {
    verticalBar();
    ui::ScrollBar::Action a = vbar_.press(p);
    if (a == ui::ScrollBar::Action::none) return;
    barHeld_ = true;
    // Capture keeps mouse moves and the release coming here when the pointer leaves the control
    // during a drag.
    ui::desktop().setCapture(this);
    if (a == ui::ScrollBar::Action::thumb) return;
    applyBarAction(a);
    // The first step is made at once; the longer wait before repeating starts here, and onTimer
    // then switches to the repeat interval.
    setTimer(ui::ScrollBar::kRepeatTimerId, ui::ScrollBar::kRepeatDelayMs);
}

void CImageListCtrl::applyBarAction(ui::ScrollBar::Action a) {
    verticalBar();
    // A page is one row less than what is visible, so one row stays in view for orientation, but
    // never less than one row.
    setTopRow(vbar_.stepped(a, 1, std::max(1, visibleRows() - 1)));
}

void CImageListCtrl::releaseBar() {
    if (!barHeld_) return;
    killTimer(ui::ScrollBar::kRepeatTimerId);
    vbar_.release();
    barHeld_ = false;
    // Another window may have taken the capture meanwhile, and its capture must not be dropped.
    if (ui::desktop().capture() == this) ui::desktop().releaseCapture();
}

void CImageListCtrl::onTimer(int timerId) {
    if (timerId != ui::ScrollBar::kRepeatTimerId) return;
    if (!barHeld_) {
        killTimer(timerId);
        return;
    }
    setTimer(timerId, ui::ScrollBar::kRepeatMs);
    verticalBar();
    ui::ScrollBar::Action a = vbar_.repeatAction();
    if (a != ui::ScrollBar::Action::none) applyBarAction(a);
}

void CImageListCtrl::onMouseMove(ui::Point p, ui::Modifiers) {
    if (!barHeld_) return;
    verticalBar();
    vbar_.pointerAt(p);
    if (vbar_.isDragging()) setTopRow(vbar_.dragTo(p));
}

void CImageListCtrl::onMouseUp(ui::MouseButton, ui::Point, ui::Modifiers) { releaseBar(); }

int64_t CImageListCtrl::onMessage(const ui::Message& m) {
    if (m.code != ui::msg::mouseWheel) return 0;
    // A positive lParam moves towards the top; setTopRow stops at both ends.
    setTopRow(top_ - int(m.lParam));
    return 1;
}

// A new size can change both the columns and the visible rows, so the old top_ is clamped to the
// new range.
void CImageListCtrl::onSize(ui::Size) { setTopRow(top_); }

void CImageListCtrl::onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers) {
    if (button != ui::MouseButton::left) return;
    // A control takes the focus on its own press, as the system's controls do.
    if (!hasFocus()) setFocus();
    if (scrollBarRect().contains(p)) {
        scrollBarPress(p);
        return;
    }
    int i = entryAt(p);
    // A press between cells gives -1 and clears the selection. Pressing the selected entry again
    // sends nothing.
    if (i != selected_) setSelection(i, ui::Notify::yes);
}

void CImageListCtrl::onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    // The press is handled first, so the selection is already right when the parent hears of the
    // double click.
    onMouseDown(button, p, m);
    if (scrollBarRect().contains(p)) return;
    if (button == ui::MouseButton::left && entryAt(p) >= 0) notifyParent(ui::notify::listDoubleClick);
}

void CImageListCtrl::onKeyDown(ui::Key key, ui::Modifiers) {
    if (count() == 0) return;
    int step = 0;
    switch (key) {
    case ui::Key::left: step = -1; break;
    case ui::Key::right: step = 1; break;
    case ui::Key::up: step = -columns(); break;
    case ui::Key::down: step = columns(); break;
    case ui::Key::pageUp: step = -columns() * std::max(1, visibleRows() - 1); break;
    case ui::Key::pageDown: step = columns() * std::max(1, visibleRows() - 1); break;
    case ui::Key::home: setSelection(0, ui::Notify::yes); return;
    case ui::Key::end: setSelection(count() - 1, ui::Notify::yes); return;
    default: return;
    }
    // Without a selection, the arrow and page keys choose entry 0. Otherwise the step is clamped:
    // Up from entry 1 in 3 columns gives -2, which becomes 0.
    int next = selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, count() - 1);
    if (next != selected_) setSelection(next, ui::Notify::yes);
}
