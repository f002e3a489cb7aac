// DlgSelectMacro (dialog resource 8717): the user picks a macro drawing by
// its picture. The macros that pass the filter show as thumbnails; above
// them an optional filter panel, a grid with one row per module (macro
// family): a check box and the name of the module, then one pair per
// property. Button 1409 shows or hides the panel (kept under
// "DLG_SELECT_MACRO" / "LARGE_DLG"); OK or a double click chooses the
// selected macro, 1352 (when offered) closes with the alternative instead.
//
// Filter changes act on the dialog's own filter and are not handed back.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "keldra/macro/macro_filter.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/image_list_ctrl.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/acarray.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/kry_spread.h"

class DlgSelectMacro : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 8717;
    enum : int {
        kThumbnails = 9091, kToggleFilter = 1409, kFilterGroup = 1175, kFilterGrid = 1196, kShowPictures = 9093,
        kAlternative = 1352, kHint = 1353,
    };
    static constexpr int kIconFilterShown = 241;
    static constexpr int kIconFilterHidden = 240;
    static constexpr const char* kSizeKey = "DLG_SELECT_MACRO";
    static constexpr const char* kLargeKey = "LARGE_DLG";
    // Pixels the thumbnail list gives up at its bottom for the hint.
    static constexpr int kHintHeight = 60;
    // Background of the pairs a module row does not reach.
    static constexpr std::uint32_t kEmptyPairColor = 0xDCDCDC;

    explicit DlgSelectMacro(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that onDestroy runs.
    ~DlgSelectMacro() override { destroy(); }

    CImageListCtrl* thumbnails = nullptr;  // 9091, while the window lives
    CButtonST toggleButton;                // 1409
    Kry_String title;
    Kry_MacroPropsFilter filter;
    bool altChosen = false;
    bool showHint = false;
    Kry_String chosenFile;
    CResizer resizer;
    Kry_Spread filterGrid;
    Kry_Array<Kry_StringArray> moduleRows;
    bool filterReady = false;
    int minWidth = 50;
    int minHeight = 50;
    int filterHeight = 140;
    bool filterShown = false;

    bool onInitDialog() override;
    void onOK() override;

    // Rebuilds the grid from the filter's merged properties; nothing when
    // the filter has no module.
    void buildFilterGrid();
    // The filtered macros as thumbnails with their captions.
    void fillThumbnails();
    void toggleFilter();

    // The captions of `files`: each file's name without folder and
    // extension, translated; without trailing digits when that leaves every
    // caption non-empty and no two alike (compared without case).
    static Kry_StringArray captionsFor(const Kry_StringArray& files);
    // The picture beside a drawing: the ".bmp" when there is one, else the
    // ".abm".
    static Kry_String pictureOf(const Kry_String& drawing);

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;

private:
    void setUpResizer();
    void makePreviews();
    void onFilterCheck(bool on);
    void chooseSelection();
    void onAlternative();
};

// Runs the selection dialog on the drawings of the folders `names` (with
// their sub-folders where `flags` says so), thumbnails of `width` by
// `height`. On entry `altChosen` offers the alternative button; on OK
// `chosen` is the chosen drawing (unchanged after the alternative button)
// and `altChosen` whether the alternative closed it, and the answer is
// true. Otherwise false with both untouched.
TABIX_EXPORT bool StartDlgSelectMacro(const Kry_String& title, const Kry_StringArray& names,
                                      const AcArray<bool>& flags, const int& width, const int& height,
                                      Kry_String& chosen, bool& altChosen, bool showHint);
