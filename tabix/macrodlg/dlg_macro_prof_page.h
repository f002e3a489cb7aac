// DlgMacroProfPage (resource 219): the page of a profile tab (kind 2): the
// group (1212) and member (1213) selectors, section (1221) with its chooser
// (1222), offset type (1219), rotation (1316), base plane (1215) with its
// pick (1223), the advanced button (1114) and the segmented profiles (1210).
#pragma once

#include <utility>
#include <vector>

#include "keldra/widgets/resizer.h"
#include "tabix/macrodlg/dlg_macro_page.h"

class DlgMacroProfPage : public DlgMacroPage {
public:
    static constexpr int kTemplate = 219;
    static constexpr int kGridFrame = 1196;
    enum : int {
        kGroup = 1212, kMember = 1213, kSection = 1221, kChooseSection = 1222, kOffset = 1219, kAdvanced = 1114,
        kRotation = 1316, kBasePlane = 1215, kPickPlane = 1223, kSegments = 1210, kFrame = 1211,
        kSectionLabel = 1220, kOffsetLabel = 1218, kRotationLabel = 1216, kPlaneLabel = 1214,
    };

    DlgMacroProfPage();

    // The one object the user preselected, handed over by the macro dialog;
    // the member selector starts on it and it is erased after the advanced
    // dialog ran.
    void setHandedOverId(AcDbObjectId id);

    void refresh() override;
    void store() override;
    void runAdvanced() override;
    int tabKind() const override { return 2; }
    int extraHeight() const override;

    // The current profile data: the selected member's, or the group's merged
    // data for the first member entry.
    bool currentProfData(MacroProfData& data) const;
    // For the advanced dialog: the merged data of `group`, or the current
    // profile data when `group` is empty.
    bool advancedProfile(const Kry_String& group, MacroProfData& data) const;
    // Stores the page, writes `data` into `group` (or the current profile)
    // and runs the live update; false when there is no such group.
    bool setAdvancedProfile(const Kry_String& group, const MacroProfData& data);
    // The advanced dialog for a group (empty: the current profile); a group
    // button of the template passes its group.
    void runAdvancedFor(const Kry_String& group, bool groupButton);

protected:
    void initFixed() override;
    bool onFixedCommand(int id, int code) override;
    bool onTemplateClick(int resourceId, Kry_ControlType type) override;
    void onSize(ui::Size size) override;
    void fillGroups();
    void fillMembers();
    void loadProfile();
    void chooseSection();
    void pickPlane();
    void editSegments();
    // The template's section, offset and rotation controls from their groups.
    void loadTemplateProfiles();
    // The fixed controls into the current profile data.
    void storeFixed();
    // The template's section, offset and rotation controls into their groups.
    void storeTemplateProfiles(const std::vector<std::pair<Kry_String, MacroProfData>>& shown);

    CResizer resizer_;
    AcArray<AcDbObjectId> memberIds_;
    Kry_StringArray sectionNames_;
    AcDbObjectId handedOverId_;
    bool hasHandedOverId_ = false;
    bool membersFilled_ = false;
};

