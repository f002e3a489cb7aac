#include "keldra/widgets/combos.h"

#include "keldra/widgets/image_list_ctrl.h"
#include "ui/paint.h"

#include <algorithm>
#include <memory>

namespace {

ui::PaintRoutine& replacedComboLook() {
    static ui::PaintRoutine routine = nullptr;
    return routine;
}

// The check combo draws the chosen entry's check mark before its text.
void paintCheckMark(ui::DeviceContext& dc, const CCheckComboBox& combo) {
    ui::Rect r = combo.clientRect();
    int arrow = combo.kind() == ui::style::combo::simple ? 0 : r.height();
    ui::Rect inside{r.left + 2, r.top + 2, r.right - arrow - 1, r.bottom - 2};
    if (inside.isEmpty()) return;
    dc.fillRect(inside, ui::systemColor(ui::SystemColor::window));
    int side = std::min(11, inside.height());
    ui::Rect box = ui::Rect::fromSize(inside.left + 1, inside.top + (inside.height() - side) / 2, side, side);
    dc.frameRect(box, ui::systemColor(ui::SystemColor::windowText));
    if (combo.GetCheck(combo.curSel())) dc.fillRect(box.inflate(-3, -3), ui::systemColor(ui::SystemColor::windowText));
    dc.drawText({box.right + 3, inside.top, inside.right, inside.bottom}, combo.itemText(combo.curSel()), combo.font(),
                ui::systemColor(combo.isEnabled() ? ui::SystemColor::windowText : ui::SystemColor::grayText));
}

// The picture combo draws like a combo box, with the chosen entry's picture
// before its caption.
void paintPickerCombo(ui::DeviceContext& dc, const ui::Window& window) {
    if (ui::PaintRoutine plain = replacedComboLook()) plain(dc, window);
    if (const auto* check = dynamic_cast<const CCheckComboBox*>(&window); check && check->curSel() >= 0) {
        paintCheckMark(dc, *check);
        return;
    }
    const auto* picker = dynamic_cast<const CBitmapPickerCombo*>(&window);
    if (!picker || picker->curSel() < 0) return;
    ui::Rect r = window.clientRect();
    int arrow = picker->kind() == ui::style::combo::simple ? 0 : r.height();
    ui::Rect inside{r.left + 2, r.top + 2, r.right - arrow - 1, r.bottom - 2};
    if (inside.isEmpty()) return;
    dc.fillRect(inside, ui::systemColor(ui::SystemColor::window));
    const ui::Bitmap& picture = picker->bitmapAt(picker->curSel());
    int x = inside.left + 1;
    if (!picture.isNull()) {
        int side = inside.height();
        ui::Size fit{std::max(1, std::min(side * picture.width() / std::max(1, picture.height()), inside.width() / 2)), side};
        ui::Bitmap small = picture.size() == fit ? picture : makeThumbnail(picture, fit);
        dc.drawBitmap(small, {x, inside.top});
        x += fit.width + 3;
    }
    dc.drawText({x, inside.top, inside.right, inside.bottom}, picker->itemText(picker->curSel()), window.font(),
                ui::systemColor(window.isEnabled() ? ui::SystemColor::windowText : ui::SystemColor::grayText));
}

// Every combo box shares the class name "ComboBox"; the routine above hands
// the plain ones to the look it replaced and draws over it for ours.
void installPickerLook() {
    ui::PaintRoutine current = ui::paintRoutine("ComboBox");
    if (current == &paintPickerCombo) return;
    replacedComboLook() = current;
    ui::setPaintRoutine("ComboBox", &paintPickerCombo);
}

// The classes exist as soon as the core library is loaded, before any
// template names them.
const bool registered = [] {
    ui::registerWindowClass("CCheckComboBox", [] {
        installPickerLook();
        return std::make_unique<CCheckComboBox>();
    });
    ui::registerWindowClass("CBitmapPickerCombo", [] {
        installPickerLook();
        return std::make_unique<CBitmapPickerCombo>();
    });
    return true;
}();

}  // namespace

// --- CCheckComboBox ------------------------------------------------------------

int CCheckComboBox::addString(std::string_view text) {
    int i = ui::ComboBox::addString(text);
    if (i >= 0) checks_.insert(checks_.begin() + i, false);
    return i;
}

int CCheckComboBox::insertString(int index, std::string_view text) {
    int i = ui::ComboBox::insertString(index, text);
    if (i >= 0) checks_.insert(checks_.begin() + i, false);
    return i;
}

bool CCheckComboBox::deleteString(int index) {
    if (!ui::ComboBox::deleteString(index)) return false;
    checks_.erase(checks_.begin() + index);
    return true;
}

void CCheckComboBox::resetContent() {
    ui::ComboBox::resetContent();
    checks_.clear();
}

bool CCheckComboBox::SetCheck(int index, bool on) {
    // The list may have been filled through the plain combo box; marks of
    // such entries start cleared.
    checks_.resize(size_t(count()), false);
    if (index < 0 || index >= count()) return false;
    checks_[size_t(index)] = on;
    return true;
}

bool CCheckComboBox::GetCheck(int index) const {
    return index >= 0 && size_t(index) < checks_.size() && index < count() && checks_[size_t(index)];
}

std::vector<int> CCheckComboBox::checkedIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (GetCheck(i)) out.push_back(i);
    return out;
}

void CCheckComboBox::onKeyDown(ui::Key key, ui::Modifiers modifiers) {
    if (key == ui::Key::space && curSel() >= 0) {
        SetCheck(curSel(), !GetCheck(curSel()));
        notifyParent(checkChanged);
        return;
    }
    ui::ComboBox::onKeyDown(key, modifiers);
}

// --- CBitmapPickerCombo --------------------------------------------------------

int CBitmapPickerCombo::AddBitmap(const ui::Bitmap& bitmap, std::string_view caption) {
    return InsertBitmap(-1, bitmap, caption);
}

int CBitmapPickerCombo::InsertBitmap(int index, const ui::Bitmap& bitmap, std::string_view caption) {
    int i = ui::ComboBox::insertString(index, caption);
    if (i >= 0) bitmaps_.insert(bitmaps_.begin() + i, bitmap);
    return i;
}

bool CBitmapPickerCombo::deleteString(int index) {
    if (!ui::ComboBox::deleteString(index)) return false;
    if (size_t(index) < bitmaps_.size()) bitmaps_.erase(bitmaps_.begin() + index);
    return true;
}

void CBitmapPickerCombo::resetContent() {
    ui::ComboBox::resetContent();
    bitmaps_.clear();
}

const ui::Bitmap& CBitmapPickerCombo::bitmapAt(int index) const {
    static const ui::Bitmap none;
    if (index < 0 || size_t(index) >= bitmaps_.size()) return none;
    return bitmaps_[size_t(index)];
}
