// The macro parameter dialog (template 8131), as far as the registry needs
// it: construction, its number and data, creation, showing and closing.
#pragma once

#include "host/sdk/adui.h"
#include "tabix/corelib/corelib.h"

class DlgMacro : public CAcUiDialog {
public:
    static constexpr int kTemplate = 8131;

    explicit DlgMacro(ui::Window* parent);
    ~DlgMacro() override;

    // The entry of the modeless registry; -1 for a modal run.
    int registryIndex = -1;
    Kry_String title = "Macro";
    MacroData macro;

    // A modeless macro dialog stays open while the user works in the
    // drawing, so it keeps the focus when the user turns to the command line.
    bool keepFocus() const override { return true; }

    // Close button, Escape and the window's close: `closed` is set; a
    // registered dialog goes through the registry, a modal one ends.
    void closeDialog();

protected:
    bool onInitDialog() override;
    void onOK() override { closeDialog(); }
    void onCancel() override { closeDialog(); }
};
