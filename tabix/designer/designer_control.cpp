/*
 * Moves one control between its fields and the numbered keys of a property list, and finds its
 * child window on a live dialog. The texts that depend on the type travel joined by semicolons
 * under a single key, so merging and splitting both branch on `type`, which must be set before a
 * split. The typed look-ups test the type first, go through getCtrlPtr and end in a dynamic_cast,
 * so a wrong type, a missing window and a window of another class all give null.
 */
#include "tabix/designer/designer_control.h"

#include "keldra/kry_files.h"
#include "platform/files/files.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace {

Kry_String key(const char* base, int index) { return append(Kry_String(base), index); }

}  // namespace

Kry_DesignerControl::Kry_DesignerControl() = default;
Kry_DesignerControl::Kry_DesignerControl(const Kry_DesignerControl& other) = default;
Kry_DesignerControl& Kry_DesignerControl::operator=(const Kry_DesignerControl& other) = default;
Kry_DesignerControl::~Kry_DesignerControl() = default;

void Kry_DesignerControl::getFromPropList(const Kry_PropertiesList& list, int index) {
    list.getProperty(key("type", index), type);
    list.getProperty(key("topLeftX", index), topLeftX);
    list.getProperty(key("topLeftY", index), topLeftY);
    list.getProperty(key("bottomRightX", index), bottomRightX);
    list.getProperty(key("bottomRightY", index), bottomRightY);
    list.getProperty(key("contents", index), contents);
    // After the type: the list is split by it.
    Kry_String ext;
    // Without the key the split is skipped and the texts stay; splitting the empty `ext` would
    // clear them.
    if (list.getProperty(key("comboList", index), ext) == Acad::eOk) setSplitExtComboList(ext);
}

void Kry_DesignerControl::setToPropList(Kry_PropertiesList& list, int index) const {
    list.setProperty(key("type", index), type);
    list.setProperty(key("topLeftX", index), topLeftX);
    list.setProperty(key("topLeftY", index), topLeftY);
    list.setProperty(key("bottomRightX", index), bottomRightX);
    list.setProperty(key("bottomRightY", index), bottomRightY);
    list.setProperty(key("contents", index), contents);
    list.setProperty(key("comboList", index), getMergedExtComboList());
}

Kry_String Kry_DesignerControl::getMergedExtComboList() const {
    // Separators are written for empty texts too, so each text keeps its position: "A", "", "C",
    // "" becomes "A;;C;".
    if (type == 30) return flexTexts[0] + ";" + flexTexts[1] + ";" + flexTexts[2] + ";" + flexTexts[3];
    if (type == 25 || type == 26)
        return dimTexts[0] + ";" + dimTexts[1] + ";" + dimTexts[2] + ";" + dimTexts[3] + ";" + secondText;
    return secondText;
}

bool Kry_DesignerControl::setSplitExtComboList(const Kry_String& text) {
    if (type == 30) {
        Kry_StringArray parts = strToArr(text, ';');
        // Missing parts become empty, so no old text survives a shorter list: "a;b" gives "a",
        // "b", "", "".
        for (int k = 0; k < 4; ++k) flexTexts[k] = k < parts.length() ? parts[k] : Kry_String();
    } else if (type == 25 || type == 26) {
        Kry_StringArray parts = strToArr(text, ';');
        for (int k = 0; k < 4; ++k) dimTexts[k] = k < parts.length() ? parts[k] : Kry_String();
        // The fifth part, matching the merge order; parts after it are dropped.
        secondText = parts.length() > 4 ? parts[4] : Kry_String();
    } else {
        // Kept whole: for these types a semicolon is ordinary text.
        secondText = text;
    }
    return true;
}

void Kry_DesignerControl::getComboItemsFromFile(Kry_StringArray& items) const {
    if (secondText.isEmpty() || !files::isFile(secondText.str())) return;
    ObjectExportReadFile(secondText, items);
}

bool Kry_DesignerControl::getCtrlPtr(ui::Window* dialog, ui::Window*& window) const {
    window = nullptr;
    // append hands out 0 when the id range is used up, so such a control has no window to look
    // for.
    if (!dialog || resourceId < 1) return false;
    window = dialog->findDescendant(resourceId);
    return window != nullptr;
}

ui::ComboBox* Kry_DesignerControl::getComboPtr(ui::Window* dialog) const {
    if (type != 3 && type != 13 && type != 15 && type != 16) return nullptr;
    ui::Window* w = nullptr;
    return getCtrlPtr(dialog, w) ? dynamic_cast<ui::ComboBox*>(w) : nullptr;
}

ui::Button* Kry_DesignerControl::getButtonPtr(ui::Window* dialog) const {
    if (controlWindowClass(type) != WindowClass::button) return nullptr;
    ui::Window* w = nullptr;
    return getCtrlPtr(dialog, w) ? dynamic_cast<ui::Button*>(w) : nullptr;
}

ui::Edit* Kry_DesignerControl::getEditPtr(ui::Window* dialog) const {
    if (controlWindowClass(type) != WindowClass::edit) return nullptr;
    ui::Window* w = nullptr;
    return getCtrlPtr(dialog, w) ? dynamic_cast<ui::Edit*>(w) : nullptr;
}
