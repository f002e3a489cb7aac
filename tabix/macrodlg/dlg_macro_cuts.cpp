/*
 * Edits one cut record through a dialog that works on its own copy. StartDlgMacroCuts puts the
 * caller's record into `data`, onInitDialog builds the grid, the layout and the combos, and load
 * then shows the record. While the dialog is open, events change only controls, the grid with
 * `gridNames`, and the macro picked into `data.where`. store moves the controls back into `data`
 * when onOK runs, before the checks that need the stored values. The caller's record is
 * overwritten only after doModal ends with OK.
 */
#include "tabix/macrodlg/dlg_macro_cuts.h"

#include <array>
#include <utility>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "keldra/widgets/combos.h"
#include "tabix/corelib/modal_owner.h"
#include "ui/bitmap.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

// `picture` is a file name inside the icons folder; `caption` is a text number for dialString.
struct KindEntry {
    const char* picture;
    int caption;
};
// Position in the kind combo = kind - 1.
constexpr KindEntry kKinds[kCutKindCount] = {
    {"CutProfvsPlate.bmp", 1084}, {"CutProfvsProf.bmp", 1085},         {"CutProfinProf.bmp", 1086},
    {"CutProfvsProf3Segments.bmp", 1087}, {"CutChamfer.bmp", 1088}, {"CutFillet.bmp", 1089},
};

constexpr int kDescriptionColumn = 1, kFlagColumn = 2, kValueColumn = 3;

// A null dialog, a missing control, a control that is no button and a mixed state all read as off,
// so callers need no test of their own.
bool checked(const ui::Dialog* dialog, int id) {
    auto* box = dialog ? dynamic_cast<ui::Button*>(dialog->item(id)) : nullptr;
    return box && box->check() == ui::CheckState::checked;
}

// Skips a missing control, but unlike checked it needs a dialog that is not null.
void setChecked(ui::Dialog* dialog, int id, bool on) {
    if (auto* box = dynamic_cast<ui::Button*>(dialog->item(id)))
        box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

}  // namespace

DlgMacroCuts::DlgMacroCuts(ui::Window* parent) : CAcUiTabMainDialog(kTemplateId, parent) {}

CBitmapPickerCombo* DlgMacroCuts::kindCombo() const { return itemAs<CBitmapPickerCombo>(kKind); }

// Matches whole names only: "Offset" and "PolyOffset" share text 1099, while "Offset1" falls
// through the table and becomes text 1104 followed by " 1". An unknown name is shown as it is, so
// no row loses its description.
Kry_String DlgMacroCuts::describe(const Kry_String& name) {
    static const std::pair<const char*, int> texts[] = {
        {"Offset", 1099},       {"PolyOffset", 1099},    {"LengthOffset", 1100}, {"CenterOffset", 1101},
        {"InsideOffset", 1102}, {"OutsideOffset", 1103}, {"Radius", 740}};
    for (const auto& [key, text] : texts)
        if (name == key) return dialString(text);
    if (name == "Offset1") return dialString(1104) + " 1";
    if (name == "Offset2") return dialString(1104) + " 2";
    return name;
}

bool DlgMacroCuts::onInitDialog() {
    int width = 0, height = 0;
    // Read before ChangeDlgSize can alter the window, because these values become the smallest
    // size onGetMinMaxInfo allows. If the call fails, the 50 by 50 from the class stays.
    if (getDlgSize(this, width, height, true)) {
        minWidth = width;
        minHeight = height;
    }
    // The grid takes the placeholder's place and id before the layout
    // registers the controls.
    grid.createFromPlaceholder(this, kGridFrame, false);
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {kKindLabel, 3, 3},  {kKind, 6, 3},         {kNameLabel, 3, 3},   {kName, 6, 3},       {kWhereGroup, 6, 3},
        {kThisMacro, 3, 3},  {kOtherMacro, 3, 3},   {kSelectMacro, 3, 3}, {kModule, 6, 3},     {kOptionsGroup, 6, 3},
        {kRadio1, 3, 3},     {kRadio2, 3, 3},       {kRadio3, 3, 3},      {kExtraLabel, 3, 3}, {kExtraValue, 3, 3},
        {kSideLabel, 3, 3},  {kSide, 3, 3},         {kOption1323, 3, 3},  {kOption1325, 3, 3}, {kOption1326, 3, 3},
        {kGridFrame, 6, 6},  {ui::id::ok, 5, 5},    {ui::id::cancel, 5, 5}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    // Uses the key under which onDestroy writes the size. It follows the anchors because a size
    // change reaches layout.apply through onSize, which needs them.
    ChangeDlgSize(this, kSizeKey, true);
    grid.setLayout(4, kFlagColumn, 20);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    grid.setColCount(3, false);
    grid.setColumnHeaders(Kry_StringArray{dialString(87), dialString(881), dialString(1078)});

    setText(dialString(data.editing ? 1079 : 1080).str());
    static constexpr std::pair<int, int> texts[] = {{kNameLabel, 1081}, {kThisMacro, 710}, {kOtherMacro, 711},
                                                    {kSelectMacro, 1082}, {kWhereGroup, 1083}, {ui::id::ok, 1},
                                                    {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    if (CBitmapPickerCombo* kinds = kindCombo()) {
        const Kry_String folder = gSettings.kryDir() + "icons\\";
        for (const KindEntry& k : kKinds) {
            // A missing picture leaves the caption alone, in its place.
            ui::Bitmap picture;
            ui::loadBitmapFile((folder + k.picture).str(), picture);
            kinds->AddBitmap(picture, dialString(k.caption).str());
        }
    }
    // The order of these texts matters: data.sideIndex holds the position in this list, not the
    // text.
    FillCombo(itemAs<ui::ComboBox>(kSide),
              Kry_StringArray{dialString(1395), dialString(1396), dialString(1397), dialString(1398), ""});
    // Comes after both combos are filled, since load selects their entries by position.
    load();
    // store leaves the kind, the name and the target of an edited cut alone, so the controls for
    // them are locked or hidden here.
    if (data.editing) {
        EnDisCtrl(this, kKind, false);
        EnDisCtrl(this, kName, false);
        for (int id : kWhereControls) ShowOrHideCtrl(this, id, false);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading and storing
// ---------------------------------------------------------------------------

void DlgMacroCuts::load() {
    // A kind outside the range, such as 0, selects nothing; selectedKind then answers 0 and no
    // kind controls are shown.
    if (CBitmapPickerCombo* kinds = kindCombo())
        kinds->setCurSel(data.kind >= 1 && data.kind <= kCutKindCount ? data.kind - 1 : -1);
    setItemText(kName, data.name.str());
    fillGrid(data.varNames, data.varValues, data.varFlags);
    setItemText(kExtraValue, data.extraValue.str());
    // Turns the stored flags into a radio number, and store does the reverse. For three segments,
    // kind4Custom off gives 3, on with kind4Second gives 2, and on without it gives 1. Kinds
    // without radios keep 0, which clears all three.
    int radio = 0;
    if (data.kind == kCutProfVsPlate) {
        radio = data.kindOption1 ? 2 : 1;
        if (auto* side = itemAs<ui::ComboBox>(kSide)) side->setCurSel(data.sideIndex);
        setChecked(this, kOption1325, data.option1325);
        setChecked(this, kOption1326, data.option1326);
    } else if (data.kind == kCutProfVsProf3Segments) {
        radio = !data.kind4Custom ? 3 : data.kind4Second ? 2 : 1;
    }
    if (data.kind == kCutProfVsPlate || data.kind == kCutProfInProf) setChecked(this, kOption1323, data.option1323);
    // Has to come before arrangeKindControls, which reads the radio to choose the extra field and
    // checks the first one itself if it finds none.
    setOptionRadio(radio);
    arrangeKindControls();
    // Any mode other than 2 is shown as this macro; for a new cut, store writes it back as 1.
    setChecked(this, kThisMacro, data.where.mode != 2);
    setChecked(this, kOtherMacro, data.where.mode == 2);
    fillModules(data.where.macroId);
    // Set after fillModules, which puts back the text the box had before and would otherwise hide
    // the record's module name.
    setItemText(kModule, data.where.moduleName.str());
    // arrangeKindControls made this call already, but before the two macro radios were set; the
    // select button needs it again.
    enableDependents();
}

// Rows follow `names`; the other two lists may be shorter. A missing value shows as "0" and a
// missing flag as off: three names with one set flag give on, off, off.
void DlgMacroCuts::fillGrid(const Kry_StringArray& names, const Kry_StringArray& values,
                            const std::vector<bool>& flags) {
    gridNames = names;
    Kry_StringArray descriptions, shownValues;
    for (int i = 0; i < names.length(); ++i) {
        descriptions.append(describe(names[i]));
        shownValues.append(values.isValid(i) ? values[i] : Kry_String("0"));
    }
    std::vector<bool> shownFlags(flags);
    shownFlags.resize(static_cast<size_t>(names.length()), false);
    grid.setRowCount(names.length());
    grid.setColumnTexts(kDescriptionColumn, descriptions, false);
    grid.lockColumn(kDescriptionColumn);
    // One title covers the switch and the value beside it.
    grid.setCheckBoxColumn(kFlagColumn, false, true);
    grid.setColumnBools(kFlagColumn, shownFlags);
    grid.setColumnTexts(kValueColumn, shownValues, false);
    grid.relayout();
}

// The reverse of load. Only the fields of the stored kind are written, so the options of other
// kinds keep what the record had.
void DlgMacroCuts::store() {
    if (!data.editing) {
        const int kind = selectedKind();
        // With no kind selected the record keeps its earlier kind, and the branches below go by
        // that one.
        if (kind > 0) data.kind = kind;
        data.name = Kry_String(itemText(kName));
    }
    data.extraValue = Kry_String(itemText(kExtraValue));
    const int radio = optionRadio();
    if (data.kind == kCutProfVsPlate) {
        data.kindOption1 = radio != 1;
        if (auto* side = itemAs<ui::ComboBox>(kSide)) data.sideIndex = side->curSel();
        data.option1325 = checked(this, kOption1325);
        data.option1326 = checked(this, kOption1326);
    } else if (data.kind == kCutProfVsProf3Segments) {
        data.kind4Custom = radio != 3;
        // The third radio clears only kind4Custom; kind4Second keeps its last value.
        if (data.kind4Custom) data.kind4Second = radio != 1;
    }
    if (data.kind == kCutProfVsPlate || data.kind == kCutProfInProf) data.option1323 = checked(this, kOption1323);
    // The grid's rows stand for the names it was filled with, which after a
    // kind change are the new kind's, not the record's.
    data.varNames = gridNames;
    grid.getColumnBools(kFlagColumn, data.varFlags);
    grid.getColumnTexts(kValueColumn, data.varValues, 0);
    // The hidden controls of an edited cut must not overwrite its target, so this part is for new
    // cuts only.
    if (!data.editing) {
        data.where.mode = checked(this, kThisMacro) ? 1 : 2;
        data.where.moduleName = Kry_String(itemText(kModule));
    }
}

// ---------------------------------------------------------------------------
// Kinds and options
// ---------------------------------------------------------------------------

int DlgMacroCuts::selectedKind() const {
    const CBitmapPickerCombo* kinds = kindCombo();
    const int sel = kinds ? kinds->curSel() : -1;
    return sel >= 0 && sel < kCutKindCount ? sel + 1 : 0;
}

// Relies on the three radio ids being consecutive: radio 2 is 1288 + 2 - 1 = 1289. Renumbering one
// of them breaks this and setOptionRadio.
int DlgMacroCuts::optionRadio() const {
    for (int r = 1; r <= 3; ++r)
        if (checked(this, kRadio1 + r - 1)) return r;
    return 0;
}

// Sets each of the three explicitly, so 0 leaves none checked.
void DlgMacroCuts::setOptionRadio(int number) {
    for (int r = 1; r <= 3; ++r) setChecked(this, kRadio1 + r - 1, r == number);
}

// Goes by the combo and not by data.kind, which lags behind until store. Everything is hidden
// first, so that nothing of the previous kind stays visible, and then the controls of the selected
// kind are shown with their texts. Runs on load, on a kind change and on a radio click.
void DlgMacroCuts::arrangeKindControls() {
    const int kind = selectedKind();
    for (int id : kKindControls) ShowOrHideCtrl(this, id, false);
    if (kind == kCutProfVsPlate) {
        setItemText(kRadio1, dialString(1105).str());
        setItemText(kRadio2, dialString(1106).str());
        setItemText(kSideLabel, dialString(1394).str());
        setItemText(kOption1323, dialString(1108).str());
        setItemText(kOption1325, dialString(1109).str());
        setItemText(kOption1326, dialString(1399).str());
        for (int id : {kRadio1, kRadio2, kSideLabel, kSide, kOption1323, kOption1326}) ShowOrHideCtrl(this, id, true);
        // Hidden for an edited cut, yet load still sets its check and store still reads it, so the
        // stored value survives.
        ShowOrHideCtrl(this, kOption1325, !data.editing);
        // Kind 1 has two radios: the third becomes the second, and a kind
        // that came without a radio starts at the first.
        if (optionRadio() == 3) setOptionRadio(2);
    } else if (kind == kCutProfVsProf3Segments) {
        setItemText(kRadio1, dialString(1110).str());
        setItemText(kRadio2, dialString(1111).str());
        setItemText(kRadio3, dialString(1112).str());
        for (int id : {kRadio1, kRadio2, kRadio3}) ShowOrHideCtrl(this, id, true);
    } else if (kind == kCutProfInProf) {
        setItemText(kOption1323, dialString(1113).str());
        ShowOrHideCtrl(this, kOption1323, true);
    }
    // Must happen before the radio is read below, because the extra field depends on it.
    if ((kind == kCutProfVsPlate || kind == kCutProfVsProf3Segments) && optionRadio() == 0) setOptionRadio(1);
    const int radio = optionRadio();
    // The extra value belongs to the first two radios of the three segment kind: radio 1 labels it
    // with text 1115, radio 2 with 1114, and radio 3 hides it. Hiding does not clear its text.
    const bool extra = kind == kCutProfVsProf3Segments && (radio == 1 || radio == 2);
    if (extra) setItemText(kExtraLabel, dialString(radio == 2 ? 1114 : 1115).str());
    ShowOrHideCtrl(this, kExtraLabel, extra);
    ShowOrHideCtrl(this, kExtraValue, extra);
    enableDependents();
}

// 1325 and 1323 exclude each other on kind 1; 1326 goes with 1325; the
// select button goes with the other macro.
void DlgMacroCuts::enableDependents() {
    const bool on1325 = checked(this, kOption1325), on1323 = checked(this, kOption1323);
    const bool kind1 = selectedKind() == kCutProfVsPlate;
    // On other kinds 1325 is hidden but may still be checked from an earlier selection, so it may
    // block 1323 only on kind 1.
    EnDisCtrl(this, kOption1323, !kind1 || !on1325);
    EnDisCtrl(this, kOption1325, !on1323);
    EnDisCtrl(this, kOption1326, on1325 && !on1323);
    EnDisCtrl(this, kSelectMacro, !checked(this, kThisMacro));
}

// Replaces the list but keeps the text in the box, so a module name that was typed and is not in
// the list survives.
void DlgMacroCuts::fillModules(AcDbObjectId macroId) {
    const Kry_String shown(itemText(kModule));
    Kry_StringArray modules;
    MacrosInDlgData::GetAllMods(macroId, modules);
    FillCombo(itemAs<ui::ComboBox>(kModule), modules);
    setItemText(kModule, shown.str());
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgMacroCuts::onCommand(int id, int code, ui::Window* source) {
    // Option radios need the full rearrangement because the extra field and its label depend on
    // them; the check boxes change only what is enabled. Choosing the other macro starts the
    // selection at once, and the select button repeats it. Commands handled here are not passed on
    // to the base class.
    if (id == kKind && code == ui::notify::comboSelChange) {
        onKindChanged();
    } else if (code == ui::notify::buttonClicked && (id == kRadio1 || id == kRadio2 || id == kRadio3)) {
        arrangeKindControls();
    } else if (code == ui::notify::buttonClicked && (id == kOption1323 || id == kOption1325 || id == kOption1326)) {
        enableDependents();
    } else if (code == ui::notify::buttonClicked && id == kThisMacro) {
        enableDependents();
    } else if (code == ui::notify::buttonClicked && id == kOtherMacro) {
        enableDependents();
        onSelectMacro();
    } else if (code == ui::notify::buttonClicked && id == kSelectMacro) {
        onSelectMacro();
    } else {
        CAcUiTabMainDialog::onCommand(id, code, source);
    }
}

// Replaces the grid with the defaults of the new kind, so values typed for the previous kind are
// lost. `data` keeps the old names until store copies gridNames.
void DlgMacroCuts::onKindChanged() {
    Kry_StringArray names, values;
    std::vector<bool> flags;
    DlgMacroCutsData::GetDefaultValues(selectedKind(), names, values, flags);
    fillGrid(names, values, flags);
    arrangeKindControls();
}

// The selection needs the editor, so it runs between BeginEditorCommand and CompleteEditorCommand.
// The second call is made whether or not a macro was picked; the module list is refilled only
// after a pick.
void DlgMacroCuts::onSelectMacro() {
    if (!BeginEditorCommand()) return;
    const bool picked = data.where.UserSelectMacro();
    CompleteEditorCommand();
    if (picked) fillModules(data.where.macroId);
}

// Catches the key before the dialog's own handling, so that `escaped` is set and the caller can
// tell Escape from the cancel button. Returning true ends the processing of the message.
bool DlgMacroCuts::preTranslateMessage(const ui::Message& message) {
    if (message.code == ui::msg::keyDown && static_cast<ui::Key>(message.wParam) == ui::Key::escape) {
        escaped = true;
        onCancel();
        return true;
    }
    return CAcUiTabMainDialog::preTranslateMessage(message);
}

// Each refusal returns without calling the base class, which keeps the dialog open for a
// correction.
void DlgMacroCuts::onOK() {
    const auto refuse = [&](const Kry_String& text, int caption) {
        ui::messageBox(this, text.str(), dialString(caption).str(), ui::MessageBoxButtons::ok,
                       ui::MessageBoxIcon::warning);
    };
    // An edited cut keeps its module, which the hidden box never shows.
    if (!data.editing && Kry_String(itemText(kModule)).trimmed().isEmpty()) {
        refuse(dialString(1090), 1091);
        return;
    }
    // The checks below read the name, the target and the variables from `data`, so it has to be
    // filled first. A later refusal leaves these values only in the dialog's copy, and the next OK
    // stores them anew.
    store();
    // An edited cut holds its name already; it is no other cut's.
    bool inUse = false;
    // Applies only to a new cut that goes into another macro. The name is refused only when the
    // lookup returns true and also sets inUse; a lookup that returns false lets it pass.
    if (data.where.mode == 2 && !data.editing &&
        DlgMacroCutsData::CutNameInUse(data.where.macroId, data.where.moduleName, data.name, inUse) && inUse) {
        refuse(dialString(1092) + "\n" + dialString(1093), 1094);
        return;
    }
    if (!data.AreVarNamesValid()) {
        refuse(dialString(1095) + "\n" + dialString(1096) + " " + dialString(1097) + " \"gen_\".\n", 1098);
        return;
    }
    CAcUiTabMainDialog::onOK();
}

void DlgMacroCuts::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

// The base class handles the new size first; then the controls are moved by their anchors.
void DlgMacroCuts::onSize(ui::Size size) {
    CAcUiTabMainDialog::onSize(size);
    layout.apply();
}

void DlgMacroCuts::onDestroy() {
    // Written before the base class call, while the window still has a size to read. This happens
    // after OK and after cancel alike.
    WriteDlgSize(this, kSizeKey);
    CAcUiTabMainDialog::onDestroy();
}

bool StartDlgMacroCuts(DlgMacroCutsData& data, bool& escaped) {
    escaped = false;
    DlgMacroCuts dialog(tabix::modalOwner());
    // Has to precede doModal, because onInitDialog loads the controls from this copy.
    dialog.data = data;
    const bool ok = dialog.doModal(tabix::modalOwner()) == ui::id::ok;
    escaped = dialog.escaped;
    if (ok) data = dialog.data;
    return ok;
}
