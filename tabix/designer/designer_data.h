// Kry_DlgDesignerData: a page template (a picture with controls placed on
// it) and, once initialised on a dialog, its live instance.
//
// Model (no windows): reading and writing template files below the designer
// root folder, resource ids, look-ups, pixel accessors and the tab order.
// Live instance: child windows for the controls, values by child-window id,
// focus along the template's tab order, flex/fix buttons and painting.
// Design mode adds the editing operations of the designer window on top of
// a design surface (selection, moving, sizing, the property fields).
//
// Coordinates are factors of the picture size: pixels = factor x size. With
// no picture (size 0) pixels convert to the factor 0, never to infinity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"
#include "tabix/designer/control_type.h"
#include "tabix/designer/designer_control.h"
#include "tabix/designer/designer_export.h"
#include "ui/bitmap.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace ui {
class DeviceContext;
}
class CControlRect;
class Kry_PropertiesList;
class DesignSurface;

// Answer of handleTabKey.
enum Kry_TabMsgHandle : int {
    kTabMoved = 0,        // the focus went to the next (previous) control
    kTabNotHandled = 1,   // not Tab, nothing editable, or the focus is elsewhere
    kTabPastLast = 2,     // forward Tab on the last control of the order
    kTabBeforeFirst = 3,  // Shift+Tab on the first control
};

// The most controls a template file may hold. A file that counts more is
// damaged: it is not read at all.
inline constexpr int kMaxTemplateControls = 100000;

// The id of the flex/fix buttons' icon among this module's icons.
inline constexpr int kFlexIconId = 239;

class TABIX_EXPORT Kry_DlgDesignerData {
public:
    Kry_DlgDesignerData();
    // Copying carries nothing over: a copy is an empty template and an
    // assignment leaves the target as it was (live windows cannot be shared).
    Kry_DlgDesignerData(const Kry_DlgDesignerData& other);
    Kry_DlgDesignerData& operator=(const Kry_DlgDesignerData& other);
    virtual ~Kry_DlgDesignerData();

    // === Model: files =========================================================
    // False for a missing file, for a path that is not below the root (by
    // name or, through a link, by what it names) and for a file that counts
    // more than kMaxTemplateControls controls; then nothing changes.
    // Otherwise the controls are replaced by the file's: all "nrOfControls"
    // of them at their indexes, each from its defaults and the keys the file
    // has for it, with fresh resource ids; with `loadPicture` the picture
    // beside it is attached. Drawn windows stay: callers remove them first.
    bool readFromFile(const Kry_String& path, bool loadPicture);
    // Writes nothing for a path outside the root (by name or by what it
    // names). Carries the picture of the previous name along (both inside
    // the root) and takes the on-screen geometry first.
    void writeToFile(const Kry_String& path);
    // The name of a path below the root (relative, without extension), after
    // its "." and ".." parts are resolved; false and `name` untouched else.
    bool getNameFromFile(const Kry_String& path, Kry_String& name) const;
    // Loads the picture when the file exists: white becomes transparent. A
    // picture that fails to load leaves none (size 0 by 0); a missing file
    // changes nothing.
    void attachBitmap(const Kry_String& picturePath);

    // === Model: controls ========================================================
    // Appends a copy with the first free id of the range (0 when none) and
    // answers that id.
    int append(const Kry_DesignerControl& control);
    int getNrControls() const;
    const Kry_DesignerControl* getControl(int index) const;
    Kry_DesignerControl* getControlWrite(int index);
    Kry_DesignerControl* getControlFromRes(int resourceId);
    // Removes the control only; its window is not touched.
    void removeControl(int index);
    // Ids below 1 are never found.
    bool findCtrlFromResource(int resourceId, int& index) const;
    // Types 2 and 3 whose contents equal `text` ignoring case.
    bool findEditCtrlWithContents(const Kry_String& text, int& index) const;
    bool isTypeBoltCount(int resourceId) const;
    bool getDynControlType(int resourceId, Kry_ControlType& type) const;
    // The contents of every type-2 control, in control order.
    void getAllCtrlNames(Kry_StringArray& names) const;
    // 0 by 0 before initialize.
    void getImageSize(int& width, int& height) const;

    // === Model: pixels ==========================================================
    // Measured on this template's picture; nothing is rounded. setWidth keeps
    // the left edge, setHeight keeps the bottom edge.
    double getTopLeftX(const Kry_DesignerControl& control) const;
    double getTopLeftY(const Kry_DesignerControl& control) const;
    double getBottomRightX(const Kry_DesignerControl& control) const;
    double getBottomRightY(const Kry_DesignerControl& control) const;
    double getWidth(const Kry_DesignerControl& control) const;
    double getHeight(const Kry_DesignerControl& control) const;
    void setTopLeftX(Kry_DesignerControl& control, double pixels) const;
    void setTopLeftY(Kry_DesignerControl& control, double pixels) const;
    void setBottomRightX(Kry_DesignerControl& control, double pixels) const;
    void setBottomRightY(Kry_DesignerControl& control, double pixels) const;
    void setWidth(Kry_DesignerControl& control, double pixels) const;
    void setHeight(Kry_DesignerControl& control, double pixels) const;
    double factorToPixels(bool horizontal, double factor) const;
    double pixelsToFactor(bool horizontal, double pixels) const;

    // Rows top to bottom, each left to right; read-only controls, static
    // texts and group boxes keep their order.
    void sortAllControls();

    // === Live instance ==========================================================
    // False only for a null dialog. Design mode makes the design surface and
    // fills the type combo.
    bool initialize(ui::Window* dialog, int firstResourceId, int lastResourceId, int typeComboId,
                    int contentsLabelId, int contentsEditId, int extLabelId, int extEditId, bool designMode);
    ui::Window* getDlgPtr() const;
    // Run mode sorts the tab order first; design mode clears the selection.
    void redrawAllControls();
    // Design mode only: a run-time dialog's windows end with the dialog.
    void removeAllDrawnCtrls();
    bool isADynControl(int resourceId) const;
    bool getSizeFromControl(int index);

    // Values by child-window id. Check boxes: "0", "1" or the mixed-value
    // text; the cut type: the index of its entry.
    bool getCtrlValue(int resourceId, Kry_String& value);
    bool setCtrlValue(int resourceId, const Kry_String& value);
    // Types 2 and 3 only; the control's readOnly field stays.
    bool setCtrlReadOnly(int resourceId, bool readOnly);

    // Focus along the tab order. `key` is a virtual key; Shift is read from
    // the input being handled.
    bool handleTabKey(int key, Kry_TabMsgHandle& result);
    bool setFocusToCtrl(bool first);
    bool getFocusedDynControl(int& resourceId) const;

    // Flex/fix buttons: type 30, group flexTexts[0], name contents.
    void getFlexBtnsGroups(Kry_StringArray& groups) const;
    bool getFlexBtnsInGroup(const Kry_String& group, AcArray<int>& all, AcArray<int>& withThirdText) const;
    bool findFlexButton(const Kry_String& group, const Kry_String& name, int& index) const;
    bool getAllFlexVarsOfGroup(const Kry_String& group, Kry_StringArray& names) const;
    bool getFlexBtnGroupName(int resourceId, Kry_String& group, Kry_String& name) const;
    bool getFlexBtnStatus(int index, int& status);
    bool setFlexBtnStatus(const Kry_String& group, const Kry_String& name, int status);
    // A status of 2 is set as 0 (and `status` says so).
    bool getSetFlexBtnStatus(bool set, int index, int& status);
    bool hideAllFlexBtns(const Kry_String& group);

    // Events the host dialog forwards.
    int OnEraseBkgnd(ui::DeviceContext& dc);
    void OnPaint(ui::DeviceContext& dc);
    // Non-zero when the point lies on a control's frame or handles (the
    // cursor is then set).
    int OnSetCursor(ui::Point point, uint32_t message);
    void OnLButtonDown(ui::Modifiers flags, ui::Point point);
    // The rest of a drag that OnLButtonDown started.
    TABIX_HIDDEN void OnMouseMove(ui::Point point);
    TABIX_HIDDEN void OnLButtonUp(ui::Point point);
    // Ends a drag, putting everything back; false when none was going on.
    TABIX_HIDDEN bool cancelDrag();
    TABIX_HIDDEN bool isDragging() const;

    // === Design-mode editing ====================================================
    // The index of the only selected control; -1 for none or several.
    int getCurSel() const;
    // A new control at (0.2, 0.2), 30 by 18 pixels, contents dialString(171).
    bool addNewControl(Kry_ControlType type);
    void copyCurCtrls();
    bool removeCurControls();
    void changeCtrlSize(int index, bool horizontal, double pixels);
    // Asks for the size (DlgInputText) and applies it to the selection.
    void changeCtrlSize(bool horizontal);
    // Bottom edges of the selection on the leftmost control's, heights kept.
    bool outlineCurCtrls();
    // Exactly two selected: the second placed right of the leftmost.
    bool stickRightCurCtrls();
    void updatePropsOfCurSel();
    void propsOfCurSelUpdated();
    // The ids of the selected controls, in the order they were selected.
    TABIX_HIDDEN AcArray<int> selectedIds() const;

    // === Fields =================================================================
    bool initialized = false;
    bool updatingProps = false;
    ui::WindowHandle dialogWindow;
    ui::Icon flexIcon;
    std::vector<std::unique_ptr<CControlRect>> drawnControls;
    std::unique_ptr<DesignSurface> surface;
    ui::Bitmap picture;
    ui::Mask pictureMask;
    int imageWidth = 0;
    int imageHeight = 0;
    int firstResourceId = 0;
    int lastResourceId = 0;
    bool designMode = false;
    int typeComboId = 0;
    int contentsLabelId = 0;
    int contentsEditId = 0;
    int extLabelId = 0;
    int extEditId = 0;
    Kry_String name;
    std::vector<Kry_DesignerControl> controls;

protected:
    void sortNextRow(AcArray<int>& candidates, int& nextTabOrder);
    // Fills the controls (already counted and at their defaults) from the
    // file's entries, as getFromPropList would for each index.
    TABIX_HIDDEN void fillControls(const Kry_PropertiesList& list);
    bool drawControl(Kry_DesignerControl& control);
    bool removeDrawnCtrlOnly(int resourceId);
    bool findDrawnCtrlFromResource(int resourceId, int& index, CControlRect*& rect) const;
    bool getCtrlPtr(int index, ui::Window*& window) const;
    void getSizeFromAllControls();
    bool FillDesCombo(ui::Window* dialog, const Kry_DesignerControl& control);
    bool setBtnIcon(const Kry_DesignerControl& control, int icon);
    bool getComboValue(const Kry_DesignerControl& control, Kry_String& value);
    bool setComboValue(const Kry_DesignerControl& control, const Kry_String& value);
    bool getSetComboValue(const Kry_DesignerControl& control, bool get, Kry_String& value);
    bool getCheckValue(const Kry_DesignerControl& control, Kry_String& value);
    bool setCheckValue(const Kry_DesignerControl& control, const Kry_String& value);
    bool getSetCheckValue(const Kry_DesignerControl& control, bool get, Kry_String& value);
    bool setFocusToCtrl(int index);
    bool findCtrlWithTabOrder(int tabOrder, int& index) const;
    bool containsEditableCtrls() const;
    void selectCtrls(const AcArray<int>& resourceIds);
    bool findMostLeftCtrl(const AcArray<int>& resourceIds, int& index);
    void updateProps(int index);
    void readProps(int index);
};

// The folder of all templates: the library folder + "Dialog Templates\\Dialog Design\\".
TABIX_EXPORT Kry_String getDesignerRootFolder();
// The names of all templates below the root, searched recursively.
TABIX_EXPORT void getModuleImages(Kry_StringArray& names);
// The type-2 names of one template file (read without its picture).
TABIX_EXPORT void GetImageDlgCtrlNames(const Kry_String& path, Kry_StringArray& names);
