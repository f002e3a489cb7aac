#include "keldra/widgets/image_list_ctrl.h"

#include "ui/controls.h"
#include "ui/paint.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kGap = 6;
constexpr int kCaptionHeight = 16;

void paintImageList(ui::DeviceContext& dc, const ui::Window& window) {
    const auto& list = static_cast<const CImageListCtrl&>(window);
    dc.fillRect(window.clientRect(), ui::systemColor(ui::SystemColor::window));
    for (int i = 0; i < list.count(); ++i) {
        ui::Rect cell = list.cellRect(i);
        bool chosen = i == list.selection();
        if (chosen) dc.fillRect(cell, ui::systemColor(ui::SystemColor::highlight));
        const ui::Bitmap& t = list.thumbnail(i);
        ui::Point at{cell.left + (cell.width() - t.width()) / 2, cell.top + 2};
        dc.drawBitmap(t, at);
        dc.frameRect(ui::Rect::fromSize(at.x, at.y, list.thumbWidth, list.thumbHeight),
                     ui::systemColor(ui::SystemColor::buttonShadow));
        ui::Rect text{cell.left, cell.bottom - kCaptionHeight, cell.right, cell.bottom};
        dc.drawText(text, list.caption(i).str(), window.font(),
                    ui::systemColor(chosen ? ui::SystemColor::highlightText : ui::SystemColor::windowText),
                    ui::TextAlign::center);
    }
}

const bool registered = [] {
    ui::registerWindowClass("CImageListCtrl", [] { return std::make_unique<CImageListCtrl>(); });
    ui::setPaintRoutine("CImageListCtrl", &paintImageList);
    return true;
}();

}  // namespace

ui::Bitmap makeThumbnail(const ui::Bitmap& picture, ui::Size size) {
    ui::Bitmap out(size.width, size.height, ui::Color::fromRgb(0xFFFFFF));
    if (picture.isNull() || out.isNull()) return out;
    // Scale by the tighter side so the whole picture fits.
    double scale = std::min(double(size.width) / picture.width(), double(size.height) / picture.height());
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
    thumbs_.clear();
    selected_ = -1;
}

void CImageListCtrl::DrawThumbnails() {
    thumbWidth = std::clamp(thumbWidth, 8, 512);
    thumbHeight = std::clamp(thumbHeight, 8, 512);
    thumbs_.clear();
    selected_ = -1;
    for (int i = 0; i < imageFiles.length(); ++i) {
        ui::Bitmap picture;
        ui::loadBitmapFile(imageFiles[i].str(), picture);
        thumbs_.push_back(makeThumbnail(picture, {thumbWidth, thumbHeight}));
    }
}

Kry_String CImageListCtrl::GetSelectionName() const {
    if (selected_ < 0 || selected_ >= imageFiles.length()) return "";
    return imageFiles[selected_];
}

bool CImageListCtrl::setSelection(int index, ui::Notify notify) {
    if (index < -1 || index >= count()) return false;
    selected_ = index;
    if (notify == ui::Notify::yes) notifyParent(ui::notify::listSelChange);
    return true;
}

int CImageListCtrl::columns() const {
    int cell = thumbWidth + kGap;
    return std::max(1, (clientRect().width() - kGap) / cell);
}

ui::Rect CImageListCtrl::cellRect(int index) const {
    if (index < 0 || index >= count()) return {};
    int c = columns();
    int x = kGap + (index % c) * (thumbWidth + kGap);
    int y = kGap + (index / c) * (thumbHeight + kCaptionHeight + kGap);
    return ui::Rect::fromSize(x, y, thumbWidth, thumbHeight + 2 + kCaptionHeight);
}

int CImageListCtrl::entryAt(ui::Point client) const {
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

void CImageListCtrl::onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers) {
    if (button != ui::MouseButton::left) return;
    // A control takes the focus on its own press, as the system's controls do.
    if (!hasFocus()) setFocus();
    int i = entryAt(p);
    if (i != selected_) setSelection(i, ui::Notify::yes);
}

void CImageListCtrl::onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    onMouseDown(button, p, m);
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
    case ui::Key::home: setSelection(0, ui::Notify::yes); return;
    case ui::Key::end: setSelection(count() - 1, ui::Notify::yes); return;
    default: return;
    }
    int next = selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, count() - 1);
    if (next != selected_) setSelection(next, ui::Notify::yes);
}
