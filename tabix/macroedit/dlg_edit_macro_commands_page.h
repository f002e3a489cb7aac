// DlgEditMacroCommandsPage: the commands page of the macro editor (dialog
// resource 216, tab 3): thirteen picture buttons, each
// starting a command of the core library (StartMacroCommand) through the
// editor's command steps. 1027 (symmetric) and 1034 exist but are hidden.
#pragma once

#include <array>

#include "keldra/widgets/button_st.h"
#include "tabix/macroedit/dlg_edit_macro_page.h"

class DlgEditMacroCommandsPage : public DlgEditMacroPage {
public:
    static constexpr int kTemplate = 216;
    // One button: control, picture file in the suite's icons folder (empty:
    // none), caption text number (0: none) and command code.
    struct Command {
        int id;
        const char* picture;
        int caption;
        int code;
    };
    static constexpr int kCommandCount = 14;
    static const std::array<Command, kCommandCount>& commands();
    // The command code of button `id`, -1 for any other control.
    static int commandCode(int id);

    DlgEditMacroCommandsPage() : DlgEditMacroPage(kTemplate) {}

    void refresh(bool) override {}
    // The picture button object of button `id`; null for another id.
    const CButtonST* button(int id) const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;

private:
    std::array<CButtonST, kCommandCount> buttons_;
};
