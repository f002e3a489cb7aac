// DlgEditLibSimple (dialog resource 226): adds one profile to a profile
// table by example. The user starts from a template row, sees the shape's
// picture, edits up to eight dimensions A to H, and the editor names the new
// profile after the template's name pattern (or takes the user's own
// name) and inserts it at its sorted place.
//
// Row layout the editor assumes: field 0 the system name, field 1 the
// active flag, fields 2 to 5 the display names in the four languages,
// fields 6 to 13 the dimensions.
#pragma once

#include "keldra/widgets/button_st.h"
#include "platform/cad/acarray.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/control_layout.h"
#include "tabix/library/kry_prof_values_table.h"

class DlgEditLibSimple : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 226;
    enum : int {
        kPicture = 1294, kNameBox = 1360, kAutomaticName = 1358, kOwnName = 1359, kNameLabel = 1123, kName = 1000,
    };
    static constexpr int kDimensions = 8;
    // Dimension i (1 to 8): its label and its field.
    static constexpr int labelId(int i) { return 1297 + 2 * i; }
    static constexpr int fieldId(int i) { return 1298 + 2 * i; }
    static constexpr char kSizeKey[] = "DLG_EDITLIBSIMPLE";
    // Fields of a row.
    static constexpr int kFirstName = 2, kLanguages = 4, kFirstValue = 6;
    // The name pattern search looks at this many rows at most.
    static constexpr int kMaxPatternRows = 9999;

    explicit DlgEditLibSimple(ui::Window* parent = nullptr);
    ~DlgEditLibSimple() override { destroy(); }

    CButtonST pictureButton;
    Kry_ProfValuesTable table;
    Kry_String templateSysName;
    int newIndex = -1;
    int minWidth = 50, minHeight = 50;
    int templateRow = 0;
    Kry_StringArray prefixes;
    int curLangIndex = 0;
    // Per part of the system name, the dimension it shows; empty when no
    // row gives a pattern.
    AcArray<int> pattern;
    ControlLayout layout;

    bool onInitDialog() override;
    void onOK() override;

    // The pattern of the first row from `start` on whose name parts all
    // match its dimensions; sets `prefixes` and `curLangIndex` on the way.
    void findNamePattern(int start);
    // The parts of `sysName` matched to `values`; false when a part has no
    // dimension that an earlier part did not take.
    static bool matchNameParts(const Kry_String& sysName, const Kry_StringArray& values, AcArray<int>& matched);
    void showRow(int row);
    // The values of the shown fields, in order.
    Kry_StringArray shownValues() const;
    // The pattern's values joined by "x".
    Kry_String automaticSysName() const;
    void updateAutomaticName();
    // Where a row named `sysName` goes among the rows.
    int placeFor(const Kry_String& sysName) const;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    bool automatic() const;
    void enableName();
};

// Runs the editor on a copy of `table`, starting from the row
// `templateSysName`. On OK the copy goes back into `table`, `newIndex` gets
// the new row's position among the active rows (-1 when none was added)
// and the answer is true; on Cancel both stay as they were. Holds no
// resource scope: the dialog is looked up where the caller's resources are.
TABIX_EXPORT bool StartDlgEditLibSimple(const Kry_String& templateSysName, Kry_ProfValuesTable& table, int& newIndex);
