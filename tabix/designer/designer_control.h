// Kry_DesignerControl: one control of a page template.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"
#include "tabix/designer/control_type.h"
#include "tabix/designer/designer_export.h"

namespace ui {
class Window;
class ComboBox;
class Button;
class Edit;
}

class TABIX_EXPORT Kry_DesignerControl {
public:
    Kry_DesignerControl();
    Kry_DesignerControl(const Kry_DesignerControl& other);
    Kry_DesignerControl& operator=(const Kry_DesignerControl& other);
    virtual ~Kry_DesignerControl();

    // --- The template file -------------------------------------------------
    // Reads the seven properties of control `index` ("type"i ... "comboList"i).
    // A missing property leaves its field as it was; the type is applied
    // before the extension list, which is split by it.
    void getFromPropList(const Kry_PropertiesList& list, int index);
    // Sets the seven properties of control `index` in their file order.
    void setToPropList(Kry_PropertiesList& list, int index) const;
    // The extension list by the present type: four flex texts (30), four
    // dimension texts and the second text (25, 26), else the second text.
    Kry_String getMergedExtComboList() const;
    // The inverse; always true.
    bool setSplitExtComboList(const Kry_String& text);
    // The lines of the file named by `secondText` (the path as it is); `items`
    // is left alone when there is no such file.
    void getComboItemsFromFile(Kry_StringArray& items) const;

    // --- The child window of a live template ------------------------------
    // The child of `dialog` whose id is `resourceId`; false (and null) for a
    // null dialog, an id below 1 or no such child.
    bool getCtrlPtr(ui::Window* dialog, ui::Window*& window) const;
    // Only for types 3, 13, 15 and 16.
    ui::ComboBox* getComboPtr(ui::Window* dialog) const;
    // Only for the button class.
    ui::Button* getButtonPtr(ui::Window* dialog) const;
    // Only for the edit class.
    ui::Edit* getEditPtr(ui::Window* dialog) const;

    Kry_ControlType type = 0;
    bool readOnly = false;       // not stored: set by the run-time binding
    int resourceId = 0;          // not stored: handed out by append
    int tabOrder = 0;            // not stored: 1-based, from sortAllControls
    double topLeftX = 0.0;       // factors of the picture's width and height
    double topLeftY = 0.0;
    double bottomRightX = 0.0;
    double bottomRightY = 0.0;
    Kry_String contents;
    Kry_String secondText;
    Kry_String flexTexts[4];     // [0] names the button's group
    Kry_String dimTexts[4];      // [0] names the bound cell
    Kry_StringArray comboItems;  // not stored: run-time entries of a combo
};
