/*
 * Keeps extra per-entry data in vectors that run parallel to the base combo box's item list, so
 * list entry i owns element i of checks_ or bitmaps_. Adding and removing go to the base first,
 * and its result decides whether and where the vector changes. The drawing overrides turn a row
 * height into a decoration width and draw the mark or picture into the strip they are given. Mouse
 * and keyboard handling flips marks through the same SetCheck that callers use.
 */
#include "keldra/widgets/combos.h"

#include "keldra/widgets/image_list_ctrl.h"
#include "ui/paint.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kCheckSide = 11;

// The classes exist as soon as the core library is loaded, before any
// template names them.
const bool registered = [] {
    ui::registerWindowClass("CCheckComboBox", [] { return std::make_unique<CCheckComboBox>(); });
    ui::registerWindowClass("CBitmapPickerCombo", [] { return std::make_unique<CBitmapPickerCombo>(); });
    return true;
}();

// A picture's size when it is drawn into a row of `rowHeight`: its own
// when it fits, else scaled down with its aspect kept.
ui::Size fittedSize(const ui::Bitmap& picture, int rowHeight) {
    // Dividing by the picture's height below relies on this null check. A 100 x 80 picture in a
    // row of 20 gives 100 * 20 / 80 = 25, so 25 x 20; very narrow pictures keep at least one pixel
    // of width.
    if (picture.isNull() || rowHeight < 1) return {0, 0};
    if (picture.height() <= rowHeight) return picture.size();
    return {std::max(1, picture.width() * rowHeight / picture.height()), rowHeight};
}

}  // namespace

// --- CCheckComboBox ------------------------------------------------------------

int CCheckComboBox::addString(std::string_view text) {
    int i = ui::ComboBox::addString(text);
    // The mark goes in at the position the base returned, which moves the marks of later entries
    // along with their texts.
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
    // Marks left behind would attach themselves by index to whatever entries are added next.
    checks_.clear();
}

// Sends no notification; the click and key handlers below do that themselves after a change made
// by the user.
bool CCheckComboBox::SetCheck(int index, bool on) {
    // The list may have been filled through the plain combo box; marks of
    // such entries start cleared.
    checks_.resize(size_t(count()), false);
    if (index < 0 || index >= count()) return false;
    checks_[size_t(index)] = on;
    return true;
}

bool CCheckComboBox::GetCheck(int index) const {
    // Being const, this cannot resize checks_ as SetCheck does, so an entry without a stored mark
    // simply reads as cleared.
    return index >= 0 && size_t(index) < checks_.size() && index < count() && checks_[size_t(index)];
}

std::vector<int> CCheckComboBox::checkedIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (GetCheck(i)) out.push_back(i);
    return out;
}

// The box plus a gap of 2 before the text: 13 for a row of 16.
int CCheckComboBox::itemDecorationWidth(int rowHeight) const { return std::min(kCheckSide, rowHeight) + 2; }

void CCheckComboBox::paintItemDecoration(ui::DeviceContext& dc, int index, const ui::Rect& part, bool) const {
    int side = std::min(kCheckSide, part.height());
    ui::Rect box = ui::Rect::fromSize(part.left, part.top + (part.height() - side) / 2, side, side);
    // The box keeps its own white ground on a highlighted row.
    dc.fillRect(box, ui::systemColor(ui::SystemColor::window));
    dc.frameRect(box, ui::systemColor(ui::SystemColor::windowText));
    // Shrinking by 3 on each side leaves a filled 5 x 5 square inside the full 11 x 11 box.
    if (GetCheck(index)) dc.fillRect(box.inflate(-3, -3), ui::systemColor(ui::SystemColor::windowText));
}

bool CCheckComboBox::onListItemClick(int index, ui::Point inRow) {
    // The box and the margin around it; a click on the text chooses.
    if (inRow.x >= 2 + itemDecorationWidth(listItemHeight()) + 2) return false;
    SetCheck(index, !GetCheck(index));
    notifyParent(checkChanged);
    return true;
}

void CCheckComboBox::onKeyDown(ui::Key key, ui::Modifiers modifiers) {
    // With no entry chosen, Space falls through to the base like other keys.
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
    // Uses the returned i, not `index`, which may be -1 for appending.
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
    // A static object, so the returned reference stays valid. A reference to a stored picture
    // lasts only until bitmaps_ next changes.
    static const ui::Bitmap none;
    if (index < 0 || size_t(index) >= bitmaps_.size()) return none;
    return bitmaps_[size_t(index)];
}

int CBitmapPickerCombo::listItemHeight() const {
    int h = ui::ComboBox::listItemHeight();
    // The extra 2 leaves a margin: a picture 30 high asks for a row of 32, while one 60 high is
    // held to 48 and drawn scaled down.
    for (const ui::Bitmap& b : bitmaps_) h = std::max(h, std::min(kMaxRowHeight, b.height() + 2));
    return h;
}

int CBitmapPickerCombo::itemDecorationWidth(int rowHeight) const {
    // One width for every row, so the captions line up.
    int w = 0;
    for (const ui::Bitmap& b : bitmaps_) w = std::max(w, fittedSize(b, rowHeight).width);
    // A wide picture may take at most half of the control, leaving the rest for captions.
    return std::min(w, std::max(1, clientRect().width() / 2));
}

void CBitmapPickerCombo::paintItemDecoration(ui::DeviceContext& dc, int index, const ui::Rect& part, bool) const {
    const ui::Bitmap& picture = bitmapAt(index);
    ui::Size fit = fittedSize(picture, part.height());
    // Only the width is cut here; makeThumbnail restores the aspect inside the narrower box. An 80
    // x 40 picture cut to 50 x 40 is scaled to 50 x 25 and centred on white.
    fit.width = std::min(fit.width, part.width());
    if (fit.width < 1 || fit.height < 1) return;
    ui::Bitmap shown = picture.size() == fit ? picture : makeThumbnail(picture, fit);
    dc.drawBitmap(shown, {part.left, part.top + (part.height() - fit.height) / 2});
}
