// The five pages of the macro settings dialog, each a child dialog on its
// tab control that edits the dialog's MacroSettingsData:
//
//   A  DlgMacroSettingsAnglePage    (8142) axis and section angle filters
//   B  DlgMacroSettingsSizePage     (213)  path distance and section size filters
//   C  DlgMacroSettingsEntriesPage  (8718) entries with texts and page template
//   D  DlgMacroSettingsValuesPage   (214)  named values and their options
//   E  DlgMacroSettingsTablePage    (215)  two texts and a table
//
// Pages A, B, D and E write their controls into the record when their
// windows are destroyed; page C edits copies that the dialog's OK writes
// back. What the user left untouched is written back exactly as it came:
// numbers shown rounded, lists the page cannot show whole, choices outside
// their lists.
#pragma once

#include <array>
#include <vector>

#include "keldra/macro/macro_settings.h"
#include "keldra/widgets/button_st.h"
#include "platform/cad/adui.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macroedit/shown_numbers.h"

class CCheckComboBox;

class DlgMacroSettingsPage : public CAdUiBaseDialog {
public:
    explicit DlgMacroSettingsPage(int templateId);
    ~DlgMacroSettingsPage() override;

    // The dialog's record; set before the page is created.
    MacroSettingsData* settings = nullptr;

    bool createPage(ui::Window* tabs) { return tabs && createModeless(tabs); }
    void placePage(const ui::Rect& rect) { setRect(rect); }
    // Escape cancels the whole dialog; Enter does nothing, unless the
    // control with the focus takes it (a multi-line text, a grid's editor).
    bool preTranslateMessage(const ui::Message& message) override;

protected:
    bool isChecked(int id) const;
    void setChecked(int id, bool on);
    void setTexts(std::initializer_list<std::pair<int, int>> idAndText);
};

// --- Page A -------------------------------------------------------------------

class DlgMacroSettingsAnglePage : public DlgMacroSettingsPage {
public:
    static constexpr int kTemplateId = 8142;
    enum : int {
        kAnglesOn = 1351, kAxisGroup = 1140, kAxisCombo = 1151, kAxisOn = 1146, kModeAxes = 1144,
        kModePlane = 1145, kPictureAxes = 1158, kPicturePlane = 1157, kMinLabel = 1147, kMaxLabel = 1148,
        kMinValue = 1149, kMaxValue = 1150, kSectionGroup = 1141, kSectionCombo = 1152, kSectionOn = 1153,
        kGridFrame = 1001, kAddRow = 1155, kDeleteRow = 1154, kPictureSection = 1159,
    };
    static constexpr int kPairColumns = 2;

    DlgMacroSettingsAnglePage() : DlgMacroSettingsPage(kTemplateId) {}
    ~DlgMacroSettingsAnglePage() override { destroy(); }

    Kry_Spread grid;
    CButtonST addRow, deleteRow;
    CButtonST pictureAxes, picturePlane, pictureSection;
    // The filter each check combo shows, -1 before the first show.
    int shownAxisFilter = -1, shownSectionFilter = -1;

    void showAxisFilter(int i);
    void storeAxisFilter(int i);
    void showSectionFilter(int i);
    void storeSectionFilter(int i);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    void enableAxisControls();
    void enableSectionControls();
    void onAddRow();

    ShownNumberField min_, max_;
    // The mode radio checked when the filter was shown.
    bool shownModeAxes_ = false;
    // The grid's texts as the filter was shown: an untouched grid keeps the
    // pair list as it came (rows of zeros and an odd last value included).
    std::vector<Kry_StringArray> shownPairs_;
};

// --- Page B -------------------------------------------------------------------

class DlgMacroSettingsSizePage : public DlgMacroSettingsPage {
public:
    static constexpr int kTemplateId = 213;
    enum : int {
        kSizesOn = 1179, kPathGroup = 1159, kPathCombo = 1174, kPathOn = 1160, kPathMinLabel = 1161,
        kPathMin = 1162, kPathMaxLabel = 1163, kPathMax = 1164, kPicturePath = 1165, kSizeGroup = 1166,
        kSizeCombo = 1173, kSizeOn = 1167, kSizeLabel1 = 1168, kSize1 = 1169, kSizeLabel2 = 1170, kSize2 = 1171,
        kSizeLabel3 = 1175, kSize3 = 1176, kSizeLabel4 = 1177, kSize4 = 1178, kPictureSize = 1172,
    };

    DlgMacroSettingsSizePage() : DlgMacroSettingsPage(kTemplateId) {}
    ~DlgMacroSettingsSizePage() override { destroy(); }

    CButtonST picturePath, pictureSize;
    // The filter each check combo shows, -1 before the first show.
    int shownPathFilter = -1, shownSizeFilter = -1;

    void showPathFilter(int i);
    void storePathFilter(int i);
    void showSizeFilter(int i);
    void storeSizeFilter(int i);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    void enablePathControls();
    void enableSizeControls();

    std::array<ShownNumberField, 2> path_;
    std::array<ShownNumberField, 4> size_;
};

// --- Page C -------------------------------------------------------------------

class DlgMacroSettingsEntriesPage : public DlgMacroSettingsPage {
public:
    static constexpr int kTemplateId = 8718;
    enum : int {
        kNote = 1175, kEntryLabel = 1280, kEntry = 1282, kTextsGroup = 1281, kGridFrame = 1001,
        kAddRow = 1088, kDeleteRow = 1089, kImageLabel = 1318, kImage = 1322,
    };

    DlgMacroSettingsEntriesPage() : DlgMacroSettingsPage(kTemplateId) {}
    ~DlgMacroSettingsEntriesPage() override { destroy(); }

    Kry_Spread grid;
    CButtonST addRow, deleteRow;
    // The page's copies, given by the dialog before the page is created.
    Kry_StringArray entryNames;
    std::vector<Kry_StringArray> entryTexts;
    Kry_StringArray entryImages;
    int shown = -1;

    void showEntry(int i);
    void storeEntry(int i);
    // OK: stores the shown entry and copies the three lists back.
    void writeBack();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;

private:
    bool isValidEntry(int i) const;
    void onAddRow();
};

// --- Page D -------------------------------------------------------------------

class DlgMacroSettingsValuesPage : public DlgMacroSettingsPage {
public:
    static constexpr int kTemplateId = 214;
    enum : int {
        kOption1Label = 1363, kOption1 = 1364, kOption2Label = 1365, kOption2 = 1366, kOption3Label = 1367,
        kOption3 = 1368, kNote = 1175, kGridFrame = 1001, kAddRow = 1088, kDeleteRow = 1089,
    };
    static constexpr int kNameColumn = 1, kValueColumn = 2;

    DlgMacroSettingsValuesPage() : DlgMacroSettingsPage(kTemplateId) {}
    ~DlgMacroSettingsValuesPage() override { destroy(); }

    Kry_Spread grid;
    CButtonST addRow, deleteRow;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    void onAddRow();
    std::vector<Kry_StringArray> gridTexts() const;

    int shownOption1_ = -1, shownOption2_ = -1;
    Kry_String shownOption3_;
    std::vector<Kry_StringArray> shownRows_;
};

// --- Page E -------------------------------------------------------------------

class DlgMacroSettingsTablePage : public DlgMacroSettingsPage {
public:
    static constexpr int kTemplateId = 215;
    enum : int { kText1 = 1182, kText2 = 1018, kNote1 = 1180, kNote2 = 1181, kNote3 = 1175, kGridFrame = 1196 };
    static constexpr int kRowColumnWidth = 85;

    DlgMacroSettingsTablePage() : DlgMacroSettingsPage(kTemplateId) {}
    ~DlgMacroSettingsTablePage() override { destroy(); }

    Kry_Spread grid;

protected:
    bool onInitDialog() override;
    void onDestroy() override;

private:
    std::vector<Kry_StringArray> gridTexts() const;

    Kry_String shownText1_, shownText2_;
    std::vector<Kry_StringArray> shownRows_;
};
