// DlgEditSectionLib (dialog resource 209): the section library editor, a
// modal dialog with three tab pages over the caller's library description:
// the groups of sections, the section types and the profile tables.
//
// Groups and types live in the dialog's copy of the description, which
// goes back to the caller only on OK. Profile tables are files: the tables
// page writes a table to "<libDir>prof\\<name>.pr" when the user saves it
// (each write replaces the file whole or not at all), and deletes or
// renames files only after the user confirmed.
#pragma once

#include "keldra/library/section_library.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/library/kry_prof_values_table.h"

#include <array>

namespace ui {
class TabControl;
}
class CCheckComboBox;
class DlgEditSectionLib;

// What the three pages share: the data pointer, the grid, the index of the
// current item and the anchors of their controls.
class SectionLibPage : public CAcUiDialog {
public:
    explicit SectionLibPage(int templateId) : CAcUiDialog(templateId, nullptr) {}
    ~SectionLibPage() override { destroy(); }

    DlgEditLibData* data = nullptr;
    Kry_Spread grid;
    int current = -1;
    ControlLayout layout;

    bool createPage(ui::Window* tabs) { return tabs && createModeless(tabs); }
    void placePage(const ui::Rect& rect) { setRect(rect); }

protected:
    // Enter stays on the page; Escape closes the dialog through its owner.
    void onOK() override {}
    void onCancel() override;
    void onSize(ui::Size) override { layout.apply(); }
    DlgEditSectionLib* owner() const;
    // The grid's names per language (column 1), one row per language.
    void setupNamesGrid(int frameId);
    void showNames(const Kry_StringArray& langs);
    Kry_StringArray namesFromGrid() const;
};

// Groups page (resource 8138).
class SectionGroupsPage : public SectionLibPage {
public:
    static constexpr int kTemplateId = 8138;
    enum : int {
        kGroups = 1194, kNew = 1189, kDelete = 1190, kPropertiesBox = 1108, kEnabled = 1185,
        kPictureLabel = 1186, kNamesBox = 1188, kPictures = 1195, kGrid = 1193,
    };
    SectionGroupsPage() : SectionLibPage(kTemplateId) {}

    void showGroup(int index, bool refill);
    void storeGroup(int index);

    bool onInitDialog() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    CCheckComboBox* groupList() const;
    void onSelChange();
    void onNewGroup();
    void onDeleteGroup();
    void onEnabled();
    void onCheckChanged();
};

// Section types page (resource 8139).
class SectionTypesPage : public SectionLibPage {
public:
    static constexpr int kTemplateId = 8139;
    enum : int {
        kTypes = 1199, kNew = 1189, kDelete = 1190, kPropertiesBox = 1081, kEnabled = 1185, kPictureLabel = 1186,
        kGroupLabel = 1187, kTableLabel = 1192, kNamesBox = 1188, kPictures = 1195, kGroups = 1196,
        kTables = 1198, kGrid = 1193,
    };
    SectionTypesPage() : SectionLibPage(kTemplateId) {}

    // The group list from the data's groups, the table list from its
    // table names.
    void refreshLists();
    void showType(int index, bool refill);
    void storeType(int index);

    bool onInitDialog() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    CCheckComboBox* typeList() const;
    void onSelChange();
    void onNewType();
    void onDeleteType();
    void onEnabled();
    void onCheckChanged();
    AcArray<int> groupIds;
};

// Tables page (resource 8716).
class SectionTablesPage : public SectionLibPage {
public:
    static constexpr int kTemplateId = 8716;
    enum : int {
        kTables = 1248, kNew = 1189, kDelete = 1190, kEditHeaders = 1200, kRename = 1201, kShapeBox = 1203,
        kShapes = 1202, kGrid = 1196, kCopy = 1199, kPaste = 1198, kInsertRow = 1204, kDeleteRow = 1205,
        kRowUp = 1206, kRowDown = 1207, kFind = 1208,
    };
    struct PictureButton {
        int id;
        int icon;
        int tip;
    };
    static constexpr std::array<PictureButton, 7> kPictureButtons{{{kCopy, 223, 772}, {kPaste, 224, 773},
                                                                   {kInsertRow, 225, 774}, {kDeleteRow, 226, 775},
                                                                   {kRowUp, 227, 776}, {kRowDown, 228, 777},
                                                                   {kFind, 238, 778}}};
    SectionTablesPage() : SectionLibPage(kTemplateId) {}

    // The preselected full system name ("<table>-<system name>").
    Kry_String sysName;
    // The table shown, as last read or saved (its section shape and name).
    Kry_ProfValuesTable table;

    bool onInitDialog() override;

    void showTable(int index, bool load);
    // The grid into `into`: its titles, rows and name, and the section
    // shape chosen in the shape list (the old one when none is chosen).
    void storeGridInto(Kry_ProfValuesTable& into);
    // Writes the grid as table `index`; says so in a message box when the
    // file cannot be written (then the file is as it was).
    bool saveTable(int index);
    // The save question before the grid's table is left; false when the
    // user cancelled it (or the save failed), so the action stops.
    bool leaveModifiedTable();
    // The columns of the chosen shape; with `withQuestion`, the question
    // whether to cut the columns beyond them.
    void applyShape(bool withQuestion);
    // The path of table `name`'s file; false for a name that leads out of
    // the profile folder.
    static bool tableFile(const Kry_String& name, Kry_String& path);

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    void fillShapes();
    void enableControls();
    void onSelChange();
    void onNewTable();
    void onDeleteTable();
    void onRenameTable();
    void onEditHeaders();
    void onShapeChosen();
    int indexOfTable(const Kry_String& name, int except) const;
    std::array<CButtonST, 7> pictureButtons;
};

class DlgEditSectionLib : public CAcUiTabMainDialog {
public:
    static constexpr int kTemplateId = 209;
    static constexpr int kTabs = 8097;
    static constexpr char kSizeKey[] = "DLG_EDIT_SECTIONLIB";
    // Where and how large the dialog opens when no size is stored.
    static constexpr int kDefaultLeft = 100, kDefaultTop = 100;
    static constexpr int kDefaultWidth = 380 + 146, kDefaultHeight = 370 + 33;

    explicit DlgEditSectionLib(ui::Window* parent = nullptr);
    ~DlgEditSectionLib() override { destroy(); }

    DlgEditLibData data;
    Kry_String sysName;
    SectionGroupsPage groupsPage;
    SectionTypesPage typesPage;
    SectionTablesPage tablesPage;
    // The smallest size: the template's.
    int minWidth = 50, minHeight = 50;

    bool onInitDialog() override;
    void onOK() override;
    // Shows the page of the selected tab; the page left stores its item.
    void showSelectedPage();
    ui::TabControl* tabs() const;
    SectionLibPage* page(int index);

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    void layoutPages();
    CResizer resizer;
    int shownPage = -1;
};

// Runs the editor on a copy of `data`, preselecting the profile `sysName`
// ("<table>-<system name>", may be empty). On OK the copy goes back into
// `data` and the answer is true.
TABIX_EXPORT bool StartDlgEditLibSections(DlgEditLibData& data, const Kry_String& sysName);
