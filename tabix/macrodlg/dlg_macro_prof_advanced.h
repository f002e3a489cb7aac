// DlgMacroProfAdvanced (dialog resource 220): the placement of one profile or
// of a profile group: section (and the second section of a morphed profile),
// insertion point and offset, rotation, base plane or coordinate system and
// placement on one polyline segment. It works live: every change goes to a
// call-back, which stores it and updates the drawing, and the dialog then
// shows the data as stored. There is no cancel; OK applies once more.
#pragma once

#include <memory>

#include "keldra/macro/macro_data.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"

class DlgMacroProfPage;

// What the call-back is asked to do.
enum VhMACallBackType : int {
    kMACallBackGet = 0,   // fill the profile
    kMACallBackSet = 1,   // store the profile, update the drawing, fill it as stored
    kMACallBackHide = 2,  // the dialog hides for a drawing interaction
    kMACallBackShow = 3,  // the interaction is over
};

// The data a call-back works on: a macro (owned copy), a page, or a list of
// objects, and the group and module it concerns.
class TABIX_EXPORT VhMACallBackData {
public:
    VhMACallBackData();
    VhMACallBackData(const VhMACallBackData& other);
    VhMACallBackData& operator=(const VhMACallBackData& other);
    virtual ~VhMACallBackData();

    // Takes a copy of `data` unless a copy is held already.
    void initDataClass(const MacroData& data);

    // The group the dialog works on; empty in page mode means the page's
    // current selection.
    Kry_String groupName;
    // 1 when a page's group button started the dialog.
    int groupButton = 0;
    // The profile page in page mode.
    ui::WindowHandle pageWindow;
    // Owned; null until initDataClass.
    std::unique_ptr<MacroData> macro;
    Kry_String moduleName;
    // The objects of the object-list starter.
    AcArray<AcDbObjectId> objectIds;
};

using VhMACallBack = bool (*)(VhMACallBackType mode, const VhMACallBackData& data, MacroProfData& profile);

class DlgMacroProfAdvanced : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 220;
    enum : int {
        kMorphKind = 1256, kSecondSection = 1254, kPlaneAxis = 1252, kCoordSys = 1253, kSection = 1250,
        kOffset = 1228, kPicture = 1159, kZoom = 1320, kGroupLabel = 1187, kGroup = 1223, kAsk = 1257,
        kChooseSection = 1251, kChooseSecond = 1255, kMorph1 = 1248, kMorph2 = 1249, kPickPoint = 1229,
        kX = 1231, kY = 1235, kRot0 = 1233, kRot90 = 1238, kRot180 = 1239, kRot270 = 1240, kRotMixed = 1247,
        kRotFree = 1241, kAngle = 1242, kPlaneWcs = 1243, kPlaneMixed = 1244, kPlanePick = 1245,
        kPlaneNewCs = 1350, kPlaneCs = 1351, kSelect = 1246, kOption = 1354, kOnSegment = 1224,
        kSegmentLabel = 1225, kSegment = 1226,
    };
    // The insertion radios, row by row over the picture, and the offset
    // list position each stands for.
    static constexpr int kInsertionIds[9] = {1232, 1236, 1237, 1049, 1050, 1051, 1052, 1053, 1054};
    static constexpr int kInsertionPositions[9] = {9, 5, 10, 7, 3, 8, 11, 6, 12};
    static constexpr int kMorphGrowth = 65;
    static constexpr char kSizeKey[] = "DLG_MACRO_PROFADVANCED";
    static constexpr char kMorphName[] = "Morphed";

    explicit DlgMacroProfAdvanced(ui::Window* parent = nullptr);
    // Destroyed here, while still whole, so that onDestroy stores the size.
    ~DlgMacroProfAdvanced() override { destroy(); }

    CButtonST picture;
    CButtonST zoomButton;
    bool busy = false;
    bool groupReadOnly = false;
    // In: shows 1257 instead of the group name; out: 1257's state at OK.
    bool askFlag = false;
    AcDbObjectId createdCs;
    MacroProfData profile;
    VhMACallBack callback = nullptr;
    VhMACallBackData cbData;
    Kry_StringArray sectionNames;
    Kry_StringArray secondNames;
    AcDbObjectId chosenCs;
    AcArray<AcDbObjectId> csIds;
    Kry_StringArray csNames;
    VhResizer resizer;
    bool morphed = false;

    bool onInitDialog() override;
    void onOK() override;

    void load();
    void store();
    // Stores, hands the profile to the call-back and shows it as stored;
    // false (the last data still shown) when the call-back refused.
    bool apply();
    void showPicture();
    // Checks the insertion radio of the offset list's position.
    void showInsertion();
    void enableBasePlane();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    bool checked(int id) const;
    void check(int id);
    // Hides the dialog for `work` in the editor-command bracket, telling the
    // call-back (modes 2 and 3); the answer of `work`.
    template <class Work>
    bool interact(Work work);
    void pickPoint();
    void selectPlane();
    void chooseSection(bool second);
    void setupResizer();

    // The call-back gave the profile at the start; without it nothing is
    // shown or stored.
    bool haveData_ = false;
    // The texts shown in the fields that are stored only when edited.
    std::string shownX_, shownY_, shownSegment_, shownAngle_;
    // A chooser set the section (or the second section): the list is not read.
    bool sectionChosen_ = false, secondChosen_ = false;
};

// The page's own starter: the advanced dialog on the profile page `page`
// for `group` (empty: the page's current profile). `groupButton`: a group
// button of the page's template started it.
bool RunProfileAdvancedDlg(DlgMacroProfPage& page, const Kry_String& group, bool groupButton, bool groupReadOnly);

// The dialog on a profile group of `macro`'s module `moduleName`; each
// change is stored in the group and written to the drawing. Afterwards the
// caller's macro takes the changed tabs; for a single selection the one
// preselected object and a coordinate system created from the dialog are
// erased.
TABIX_EXPORT void StartDlgMacroProfAdv(MacroData& macro, const Kry_String& moduleName, const Kry_String& groupName,
                                       bool groupReadOnly);
// The dialog on a list of objects with the caller's call-back; nothing when
// `ids` is null or empty. `ask` shows the ask box and receives its state.
TABIX_EXPORT void StartDlgMacroProfAdv(AcArray<AcDbObjectId>* ids, bool& ask, VhMACallBack callback);
