// DlgMacroPatternPage (resource 8137): the page of a value tab (kinds 0, 1
// and 3). On a bolt tab (kind 1) it also shows the fixed bolt controls: the
// assembly (1091) and diameter (1092) selectors and the advanced button
// (1114), which win over template controls when storing. They are the
// place of assembly and diameter on a bolt tab: a template that also binds
// them (types 7 and 8) shows them twice, and its own controls never count.
#pragma once

#include "keldra/widgets/resizer.h"
#include "tabix/macrodlg/dlg_macro_page.h"

class DlgMacroPatternPage : public DlgMacroPage {
public:
    static constexpr int kTemplate = 8137;
    static constexpr int kGridFrame = 1001;
    enum : int { kAssembly = 1091, kDiameter = 1092, kAdvanced = 1114, kAssemblyLabel = 1109, kDiameterLabel = 1110 };

    DlgMacroPatternPage();

    void store() override;
    void refresh() override;
    void runAdvanced() override;
    int tabKind() const override;
    int extraHeight() const override;

    // Set-bolt-data operation: the bolt pattern advanced dialog's result.
    // Copies the tab, assigns `bolt`, live update; `bolt` gets the bolt data
    // as stored afterwards.
    void setBoltData(MacroBoltData& bolt);

protected:
    void initFixed() override;
    bool onFixedCommand(int id, int code) override;
    void onSize(ui::Size size) override;
    void fillBoltControls();
    void onAssemblyChanged();

    CResizer resizer_;
};
