/*
 * Shows one value tab as a page and, on a bolt tab, adds selectors for assembly and diameter and a
 * button for the advanced dialog. The tab data is the shared state: initFixed() and refresh() fill
 * the selectors from it, and store() writes them back after the common controls. The advanced
 * dialog works on a copy of the bolt data, which returns to the tab through setBoltData() and its
 * live update. Most methods ask tab() for the data again and give up when there is none.
 */
#include "tabix/macrodlg/dlg_macro_pattern_page.h"

#include "tabix/macrodlg/dlg_macro_bolt_advanced.h"

#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "tabix/corelib/module_resources.h"
#include "ui/controls.h"

namespace {

// Fills `combo` with `items`, adding `current` when it is missing, and
// selects `current`.
void fillAndSelect(ui::ComboBox* combo, const Kry_StringArray& items, const Kry_String& current) {
    if (!combo) return;
    combo->resetContent();
    for (const auto& item : items) combo->addString(item.str());
    // A value that is not in the list is added, so that it can be selected like the others: "17"
    // joins a list of "16" and "20" as its last string.
    if (!current.isEmpty() && combo->findStringExact(current.str()) < 0) combo->addString(current.str());
    const int index = combo->findStringExact(current.str());
    // No match is left mainly for an empty `current`, which is not added above; the combo's text
    // is then set to it.
    if (index >= 0) combo->setCurSel(index);
    else combo->setText(current.str());
}

}  // namespace

DlgMacroPatternPage::DlgMacroPatternPage() : DlgMacroPage(kTemplate, kGridFrame, {kAssembly, kDiameter, kAdvanced}) {}

int DlgMacroPatternPage::tabKind() const {
    MacroTabData* t = tab();
    return t ? t->kind : 0;
}

// Only the bolt controls need the additional height, so other kinds ask for none.
int DlgMacroPatternPage::extraHeight() const { return tabKind() == 1 ? 47 : 0; }

void DlgMacroPatternPage::initFixed() {
    setItemText(kAssemblyLabel, dialString(275).str());
    setItemText(kDiameterLabel, dialString(328).str());
    setItemText(kAdvanced, dialString(968).str());
    MacroTabData* t = tab();
    if (!t) return;
    // Cells and patterns share the grid: six cells and two patterns ask for eight rows.
    gridSetupListGrid(&grid_, t->cells.length() + t->patterns.length());
    buildPage();
    if (t->kind == 1) {
        fillBoltControls();
        // Set up only on a bolt tab, which is why onSize() checks the kind before it calls
        // resize().
        resizer_.init(this);
        const CResizer::Rule label{CResizer::near(), CResizer::keepSize(), CResizer::keepSize(), CResizer::far()};
        const CResizer::Rule stretch{CResizer::near(), CResizer::keepSize(), CResizer::far(), CResizer::far()};
        resizer_.add(kAssemblyLabel, label);
        resizer_.add(kDiameterLabel, label);
        resizer_.add(kAssembly, stretch);
        resizer_.add(kDiameter, stretch);
        resizer_.add(kAdvanced, CResizer::moveRightDown());
    } else {
        for (int id : {kAssemblyLabel, kDiameterLabel, kAssembly, kDiameter, kAdvanced})
            if (ui::Window* w = item(id)) w->setVisible(false);
    }
}

void DlgMacroPatternPage::fillBoltControls() {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o) return;
    Kry_StringArray assemblies, diameters;
    GetAssemblies(assemblies);
    GetMergedDiameters(o->macroData(), t->moduleName, diameters);
    fillAndSelect(itemAs<ui::ComboBox>(kAssembly), assemblies, t->bolt.assembly());
    fillAndSelect(itemAs<ui::ComboBox>(kDiameter), diameters, t->bolt.diameter());
}

void DlgMacroPatternPage::onAssemblyChanged() {
    auto* assembly = itemAs<ui::ComboBox>(kAssembly);
    auto* diameter = itemAs<ui::ComboBox>(kDiameter);
    if (!assembly || !diameter) return;
    const Kry_String text = assembly->text();
    // The mixed text names no assembly to look up, so the diameter list stays as it is.
    if (text == dialString(695)) return;
    const Kry_String previous = diameter->text();
    Kry_StringArray diameters;
    GetDiameters(text, diameters);
    diameter->resetContent();
    for (const auto& d : diameters) diameter->addString(d.str());
    // The diameter survives a change of assembly: it is selected if the new list has it, otherwise
    // it stays as plain text.
    const int index = diameter->findStringExact(previous.str());
    if (index >= 0) diameter->setCurSel(index);
    else diameter->setText(previous.str());
}

void DlgMacroPatternPage::refresh() {
    DlgMacroPage::refresh();
    MacroTabData* t = tab();
    if (!t || t->kind != 1) return;
    // The earlier value is put back rather than true, so a refresh during start-up does not raise
    // the flag too soon.
    const bool was = initialised;
    initialised = false;
    fillBoltControls();
    initialised = was;
}

void DlgMacroPatternPage::store() {
    MacroTabData* t = tab();
    if (!t) return;
    storeCommon();
    // The fixed selectors win over template controls of the same fields.
    if (t->kind == 1) {
        t->bolt.assembly() = Kry_String(itemText(kAssembly));
        t->bolt.diameter() = Kry_String(itemText(kDiameter));
    }
}

bool DlgMacroPatternPage::onFixedCommand(int id, int code) {
    if (id == kAssembly && code == ui::notify::comboSelChange) {
        onAssemblyChanged();
        apply();
        return true;
    }
    if (id == kAdvanced && code == ui::notify::buttonClicked) {
        runAdvanced();
        return true;
    }
    // Whatever is not handled here, a change of the diameter included, is reported to the caller
    // as false.
    return false;
}

void DlgMacroPatternPage::runAdvanced() {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o) return;
    // Edits still in the controls must reach the tab first, as the dialog starts from a copy of
    // its bolt data. That copy is dropped afterwards; results arrive through setBoltData().
    store();
    MacroBoltData bolt = t->bolt;
    Kry_StringArray diameters;
    GetMergedDiameters(o->macroData(), t->moduleName, diameters);
    RunBoltPatternAdvancedDlg(*this, bolt, diameters);
}

void DlgMacroPatternPage::setBoltData(MacroBoltData& bolt) {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o) return;
    // The live update needs the tab's state from before the change next to the new one.
    const MacroTabData before = *t;
    // The page's control ids stay: the dialog edits values only.
    MacroBoltData updated = bolt;
    updated.fieldCtrls = t->bolt.fieldCtrls;
    updated.advancedCtrl = t->bolt.advancedCtrl;
    t->bolt = updated;
    o->liveUpdate(this, t->moduleName, before, *t);
    // The tab is fetched anew because the live update may have replaced or altered it; `bolt` then
    // shows what was really stored.
    if (MacroTabData* after = tab()) bolt = after->bolt;
}

void DlgMacroPatternPage::onSize(ui::Size size) {
    DlgMacroPage::onSize(size);
    if (tabKind() == 1) resizer_.resize();
}
