// Sections: 1 page protocol, 2 building and binding, 3 values, 4 apply and
// events, 5 keyboard and focus, 6 actions, 7 sizes.
#include "tabix/macrodlg/dlg_macro_page.h"

#include <cstdlib>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/designer/dlg_designer.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/library/section_pictures.h"
#include "tabix/macrodlg/dlg_macro_array.h"
#include "tabix/macrodlg/dlg_macro_pattern.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "spread/control.h"

namespace {

// Values are compared with this text as well as shown with it: a section, cell or drawing name
// equal to it is not looked up, parsed or turned into a path.
Kry_String mixedText() { return dialString(695); }

Kry_String translated(const Kry_String& text) {
    return gMacroLangs.GetStringChopSymbols(Kry_String(), text, true, "x");
}

// Walks up the parent chain starting with `w` itself, so a window counts as inside itself. A null
// `w`, as when nothing has the focus, gives false.
bool isInside(const ui::Window* w, const ui::Window* ancestor) {
    for (; w; w = w->parent())
        if (w == ancestor) return true;
    return false;
}

// Accepts null, so the result of item() can be passed straight in. Hidden and disabled controls
// are passed over when the focus is placed.
bool usable(const ui::Window* w) { return w && w->isLive() && w->isVisible() && w->isEnabled(); }

}  // namespace

// Kinds other than 0 to 3 give null, so the caller has to test the result.
std::unique_ptr<DlgMacroPage> createMacroPage(int kind) {
    if (kind == 0 || kind == 1 || kind == 3) return std::make_unique<DlgMacroPatternPage>();
    if (kind == 2) return std::make_unique<DlgMacroProfPage>();
    return nullptr;
}

// No window is made here; createPage does that. The order of `fixedIds` matters: Tab walks through
// the controls in this order, and firstShow takes the first usable one.
DlgMacroPage::DlgMacroPage(int templateId, int gridFrameId, std::vector<int> fixedIds)
    : CAcUiDialog(templateId, nullptr), gridFrameId_(gridFrameId), fixedIds_(std::move(fixedIds)) {}

// ============================================================================
// 1. Page protocol
// ============================================================================

MacroPageOwner* DlgMacroPage::owner() const {
    // Searched anew on each call instead of being kept, and null when no dialog lies above the
    // page or that dialog is no MacroPageOwner. The const_cast is there because getDlgOwner takes
    // a non-const window.
    ui::Dialog* top = nullptr;
    if (!getDlgOwner(const_cast<DlgMacroPage*>(this), top) || !top) return nullptr;
    return dynamic_cast<MacroPageOwner*>(top);
}

// The pointer leads into the owner's tab array. Fetch it again after anything that may replace the
// tabs or close the dialog, and test it for null: a page outside an owner or an index out of range
// has no tab.
MacroTabData* DlgMacroPage::tab() const {
    MacroPageOwner* o = owner();
    return o ? o->tabEntry(pageIndex_) : nullptr;
}

bool DlgMacroPage::createPage(ui::Window* parent) { return parent && createModeless(parent); }

// Two flags guard the setup: `inInit_` makes onCommand drop the notifications that controls send
// while they are created, and `initialised` keeps apply from storing half-built controls. The
// false result tells the dialog manager to leave the focus alone; firstShow and showAgain place
// it.
bool DlgMacroPage::onInitDialog() {
    inInit_ = true;
    initialised = false;
    grid_.createFromPlaceholder(this, gridFrameId_, true);
    initFixed();
    inInit_ = false;
    initialised = true;
    return false;
}

// The rectangle has to be set first, because layoutGrid measures the page's client area.
void DlgMacroPage::placePage(const ui::Rect& rect) {
    setRect(rect);
    layoutGrid();
}

void DlgMacroPage::showPage(bool show) { setVisible(show); }

// Loading values can set off change notifications, and apply ignores them while `initialised` is
// false. The former value is put back instead of true: within apply the owner's live update comes
// back here with the flag already false, and true would let a nested apply start.
void DlgMacroPage::refresh() {
    if (!tab()) return;
    const bool was = initialised;
    initialised = false;
    loadCommon();
    initialised = was;
}

// storeCommon uses tab() without a test, so the null check has to happen here.
void DlgMacroPage::store() {
    if (!tab()) return;
    storeCommon();
}

// storeAllPages calls this before store, which reads the text of the grid cells. Rows count from
// 1, so a grid without rows has no cell to move to.
void DlgMacroPage::endGridEdit() {
    if (grid_.isLive() && grid_.rowCount() >= 1) grid_.ssSetActiveCell(3, 1);
}

// ============================================================================
// 2. Building and binding
// ============================================================================

void DlgMacroPage::buildPage() {
    // Controls are bound in two rounds: first the template's controls claim the values they name,
    // then fillGrid makes rows for what is left. The order cannot be swapped, since fillGrid
    // decides by the control ids that bindControl wrote into the tab.
    MacroTabData* t = tab();
    if (!t) return;
    // Setting 8 is off while the rows are made and on again at the end. A return added in between
    // would leave it off.
    grid_.ssSetBool(8, false);
    // Ids from an earlier build have to go before the binding starts, because fillGrid makes no
    // row for a cell that already carries a positive control id.
    t->removeAllDlgReferences();
    // A tab without a template file is a normal case: its values all go to the grid.
    if (!t->templateFile.isEmpty()) {
        template_.initialize(this, kFirstTemplateId, kLastTemplateId, 0, 0, 0, 0, 0, false);
        const bool read = template_.readFromFile(t->templateFile, true);
        // Has to run before the loop below. The report takes a template with no controls as a sign
        // of a damaged file, and the loop may remove every control of a sound one.
        reportUnreadableTemplate(t->templateFile, read);
        if (read) {
            // A control that cannot be bound leaves the template; the next
            // control then sits at the same position.
            for (int i = 0; i < template_.getNrControls();) {
                Kry_DesignerControl* c = template_.getControlWrite(i);
                if (c && bindControl(*c)) ++i;
                else template_.removeControl(i);
            }
            // bindControl changed contents, combo lists and read-only flags in the control
            // records. The redraw waits until the loop has settled which controls stay.
            template_.redrawAllControls();
        }
    }
    fillGrid();
    // When the template took every value, the grid stays hidden, and requiredSize then leaves out
    // its height.
    grid_.setVisible(grid_.rowCount() >= 1);
    grid_.ssSetBool(8, true);
    setFlexFixButtons();
}

void DlgMacroPage::reportUnreadableTemplate(const Kry_String& file, bool read) const {
    // The template reader answers true for a damaged file and reads no
    // controls from it; only then is the file looked at once more.
    bool damaged = !read;
    // The second reading is limited to templates without controls, so an ordinary page reads its
    // file once.
    if (read && template_.getNrControls() == 0) {
        Kry_PropertiesList probe;
        damaged = probe.readFromFile(file) != Acad::eOk;
    }
    // Ends here so that a damaged template does not also bring a message about its picture.
    if (damaged) {
        acutPrintf("The page template \"%s\" cannot be read.\n", file.c_str());
        return;
    }
    // A picture that is there but does not load leaves the page without one.
    const Kry_String picture = changeExtension(file, "bmp");
    // A size of 0 by 0 is taken as no picture loaded. A template that has no bmp file beside it is
    // accepted without a message.
    int w = 0, h = 0;
    template_.getImageSize(w, h);
    if (w == 0 && h == 0 && files::isFile(picture.str()))
        acutPrintf("The picture \"%s\" of the page template cannot be read.\n", picture.c_str());
}

// Reckons 3 units of getWidth for each character. A caption of 10 characters needs a width of 30:
// at 30 it is kept, at 29 it becomes "...".
Kry_String DlgMacroPage::fitCaption(const Kry_DesignerControl& control, const Kry_String& caption) const {
    return template_.getWidth(control) < 3.0 * caption.length() ? Kry_String("...") : caption;
}

// Used both to list the drawings for the combo and to build the path of the chosen one, so the two
// have to agree. Nothing is put between libDir() and the folder name, so libDir() has to end with
// a separator.
Kry_String DlgMacroPage::drawingFolder(const Kry_DesignerControl& control) {
    return gSettings.libDir() + control.secondText + "\\";
}

// Ties one template control to the tab. For most types `contents` comes in as the name of a value
// and leaves as its text, while the control's resource id is noted in the tab for loading and
// storing later. Because the name is overwritten, a control can be bound only once per reading of
// the template. False means the tab has nothing for the control, and buildPage removes it. The tab
// must exist.
bool DlgMacroPage::bindControl(Kry_DesignerControl& c) {
    MacroTabData& t = *tab();
    const int id = c.resourceId;
    int i = -1;
    switch (c.type) {
    case 0:
    case 1:
        // A label may name a cell in `secondText`. If the tab lacks that cell the label is blanked
        // but stays in the template; without a name it is simply translated.
        if (!c.secondText.isEmpty() && !t.findCell(c.secondText, i)) c.contents = Kry_String();
        else c.contents = translated(c.contents);
        return true;
    case 2:
    case 3:
        if (!t.findCell(c.contents, i)) return false;
        c.contents = t.cells[i].value;
        c.readOnly = t.cells[i].readOnly;
        t.cells[i].ctrlId = id;
        return true;
    case 4:
        if (!t.findPattern(c.contents, i)) return false;
        c.contents = t.patterns[i].value;
        t.patterns[i].valueCtrl = id;
        return true;
    case 5:
        // A count of -1 means the pattern has no usable count. The control is refused here, and
        // fillGrid likewise makes no count cell for such a pattern.
        if (!t.findPattern(c.contents, i) || t.patterns[i].getCount() == -1) return false;
        c.contents = t.patterns[i].count;
        t.patterns[i].countCtrl = id;
        return true;
    case 6:
        if (!t.findPattern(c.contents, i)) return false;
        c.contents = "...";
        t.patterns[i].buttonCtrl = id;
        return true;
    case 7: case 8: case 9: case 10: case 11: {
        if (!t.findPattern(c.contents, i)) return false;
        // Types 7 to 11 map to bolt fields 0 to 4, so type 9 is field 2. The pattern only has to
        // exist: the fields belong to the tab, not to pattern `i`.
        const size_t f = static_cast<size_t>(c.type - 7);
        c.contents = t.bolt.fields[f];
        t.bolt.fieldCtrls[f] = id;
        return true;
    }
    case 13: case 14: case 15: case 16: case 17: {
        MacroProfData merged;
        // The shown text comes from the merged properties of the whole group, while the control id
        // is noted at the profile that the search returned in `i`.
        if (!t.findProfDataWithGroup(c.contents, 0, i) || !t.getMergedPropsOfGroup(c.contents, merged)) return false;
        if (c.type == 13) {
            Kry_StringArray display;
            sectionsOfTable(merged.section, display);
            c.comboItems = display;
            c.contents = merged.section == mixedText() ? mixedText() : sectionDisplayName(merged.section);
        } else if (c.type == 14) {
            c.contents = dialString(969);
        } else if (c.type == 15) {
            getOffsetTypeStrings(false, c.comboItems);
            // A position outside the list falls back to the mixed text instead of indexing past
            // the end.
            const int pos = merged.getDlgOffsetType();
            c.contents = c.comboItems.isValid(pos) ? c.comboItems[pos] : mixedText();
        } else if (c.type == 16) {
            // B0 is the degree sign in Latin-1. A hex escape swallows every hex digit after it, so
            // text added behind the sign has to go into a separate literal.
            c.comboItems = Kry_StringArray{"0\xB0", "90\xB0", "180\xB0", "270\xB0", mixedText()};
            c.contents = merged.rotation;
        } else {
            c.contents = fitCaption(c, dialString(968));
        }
        // Types 13 to 17 map to control slots 0 to 4, so the rotation combo, type 16, sits in slot
        // 3.
        t.profiles[i].ctrls[static_cast<size_t>(c.type - 13)] = id;
        return true;
    }
    case 18: case 19: case 20: case 21: case 22: {
        if (!t.findArray(c.contents, i)) return false;
        // Types 18 to 22 map to values 0 to 4. The third value, type 20, is bound only for layout
        // 1; type 23 below is the reverse and serves only the other layouts.
        if (c.type == 20 && t.arrays[i].layout != 1) return false;
        const size_t v = static_cast<size_t>(c.type - 18);
        c.contents = t.arrays[i].values[v];
        t.arrays[i].valueCtrls[v] = id;
        return true;
    }
    case 23: {
        if (!t.findArray(c.contents, i) || t.arrays[i].layout == 1) return false;
        // `contents` names the array and `secondText` holds the number of the entry in it. Text
        // that is no number, or a number without an entry, drops the control.
        int number = 0, e = -1;
        if (!c.secondText.toInt(number) || !t.arrays[i].getEntry(number, e)) return false;
        c.contents = t.arrays[i].entries[e].value;
        t.arrays[i].entries[e].ctrlId = id;
        return true;
    }
    case 24:
        if (!t.findArray(c.contents, i)) return false;
        // Once this button is bound, fillGrid makes no row for the array.
        c.contents = fitCaption(c, dialString(968));
        t.arrays[i].advancedCtrl = id;
        return true;
    case 25:
    case 26:
        // Only a read-only cell can carry a derived dimension. The value is not copied into
        // `contents`, and storeCommon leaves such cells alone, so the shown text does not flow
        // back into the tab.
        if (!t.findCell(c.dimTexts[0], i) || !t.cells[i].readOnly) return false;
        t.cells[i].ctrlId = id;
        return true;
    case 27: {
        if (!t.drawingChoice) return false;
        Kry_StringArray paths;
        ObjectExportFindFiles(drawingFolder(c), "*.dwg", paths);
        c.comboItems.removeAll();
        for (const auto& p : paths) c.comboItems.append(removeExtension(getFileName(p)));
        // Added last so that the combo can show a state that matches no single file. Choosing it
        // does nothing, as onTemplateCommand returns on this text.
        c.comboItems.append(mixedText());
        c.contents = t.drawingName;
        t.drawingCtrl = id;
        return true;
    }
    case 28:
        if (!t.findCut(c.contents, i)) return false;
        // The type travels as decimal text; storeCommon turns it back into a number.
        c.contents = Kry_String(t.cuts[i].type);
        t.cuts[i].ctrlId = id;
        return true;
    case 29:
        // Here the cell's name is in `secondText` and `contents` is the caption. The lookup has to
        // come first, since `secondText` is then overwritten with the cell's value.
        if (!t.findCell(c.secondText, i)) return false;
        c.contents = translated(c.contents);
        c.secondText = t.cells[i].value;
        c.readOnly = t.cells[i].readOnly;
        t.cells[i].ctrlId = id;
        return true;
    case 30:
        // No id is noted in the tab: flex buttons are found again by group and button name.
        return t.hasBtnFlexFix(c.contents);
    default:
        // Types without a case stay in the template as they are, tied to no value.
        return true;
    }
}

// Makes rows for the values that no template control took. The sign of a control id tells the two
// apart from here on: a positive id is a template control, a negative one is a grid row, so -3
// means row 3. Column 1 holds the label, 2 the button, 3 the value and 4 the count. Needs a tab
// and has to run after the binding.
void DlgMacroPage::fillGrid() {
    MacroTabData& t = *tab();
    grid_.setRowCount(0);
    int r = 0;
    // Rows count from 1, so a negated row number cannot be confused with 0, the state of an id
    // that is not set.
    auto newRow = [&]() {
        ++r;
        grid_.setRowCount(r);
        return r;
    };
    for (auto& cell : t.cells) {
        if (cell.ctrlId >= 1) continue;
        const int row = newRow();
        cell.ctrlId = -row;
        grid_.ssSetData(1, row, cell.label.str());
        grid_.setCellLock(1, row, true);
        // A plain cell has neither button nor count, so its label covers columns 1 and 2 and its
        // value columns 3 and 4.
        grid_.ssAddCellSpan(1, row, 2, 1);
        grid_.ssAddCellSpan(3, row, 2, 1);
        switch (cell.type) {
        case 3:
        case 4:
            // The list starts with just the present value.
            gridSetComboRange(&grid_, 3, row, 3, row, Kry_StringArray{cell.value}, cell.type == 4);
            break;
        case 5:
            grid_.setCheckBoxCell(3, row, false);
            break;
        default:
            grid_.setEditCells(3, row, 3, row, 0, 1000);
            break;
        }
        grid_.ssSetData(3, row, cell.value.str());
        grid_.setCellLock(3, row, cell.readOnly);
    }
    // Patterns get rows on tabs of kind 1 only. On other kinds a pattern appears only through its
    // template controls.
    if (t.kind == 1) {
        for (auto& p : t.patterns) {
            const bool countInvalid = p.getCount() == -1;
            // A row is left out only when the template covers the whole pattern. With value and
            // button bound but a valid count missing, the pattern still gets a row; if its count
            // is -1, value and button are enough.
            if (p.valueCtrl >= 1 && p.buttonCtrl >= 1 && (p.countCtrl >= 1 || countInvalid)) continue;
            const int row = newRow();
            grid_.ssSetData(1, row, p.name.str());
            grid_.setCellLock(1, row, true);
            grid_.setEditCells(3, row, 3, row, 0, 1000);
            grid_.ssSetData(3, row, p.value.str());
            if (!countInvalid) {
                grid_.setEditCells(4, row, 4, row, 0, 1000);
                grid_.ssSetData(4, row, p.count.str());
            } else {
                grid_.ssAddCellSpan(3, row, 2, 1);
            }
            if (p.advanced) grid_.setButtonCell(2, row, dialString(1324));
            // Only ids still missing point to the row; a value bound in the template goes on being
            // loaded from and stored to its own control. A pattern without a usable count also
            // gets the row as its count id, so loadCommon and storeCommon ask getCount() before
            // they use it.
            if (p.valueCtrl < 1) p.valueCtrl = -row;
            if (p.countCtrl < 1) p.countCtrl = -row;
            p.buttonCtrl = -row;
        }
    }
    for (auto& a : t.arrays) {
        // The advanced button decides: an array whose button is in the template needs no row, even
        // if its first value is not bound there.
        if (a.advancedCtrl >= 1) continue;
        const int row = newRow();
        grid_.ssSetData(1, row, a.name.str());
        grid_.setCellLock(1, row, true);
        grid_.setButtonCell(2, row, dialString(1324));
        grid_.ssAddCellSpan(3, row, 2, 1);
        grid_.setEditCells(3, row, 3, row, 0, 1000);
        grid_.ssSetData(3, row, a.values[0].str());
        // A first value bound in the template keeps its control: the row is
        // there for the advanced button, and two places to store from would
        // lose what the user typed into one of them.
        if (a.valueCtrls[0] < 1) a.valueCtrls[0] = -row;
        // onGridButton finds the array again by this negated row number.
        a.advancedCtrl = -row;
    }
}

// Carries the fixed or flexible state of each button from the tab to the template as 1 or 0.
// Groups the tab does not know keep their state.
void DlgMacroPage::setFlexFixButtons() {
    MacroTabData* t = tab();
    if (!t) return;
    Kry_StringArray groups;
    template_.getFlexBtnsGroups(groups);
    for (const auto& group : groups) {
        int g = -1;
        if (!t->findFlexFixGroup(group, g)) continue;
        for (const auto& b : t->flexFixGroups[g].buttons) template_.setFlexBtnStatus(group, b.name, b.fixed ? 1 : 0);
    }
}

// ============================================================================
// 3. Values
// ============================================================================

namespace {
Kry_String gridText(const Kry_Spread& grid, int col, int row) {
    Kry_String text;
    grid.getCellText(col, row, text, 0);
    return text;
}
}  // namespace

// Sends the tab's values to wherever the binding put them, template control or grid row, by the
// sign of each id. Profiles and the drawing choice are not loaded here. The tab must exist, which
// refresh checks, and refresh also keeps the resulting notifications from being applied.
void DlgMacroPage::loadCommon() {
    MacroTabData& t = *tab();
    setFlexFixButtons();
    for (const auto& cell : t.cells) {
        if (cell.ctrlId >= 0) {
            template_.setCtrlValue(cell.ctrlId, cell.value);
            // Set again on each load, because an update may change whether a cell can be edited.
            template_.setCtrlReadOnly(cell.ctrlId, cell.readOnly);
        } else {
            // Negating gives the row back: id -4 is row 4.
            grid_.ssSetData(3, -cell.ctrlId, cell.value.str());
        }
    }
    for (const auto& cut : t.cuts)
        if (cut.ctrlId > 0) template_.setCtrlValue(cut.ctrlId, Kry_String(cut.type));
    for (const auto& p : t.patterns) {
        if (p.valueCtrl > 0) template_.setCtrlValue(p.valueCtrl, p.value);
        else if (p.valueCtrl < 0) grid_.ssSetData(3, -p.valueCtrl, p.value.str());
        // A negative count is not shown: for such a pattern the value spans column 4 as well.
        if (p.getCount() >= 0) {
            if (p.countCtrl > 0) template_.setCtrlValue(p.countCtrl, p.count);
            else if (p.countCtrl < 0) grid_.ssSetData(4, -p.countCtrl, p.count.str());
        }
    }
    for (int f = 0; f < MacroBoltData::kFieldCount; ++f)
        if (t.bolt.fieldCtrls[static_cast<size_t>(f)] > 0)
            template_.setCtrlValue(t.bolt.fieldCtrls[static_cast<size_t>(f)], t.bolt.fields[static_cast<size_t>(f)]);
    for (const auto& a : t.arrays) {
        if (a.valueCtrls[0] > 0) template_.setCtrlValue(a.valueCtrls[0], a.values[0]);
        else if (a.valueCtrls[0] < 0) grid_.ssSetData(3, -a.valueCtrls[0], a.values[0].str());
        // The grid has room for the first value only, so the others are shown just where the
        // template has a control for them.
        for (size_t v = 1; v < a.values.size(); ++v)
            if (a.valueCtrls[v] > 0) template_.setCtrlValue(a.valueCtrls[v], a.values[v]);
        for (const auto& e : a.entries)
            if (e.ctrlId > 0) template_.setCtrlValue(e.ctrlId, e.value);
    }
}

// The counterpart of loadCommon, by the same sign rule. A template control that yields no text
// leaves the old value in place, so a failed read does not empty the tab. The tab must exist,
// which store checks.
void DlgMacroPage::storeCommon() {
    MacroTabData& t = *tab();
    for (auto& cell : t.cells) {
        if (cell.ctrlId >= 0) {
            // Derived dimensions show their own text; their cells are
            // read-only and belong to the core library.
            Kry_ControlType type = 0;
            if (template_.getDynControlType(cell.ctrlId, type) && (type == 25 || type == 26)) continue;
            Kry_String value;
            if (template_.getCtrlValue(cell.ctrlId, value)) cell.value = value;
        } else {
            Kry_String value = gridText(grid_, 3, -cell.ctrlId);
            double number = 0;
            // Numbers typed into a grid cell of type 1 are rewritten with 2 decimals, while text
            // that is no number is kept as typed. Cells bound in the template are stored without
            // this step.
            if (cell.type == 1 && value.toDouble(number)) value = Kry_String(number, 2, false);
            cell.value = value;
        }
    }
    for (auto& cut : t.cuts) {
        Kry_String value;
        // atoi gives 0 for text that does not start with a number.
        if (cut.ctrlId > 0 && template_.getCtrlValue(cut.ctrlId, value)) cut.type = std::atoi(value.c_str());
    }
    for (auto& p : t.patterns) {
        Kry_String value;
        if (p.valueCtrl > 0) {
            if (template_.getCtrlValue(p.valueCtrl, value)) p.value = value;
        } else if (p.valueCtrl < 0) {
            p.value = gridText(grid_, 3, -p.valueCtrl);
        }
        // A pattern with a negative count keeps its count text, even though its count id may point
        // to a row.
        if (p.getCount() >= 0) {
            if (p.countCtrl > 0) {
                if (template_.getCtrlValue(p.countCtrl, value)) p.count = value;
            } else if (p.countCtrl < 0) {
                p.count = gridText(grid_, 4, -p.countCtrl);
            }
        }
    }
    for (size_t f = 0; f < t.bolt.fields.size(); ++f) {
        Kry_String value;
        if (t.bolt.fieldCtrls[f] > 0 && template_.getCtrlValue(t.bolt.fieldCtrls[f], value)) t.bolt.fields[f] = value;
    }
    for (auto& a : t.arrays) {
        Kry_String value;
        if (a.valueCtrls[0] > 0) {
            if (template_.getCtrlValue(a.valueCtrls[0], value)) a.values[0] = value;
        } else if (a.valueCtrls[0] < 0) {
            a.values[0] = gridText(grid_, 3, -a.valueCtrls[0]);
        }
        for (size_t v = 1; v < a.values.size(); ++v)
            if (a.valueCtrls[v] > 0 && template_.getCtrlValue(a.valueCtrls[v], value)) a.values[v] = value;
        for (auto& e : a.entries)
            if (e.ctrlId > 0 && template_.getCtrlValue(e.ctrlId, value)) e.value = value;
    }
}

// ============================================================================
// 4. Apply and events
// ============================================================================

void DlgMacroPage::apply() {
    // The path by which edited values reach the drawing: copy the tab, store the controls into it,
    // and give both states to the owner. If nothing differs the owner does nothing, so leaving an
    // unchanged control costs only the comparison.
    MacroPageOwner* o = owner();
    MacroTabData* t = tab();
    if (!o || !t || !initialised) return;
    // Serves as a lock. The live update reloads pages and moves the focus, and the kill-focus and
    // change notifications from that would otherwise start another apply inside this one.
    initialised = false;
    // Has to be a full copy taken before store, which overwrites the tab in place.
    const MacroTabData before = *t;
    store();
    // The owner may reload every page; it reaches this tab again by index.
    if (MacroTabData* after = tab()) o->liveUpdate(this, after->moduleName, before, *after);
    initialised = true;
}

// Sorts notifications by where they come from: template controls, the grid, the page's fixed
// controls, and the base class for the rest. Those that arrive during onInitDialog are dropped.
void DlgMacroPage::onCommand(int id, int code, ui::Window* source) {
    if (inInit_) return;
    if (id >= kFirstTemplateId && id <= kLastTemplateId && template_.isADynControl(id)) {
        onTemplateCommand(id, code);
        return;
    }
    if (id == gridFrameId_ && source == &grid_) {
        int col = 0, row = 0;
        // The notification carries no cell position, so the active cell tells which button was
        // pressed.
        if (code == spread::notify::ButtonClicked && grid_.ssGetActiveCell(col, row)) onGridButton(col, row);
        // A grid cell the user changed reaches the drawing at once, as a
        // template control does when it is left.
        else if (code == spread::notify::Change || code == spread::notify::ComboChange ||
                 code == spread::notify::Checked || code == spread::notify::Unchecked)
            apply();
        return;
    }
    if (std::find(fixedIds_.begin(), fixedIds_.end(), id) != fixedIds_.end()) {
        // The page kind gets the first say. True means it has dealt with the notification;
        // otherwise leaving a control or choosing in a combo applies the page.
        if (onFixedCommand(id, code)) return;
        if (code == ui::notify::editKillFocus || code == ui::notify::comboKillFocus ||
            code == ui::notify::comboSelChange)
            apply();
        return;
    }
    CAcUiDialog::onCommand(id, code, source);
}

// Hook for clicks on control types that onTemplateCommand has no case for. The caller ignores the
// result.
bool DlgMacroPage::onTemplateClick(int, Kry_ControlType) { return false; }

void DlgMacroPage::onTemplateCommand(int id, int code) {
    Kry_ControlType type = 0;
    template_.getDynControlType(id, type);
    MacroTabData* t = tab();
    if (!t) return;
    // Values are taken when the user leaves a control, not on each key stroke.
    if (code == ui::notify::editKillFocus || code == ui::notify::comboKillFocus) {
        apply();
        return;
    }
    if (code == ui::notify::comboSelChange) {
        // The drawing combo does not go through apply: storeCommon does not read it, and the
        // choice swaps the block references directly. The page reloads only if the swap succeeded.
        if (type == 27) {
            int index = -1;
            if (!template_.findCtrlFromResource(id, index)) return;
            Kry_String name;
            template_.getCtrlValue(id, name);
            if (name == mixedText()) return;
            // The combo lists names without extension, so it is added again: "A1" becomes "A1.dwg"
            // in the control's own folder.
            const Kry_String path = drawingFolder(*template_.getControl(index)) + name + ".dwg";
            MacroPageOwner* o = owner();
            if (o && swapBlockRefs(o->macroData(), t->moduleName, path)) refresh();
            return;
        }
        apply();
        return;
    }
    if (code != ui::notify::buttonClicked) return;
    int i = -1;
    switch (type) {
    case 6:
        if (t->findPatternWithBtnId(id, i)) openPatternDialog(i);
        break;
    case 24:
        if (t->findArrayWithBtnId(id, i)) openArrayDialog(i);
        break;
    case 25:
    case 26: {
        int index = -1;
        if (template_.findCtrlFromResource(id, index)) derivedDimension(*template_.getControl(index));
        break;
    }
    case 29:
        apply();
        break;
    case 30: {
        Kry_String group, name;
        int index = -1, status = 0;
        // A status other than 0 or 1 is ignored, since the code below needs a clear on or off.
        if (!template_.getFlexBtnGroupName(id, group, name) || !template_.findFlexButton(group, name, index) ||
            !template_.getFlexBtnStatus(index, status) || (status != 0 && status != 1))
            break;
        if (t->flexFixBtnClicked(group, name, status != 0)) {
            // The click itself is the change: the tab before holds the old state.
            MacroTabData before = *t;
            // The click is already in `*t`, so the copy gets the opposite one. For status 1, `*t`
            // was clicked with true and `before` is set back with false. Left equal, the two would
            // show no difference and liveUpdate would return without updating anything.
            before.flexFixBtnClicked(group, name, status == 0);
            if (MacroPageOwner* o = owner()) o->liveUpdate(this, t->moduleName, before, *t);
        }
        break;
    }
    default:
        onTemplateClick(id, type);
        break;
    }
}

// Buttons sit in column 2 only. Row 5 is looked up as id -5, the form in which fillGrid noted it,
// so it cannot match a template button's positive id.
void DlgMacroPage::onGridButton(int col, int row) {
    MacroTabData* t = tab();
    if (!t || col != 2) return;
    int i = -1;
    if (t->findPatternWithBtnId(-row, i)) openPatternDialog(i);
    else if (t->findArrayWithBtnId(-row, i)) openArrayDialog(i);
}

// kMsgApply lets an apply be asked for by message. The codes in kMacroPageIgnored are answered
// with 0 and do not reach the base class.
int64_t DlgMacroPage::onMessage(const ui::Message& message) {
    if (message.code == kMsgApply) {
        apply();
        return 0;
    }
    for (uint32_t ignored : kMacroPageIgnored)
        if (message.code == ignored) return 0;
    return CAcUiDialog::onMessage(message);
}

// The template paints after the base class, or the plain background would cover it. True reports
// the background as erased.
bool DlgMacroPage::onEraseBackground(ui::DeviceContext& dc) {
    CAcUiDialog::onEraseBackground(dc);
    template_.OnEraseBkgnd(dc);
    return true;
}

void DlgMacroPage::onSize(ui::Size) { layoutGrid(); }

// Cancel on a page closes the whole macro dialog, as a child page cannot close by itself. The
// page's window may be gone when the call returns, so nothing of the page should be used after it.
void DlgMacroPage::onCancel() {
    if (MacroPageOwner* o = owner()) o->closeMacroDialog();
}

// ============================================================================
// 5. Keyboard and focus
// ============================================================================

bool DlgMacroPage::preTranslateMessage(const ui::Message& message) {
    // Acts on keys only while the focus is inside this page. True swallows the key, false lets it
    // go on to its control.
    if (message.code != ui::msg::keyDown && message.code != ui::msg::keyUp) return CAcUiDialog::preTranslateMessage(message);
    const auto key = static_cast<ui::Key>(message.wParam);
    ui::Window* focus = ui::desktop().focus();
    if (!isInside(focus, this)) return CAcUiDialog::preTranslateMessage(message);
    int focusedId = 0;
    const bool onTemplate = template_.getFocusedDynControl(focusedId);
    if (message.code == ui::msg::keyUp) {
        Kry_ControlType type = 0;
        // On a bolt count control, releasing Space applies the page without waiting for the focus
        // to leave. The key itself is still passed on.
        if (key == ui::Key::space && onTemplate && template_.getDynControlType(focusedId, type) &&
            isBoltCountType(type))
            apply();
        return false;
    }
    switch (key) {
    case ui::Key::escape:
        onCancel();
        return true;
    case ui::Key::f12: {
        MacroTabData* t = tab();
        if (!t) return false;
        // The scope object has to live until the designer returns, so it is declared before the
        // call and goes at the end of this block.
        ModuleResourceScope scope;
        return StartDlgDesigner(t->templateFile);
    }
    case ui::Key::tab:
        // Ctrl+Tab is not used for moving between controls and is passed on.
        if (message.modifiers.ctrl) return false;
        return handleTab(message.modifiers.shift);
    case ui::Key::enter:
        if (!onTemplate && isInside(focus, &grid_)) {
            // Enter in the grid only ends the cell's edit. The value is applied when the grid
            // reports the change to onCommand.
            if (grid_.ssGetEditMode()) grid_.ssSetEditMode(false);
            return true;
        }
        apply();
        // Enter never reaches the macro dialog's default button: on a page
        // it means "take this value", not "close".
        return true;
    default:
        return CAcUiDialog::preTranslateMessage(message);
    }
}

// A missing, hidden or disabled control is passed over silently, and the focus stays where it was.
void DlgMacroPage::focusFixed(int id, bool selectAll) {
    ui::Window* w = item(id);
    if (!usable(w)) return;
    if (selectAll) gotoItem(w);
    else ui::desktop().setFocus(w);
}

// Tab treats the page as a ring of three layers: template, grid, fixed controls. It first tries to
// move within the layer that has the focus and then enters the next layer that can take it, in the
// opposite order for Shift+Tab.
bool DlgMacroPage::handleTab(bool backward) {
    ui::Window* focus = ui::desktop().focus();
    enum Layer { kTemplate = 0, kGrid = 1, kFixed = 2 };
    int layer = kTemplate;
    int fixedPos = -1;
    int focusedId = 0;
    if (template_.getFocusedDynControl(focusedId)) {
        Kry_TabMsgHandle result = kTabNotHandled;
        // The template knows its own order; it only hands over at its ends.
        if (template_.handleTabKey(9, result) && result == kTabMoved) return true;
        layer = kTemplate;
    } else if (isInside(focus, &grid_)) {
        // Tab does not step from cell to cell: it leaves the grid at once for the next layer.
        layer = kGrid;
    } else {
        for (size_t i = 0; i < fixedIds_.size(); ++i)
            if (item(fixedIds_[i]) == focus) fixedPos = int(i);
        // The focus is on something the page does not manage, so the key is left to others.
        if (fixedPos < 0) return false;
        layer = kFixed;
        // Inside the fixed controls first.
        const int step = backward ? -1 : 1;
        for (int p = fixedPos + step; p >= 0 && p < int(fixedIds_.size()); p += step)
            if (usable(item(fixedIds_[size_t(p)]))) {
                focusFixed(fixedIds_[size_t(p)], true);
                return true;
            }
    }
    // At most four passes: every layer once and round to the start.
    for (int pass = 0; pass < 4; ++pass) {
        // Adding 2 modulo 3 steps back without going negative: from the template, 0, it gives 2,
        // the fixed controls. Forward from 2 gives 3 % 3 = 0, the template again.
        layer = (layer + (backward ? 2 : 1)) % 3;
        if (layer == kTemplate && template_.setFocusToCtrl(!backward)) return true;
        if (layer == kGrid && grid_.isLive() && grid_.isVisible() && grid_.rowCount() >= 1) {
            ui::desktop().setFocus(&grid_);
            return true;
        }
        if (layer == kFixed) {
            const int n = int(fixedIds_.size());
            for (int k = 0; k < n; ++k) {
                // Going backward enters the fixed controls from their end: with three of them, k =
                // 0 takes index 2.
                const int id = fixedIds_[size_t(backward ? n - 1 - k : k)];
                if (usable(item(id))) {
                    focusFixed(id, true);
                    return true;
                }
            }
        }
    }
    // Swallowed even when no layer could take the focus, which then stays where it is.
    return true;
}

// The position is kept under the module name in the owner's focus memory, not in the page, so it
// outlives the page when the tabs are rebuilt.
void DlgMacroPage::rememberFocus() {
    MacroPageOwner* o = owner();
    MacroTabData* t = tab();
    if (!o || !t) return;
    MacroPageFocus::Entry& e = o->pageFocus().entry(t->moduleName);
    // The old position is wiped before the focus is looked at. If the focus lies outside the page,
    // the entry keeps just its name, not a place from an earlier visit.
    e = MacroPageFocus::Entry{t->moduleName};
    ui::Window* focus = ui::desktop().focus();
    if (!isInside(focus, this)) return;
    int id = 0;
    if (template_.getFocusedDynControl(id)) {
        e.where = MacroPageFocus::Where::templateEdit;
        e.ctrlId = id;
        // The selection is kept for edit controls, so that a reload during typing can put the
        // caret back.
        if (auto* edit = dynamic_cast<ui::Edit*>(focus)) edit->selection(e.selStart, e.selEnd);
    } else if (isInside(focus, &grid_)) {
        e.where = MacroPageFocus::Where::gridCell;
        grid_.ssGetActiveCell(e.col, e.row);
    } else {
        for (int fixed : fixedIds_)
            if (item(fixed) == focus) {
                e.where = MacroPageFocus::Where::fixedControl;
                e.ctrlId = fixed;
            }
    }
}

// Tries the template, the grid and the fixed controls, in that order, and stops at the first that
// takes the focus. When none does in four attempts the focus is left alone.
void DlgMacroPage::firstShow() {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (template_.setFocusToCtrl(true)) return;
        if (grid_.isLive() && grid_.isVisible() && grid_.rowCount() >= 1) {
            ui::desktop().setFocus(&grid_);
            return;
        }
        for (int id : fixedIds_)
            if (usable(item(id))) {
                focusFixed(id, true);
                return;
            }
    }
}

// Puts the focus back where rememberFocus found it. A reload may have hidden or disabled that
// control, so each case checks its target and falls through to firstShow when it cannot be used.
void DlgMacroPage::showAgain() {
    MacroPageOwner* o = owner();
    MacroTabData* t = tab();
    const MacroPageFocus::Entry* e = o && t ? o->pageFocus().find(t->moduleName) : nullptr;
    if (!e || e->where == MacroPageFocus::Where::nothing) {
        firstShow();
        return;
    }
    switch (e->where) {
    case MacroPageFocus::Where::templateEdit: {
        ui::Window* w = item(e->ctrlId);
        if (!usable(w)) break;
        ui::desktop().setFocus(w);
        if (auto* edit = dynamic_cast<ui::Edit*>(w)) edit->setSelection(e->selStart, e->selEnd);
        return;
    }
    case MacroPageFocus::Where::gridCell:
        if (!grid_.isVisible()) break;
        ui::desktop().setFocus(&grid_);
        grid_.ssSetActiveCell(e->col, e->row);
        return;
    case MacroPageFocus::Where::fixedControl:
        if (!usable(item(e->ctrlId))) break;
        focusFixed(e->ctrlId, true);
        return;
    default:
        break;
    }
    firstShow();
}

// ============================================================================
// 6. Actions
// ============================================================================

void DlgMacroPage::derivedDimension(const Kry_DesignerControl& c) {
    // Lets the user type a derived dimension and works back to the editable cells behind it.
    // `dimTexts` holds the base cell, the names of cells A and B, each with an optional leading
    // minus, and for type 25 a factor. Type 26 changes A and keeps B; type 25 gives A and B the
    // same new value, or A alone when there is no B.
    MacroTabData* t = tab();
    if (!t) return;
    int bound = -1;
    if (!t->findCell(c.dimTexts[0], bound) || t->cells[bound].value == mixedText()) return;
    // "-B" yields the name "B" with `negated` set: the cell then counts with the opposite sign,
    // both when read and when written back.
    auto parseName = [](Kry_String name, bool& negated) {
        negated = name.startsWith("-");
        return negated ? name.mid(1) : name;
    };
    bool negA = false, negB = false;
    const Kry_String nameA = parseName(c.dimTexts[1], negA);
    const Kry_String nameB = parseName(c.dimTexts[2], negB);
    int ia = -1, ib = -1;
    // A is written back through its template control, so it has to be editable and bound there. A
    // cell that lives in a grid row does not qualify.
    if (!t->findCell(nameA, ia) || t->cells[ia].readOnly || t->cells[ia].ctrlId < 1) return;
    const bool hasB = t->findCell(nameB, ib) && t->cells[ib].ctrlId >= 1;
    if (c.type == 26 && !hasB) return;
    // Reads the control and not the tab, so the sum matches what the page shows. A control that
    // yields no text counts as 0.
    auto shown = [&](int cell, bool negated) {
        Kry_String text;
        double v = 0;
        if (template_.getCtrlValue(t->cells[cell].ctrlId, text)) text.toDouble(v);
        return negated ? -v : v;
    };
    double base = 0, factor = 1;
    t->cells[bound].value.toDouble(base);
    // A missing or unreadable factor counts as 1, and type 26 does not use one.
    if (c.type == 25 && !c.dimTexts[3].toDouble(factor)) factor = 1;
    const double a = shown(ia, negA);
    const double b = hasB ? shown(ib, negB) : 0.0;
    double total = base + a + b;
    // With A alone the factor links it to the total: base 100, A 20 and factor 0.5 give 20 / 0.5 +
    // 100 = 140. A factor of 0 is kept out of the division.
    if (c.type == 25 && !hasB) total = (factor != 0 ? a / factor : 0.0) + base;

    DlgInputText input;
    input.title = dialString(971);
    input.labelText = dialString(1321) + "\n" + dialString(1322);
    input.editText = Kry_String(total, 5, false);
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    // Taken before the modal loop, because the page may be gone afterwards. The handle is then
    // tested first, ahead of any use of the page.
    const ui::WindowHandle self = handle();
    {
        ModuleResourceScope scope;
        input.doModal(this);
    }
    // The question ran a modal loop, in which the macro dialog may have closed.
    if (!self.isWindow() || tab() != t) return;
    double typed = 0;
    if (!input.accepted || !input.editText.toDouble(typed)) return;
    // Reverses the sum above. Type 26 with base 100, A 20 and B 30 shows 150; typing 160 gives 60
    // - 30 = 30 for A. Type 25 with base 100, factor 0.5 and A and B at 20 shows 140; typing 160
    // gives 60 * 0.5 = 30 for both.
    const double newA = c.type == 26 ? (typed - base) - b : (typed - base) * factor;
    template_.setCtrlValue(t->cells[ia].ctrlId, Kry_String(negA ? -newA : newA, 5, false));
    if (c.type == 25 && hasB) template_.setCtrlValue(t->cells[ib].ctrlId, Kry_String(negB ? -newA : newA, 5, false));
    // So far only the template's controls hold the new values; apply stores them in the tab and
    // updates the drawing.
    apply();
}

// The dialog works on a copy, so the tab keeps its old state until setPattern replaces it and can
// still be compared with the new one.
void DlgMacroPage::openPatternDialog(int patternIndex) {
    MacroTabData* t = tab();
    if (!t || !t->patterns.isValid(patternIndex)) return;
    // The dialog applies each change itself through setPattern.
    MacroPatternProps pattern = t->patterns[patternIndex];
    RunBoltPatternDlg(*this, patternIndex, pattern);
}

// The whole entry is replaced, including the ids of its controls, so `pattern` has to start as a
// copy of the tab's own entry, as in openPatternDialog. With other ids the page would load and
// store the pattern in the wrong place.
void DlgMacroPage::setPattern(int patternIndex, const MacroPatternProps& pattern) {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o || !t->patterns.isValid(patternIndex)) return;
    const MacroTabData before = *t;
    t->patterns[patternIndex] = pattern;
    o->liveUpdate(this, t->moduleName, before, *t);
}

void DlgMacroPage::openArrayDialog(int arrayIndex) {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o || !t->arrays.isValid(arrayIndex)) return;
    // The array dialog is given the tab's own entry, so the old state has to be copied before it
    // runs.
    const MacroTabData before = *t;
    const ui::WindowHandle self = handle();
    // The handle is tested after the dialog returns, since its modal loop may have seen the macro
    // dialog close and take this page with it.
    if (StartArrayDlg(t->arrays[arrayIndex], o->objectIds(), t->moduleName) && self.isWindow())
        o->liveUpdate(this, t->moduleName, before, *t);
}

// ============================================================================
// 7. Sizes
// ============================================================================

void DlgMacroPage::requiredSize(int& width, int& height) const {
    int w = 0, h = 0;
    template_.getImageSize(w, h);
    // Pictures up to 330 wide give the minimum of 310; one 500 wide asks for 480.
    width = std::max(310, w - 20);
    // The grid's own switch, not isVisible(): a page that is not shown
    // needs the same size as when it is.
    const bool gridShown = grid_.isLive() && grid_.hasStyle(ui::style::visible);
    // A picture 200 high with the grid shown and no extra height gives 200 + 130 - 20 = 310. The
    // macro dialog takes the largest page and adds its frame.
    height = h + (gridShown ? 130 : 0) + extraHeight() - 20;
}

// Puts the grid under the template's picture and leaves extraHeight() free below it. With a
// picture 200 high, a client bottom of 400 and an extra height of 50, the grid starts at 202 and
// is 400 - 202 - 4 - 50 = 144 high. Sizes that would turn negative on a small page become 0.
// Without a live grid there is nothing to place.
void DlgMacroPage::layoutGrid() {
    if (!grid_.isLive()) return;
    int w = 0, h = 0;
    template_.getImageSize(w, h);
    const ui::Rect client = clientRect();
    const int y = h + 2;
    const int height = std::max(0, client.bottom - y - 4 - extraHeight());
    grid_.setRect({3, y, 3 + std::max(0, client.width() - 6), y + height});
}
