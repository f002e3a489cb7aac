// The macro editor (template 8715), as far as its launchers need it:
// construction, its data copy, modal and modeless runs and closing.
#pragma once

#include "platform/cad/adui.h"
#include "tabix/corelib/corelib.h"

class DlgEditMacro : public CAcUiTabMainDialog {
public:
    static constexpr int kTemplate = 8715;

    explicit DlgEditMacro(ui::Window* parent);

    EditConstrData data;
    bool modeless = false;

    bool keepFocus() const override { return modeless; }

protected:
    bool onInitDialog() override;
    // OK, Escape and the close command behave alike: a modal editor ends,
    // a modeless one is closed through its slot.
    void onOK() override { close(ui::id::ok); }
    void onCancel() override { close(ui::id::cancel); }

private:
    void close(int result);
};
