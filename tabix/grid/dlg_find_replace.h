// DlgFindReplace: the small modeless window that finds text in one grid's
// value texts and replaces it (dialog resource 218). It floats above the
// other windows; found text is shown selected in the grid's cell editor.
//
// The grid owns the one instance (Kry_Spread::showFindDialog); closing the
// window destroys it and the grid forgets it. While it is open the grid's
// option 13 (the editor stays open as the active cell moves) is on; closing
// switches it off again unless it was on before.
#pragma once

#include "keldra/kry_string.h"
#include "ui/dialog.h"

class Kry_Spread;

class DlgFindReplace : public ui::Dialog {
public:
    static constexpr int templateId = 218;
    static constexpr int findLabelId = 1206;
    static constexpr int findFieldId = 1207;
    static constexpr int replaceLabelId = 1208;
    static constexpr int replaceFieldId = 1209;
    static constexpr int replaceId = 1204;
    static constexpr int replaceAllId = 1205;
    static constexpr const char* sizeKey = "DLG_FINDREPLACE";

    DlgFindReplace();
    ~DlgFindReplace() override;

    // --- Fields --------------------------------------------------------------
    ui::WindowHandle gridWindow;
    bool hadOption13 = false;
    // Replace mode shows the replace field and its buttons; find mode hides them.
    bool replaceMode = false;
    // Kept above the other top-level windows whenever it is shown.
    bool topmost = false;

    void setGridWindow(ui::WindowHandle grid) { gridWindow = grid; }
    // The grid, looked up from its window; null when it is gone.
    Kry_Spread* grid() const;
    void setReplaceMode(bool replace);

    // --- Actions ---------------------------------------------------------------
    // Finds the next occurrence after the selection in the cell editor, or
    // from the active cell on; at the end of the grid asks whether to go on
    // from the top when `askWrap`.
    bool doFind(bool askWrap);
    // Finds the next occurrence and replaces it.
    bool doReplace(bool askWrap);
    // Replaces in every cell from the top, counting each cell once, and says
    // how many cells changed. Answers that count.
    int doReplaceAll();

    bool onInitDialog() override;
    bool preTranslateMessage(const ui::Message& message) override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;
    void onOK() override;
    void onCancel() override;
    void onActivate(bool active) override;

private:
    Kry_String itemString(int id) const;
};
