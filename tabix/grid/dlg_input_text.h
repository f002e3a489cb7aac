// DlgInputText: asks for one line of text (dialog resource 8069).
//
// The caller sets the five texts, opens it modally and reads `accepted` and
// `editText`. OK with a visible, empty field keeps the dialog open; Cancel
// leaves `editText` as proposed.
#pragma once

#include "keldra/kry_string.h"
#include "ui/dialog.h"

class DlgInputText : public ui::Dialog {
public:
    static constexpr int templateId = 8069;
    static constexpr int labelId = 8600;
    static constexpr int editId = 8003;

    DlgInputText();

    bool editVisible = true;
    bool accepted = false;
    Kry_String title;
    Kry_String labelText;
    Kry_String editText;    // in: the proposed text; out: the entered text
    // An empty caption keeps the template's ("OK", "Cancel"), so that a
    // button is never left without a word on it.
    Kry_String okText;
    Kry_String cancelText;

    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
};
