// DlgOpenSaveFiltered: the small file dialog for a macro's property files
// (dialog resource 231). It lists names (not paths) of the files of one
// folder with one extension, a second list behind check box 1382, deletes
// a listed file on request, and in save mode asks before overwriting.
//
// The caller fills `folder`, `extension`, `altNames` and `names` (in that
// order, as MacroData::getPropFiles gives them), sets `mode` and runs it
// modal. On OK `chosenName` holds the name typed or picked, without folder
// and extension; the full path of a name is folder + name + extension (the
// folder ends with its separator, the extension carries its dot, nothing is
// added). The lists are the dialog's own copies: a deletion changes the
// folder at once, the caller's lists only through its next getPropFiles.
//
// No name can make the dialog touch a file outside `folder`: a save name
// must pass warnInvalidFileName (which refuses separators and "." or ".."),
// and a listed name that is no plain file name is never deleted.
#pragma once

#include "platform/cad/adui.h"
#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"

namespace ui {
class ListBox;
}

class DlgOpenSaveFiltered : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 231;
    static constexpr int kList = 1317;
    static constexpr int kDelete = 1087;
    static constexpr int kName = 1043;
    static constexpr int kShowAlt = 1382;
    static constexpr int kDeleteIcon = 206;
    static constexpr const char* kSizeKey = "DLG_OPENSAVEFILTERED";

    static constexpr int kOpen = 0;
    static constexpr int kSave = 1;

    explicit DlgOpenSaveFiltered(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that onDestroy runs.
    ~DlgOpenSaveFiltered() override { destroy(); }

    ui::ListBox* list = nullptr;  // 1317, while the window lives
    CButtonST deleteButton;       // 1087
    int mode = kOpen;
    Kry_StringArray names;
    Kry_StringArray altNames;
    Kry_String folder;
    Kry_String extension;
    Kry_String chosenName;
    CResizer resizer;
    int minWidth = 50;
    int minHeight = 50;

    // The list box shows altNames while 1382 is checked, names otherwise.
    const Kry_StringArray& shownNames() const;
    Kry_String fullPath(const Kry_String& name) const { return folder + name + extension; }

    bool onInitDialog() override;
    void onOK() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;

private:
    void fillList();
    void onSelChangeList();
    void onClickedDelete();
    // Save mode: true when the name may be written (asking before an overwrite).
    bool mayWrite();
};
