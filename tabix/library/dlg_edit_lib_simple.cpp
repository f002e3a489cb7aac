/*
 * Builds a new table row from a template row. Opening the dialog finds the template, derives a
 * name pattern from the first row whose name is made of its own dimensions, and fills the fields;
 * edits then rebuild the automatic name from that pattern. OK checks the name and values, inserts
 * the row into the dialog's own table and closes, and the launcher copies that table out. The
 * template row, pattern, prefixes and language index are set during initialisation and shared by
 * the later steps, so the pattern search must run before a row is shown.
 */
#include "tabix/library/dlg_edit_lib_simple.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/library/section_pictures.h"
#include "tabix/library/section_shapes.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

#include <array>

namespace {

constexpr int kRectangularTube = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Kry_String beforeFirstDigit(const Kry_String& text) {
    // For example "HEA100" gives "HEA", "100x50" gives an empty text, and a name without digits
    // comes back whole.
    for (int i = 0; i < text.length(); ++i)
        if (isDigit(text.at(i))) return text.left(i);
    return text;
}

// A number as the validation reads it: 0 for a text that is none.
double numberOf(const Kry_String& text) {
    double value = 0;
    return text.trimmed().toDouble(value) ? value : 0;
}

bool isSquareName(const Kry_String& sysName) {
    // Compares the first two parts as texts: "100x100x5" is square, "100x50x5" and "100" are not.
    const Kry_StringArray parts = strToArr(sysName, 'x');
    return parts.length() >= 2 && parts[0].equal(parts[1], false);
}

Kry_String joined(const Kry_StringArray& parts) { return arrToStr(parts, 'x'); }

}  // namespace

DlgEditLibSimple::DlgEditLibSimple(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgEditLibSimple::automatic() const {
    auto* radio = dynamic_cast<ui::Button*>(item(kAutomaticName));
    return radio && radio->check() == ui::CheckState::checked;
}

void DlgEditLibSimple::enableName() { EnDisCtrl(this, kName, !automatic()); }

bool DlgEditLibSimple::onInitDialog() {
    // 1. Texts.
    setText(dialString(796).str());
    static constexpr std::pair<int, int> texts[] = {
        {ui::id::ok, 1}, {ui::id::cancel, 2}, {kNameBox, 797}, {kAutomaticName, 1377}, {kOwnName, 1378}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setItemText(kNameLabel, (dialString(797) + ":").str());
    // 2. The shape's big picture; none when the icons folder lacks it.
    const Kry_String picture = sectionPictureFile(table.headerText, "", true);
    if (!files::isFile(bitmapButtonPath(picture, true).str()))
        ShowOrHideCtrl(this, kPicture, false);
    else
        setBitmapButton(this, &pictureButton, kPicture, picture, true, true, true);
    // 3. Size and anchors.
    getDlgSize(this, minWidth, minHeight, true);
    layout.init(this);
    layout.setAnchors(kPicture, 6, 6);
    for (int id : {kNameBox, kAutomaticName, kOwnName, kNameLabel, kName}) layout.setAnchors(id, 5, 3);
    for (int i = 1; i <= kDimensions; ++i) {
        layout.setAnchors(labelId(i), 5, 3);
        layout.setAnchors(fieldId(i), 5, 3);
    }
    layout.setAnchors(ui::id::ok, 3, 5);
    layout.setAnchors(ui::id::cancel, 3, 5);
    ChangeDlgSize(this, kSizeKey, true);
    // 4. The template row and the name pattern.
    templateRow = 0;
    table.findSysName(templateSysName, templateRow);
    // Comes before showRow, which picks the display name by the language index set here.
    findNamePattern(templateRow);
    // 5. Without a pattern there is no automatic name to offer.
    showRow(templateRow);
    const bool canName = !pattern.isEmpty();
    if (auto* radio = itemAs<ui::Button>(kAutomaticName)) {
        radio->setCheck(canName ? ui::CheckState::checked : ui::CheckState::unchecked);
        radio->setEnabled(canName);
    }
    if (auto* radio = itemAs<ui::Button>(kOwnName))
        radio->setCheck(canName ? ui::CheckState::unchecked : ui::CheckState::checked);
    enableName();
    // The user starts with the dimensions.
    if (ui::Window* first = item(fieldId(1)); first && first->isVisible()) {
        gotoItem(first);
        // False tells the dialog code that the focus has been set here.
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The name pattern
// ---------------------------------------------------------------------------

bool DlgEditLibSimple::matchNameParts(const Kry_String& sysName, const Kry_StringArray& values, AcArray<int>& matched) {
    // The values 100, 200, 8 and the name "200x100x8" give the indices 1, 0, 2. Numeric parts are
    // compared as numbers, so "8" matches "8.0"; other parts must equal the text. An empty part
    // matches nothing and fails the whole name.
    matched.removeAll();
    const Kry_StringArray parts = strToArr(sysName, 'x');
    std::vector<bool> taken(size_t(values.length()), false);
    for (const Kry_String& part : parts) {
        double number = 0;
        const bool numeric = part.toDouble(number);
        int found = -1;
        // The first dimension that equals the part and that no earlier part
        // took, so that 100x100x5 takes both hundreds.
        for (int v = 0; v < values.length() && found < 0; ++v) {
            if (taken[size_t(v)]) continue;
            double value = 0;
            const bool equal = numeric ? values[v].toDouble(value) && value == number : values[v] == part;
            if (equal && !part.isEmpty()) found = v;
        }
        if (found < 0) {
            matched.removeAll();
            return false;
        }
        taken[size_t(found)] = true;
        matched.append(found);
    }
    return !matched.isEmpty();
}

void DlgEditLibSimple::findNamePattern(int start) {
    pattern.removeAll();
    // Counted from 0 among the display names, the first of which is field 2.
    curLangIndex = table.getColumnIdx(gMacroLangs.GetCurLanguage()) - kFirstName;
    for (int r = std::max(start, 0), seen = 0; r < table.rows.length() && seen < kMaxPatternRows; ++r, ++seen) {
        const Kry_StringArray& row = table.rows[r];
        // The prefixes follow the row being looked at, so after a match they belong to the row
        // that gave the pattern, which need not be the template row. Each row gives four of them,
        // empty where the field is missing.
        prefixes.removeAll();
        for (int f = kFirstName; f < kFirstName + kLanguages; ++f)
            prefixes.append(beforeFirstDigit(row.isValid(f) ? row[f] : Kry_String()));
        Kry_StringArray values;
        for (int f = kFirstValue; f < row.length(); ++f) values.append(row[f]);
        AcArray<int> matched;
        if (row.length() > 0 && matchNameParts(row[0], values, matched)) {
            pattern = matched;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Showing a row and the automatic name
// ---------------------------------------------------------------------------

void DlgEditLibSimple::showRow(int row) {
    // An invalid row index gives null here, which shows an empty name and no dimensions.
    const Kry_StringArray* fields = table.rows.at(row);
    const Kry_StringArray empty;
    const Kry_StringArray& shown = fields ? *fields : empty;
    const int nameField = kFirstName + curLangIndex;
    setItemText(kName, shown.isValid(nameField) ? shown[nameField].str() : "");
    Kry_StringArray labels;
    if (const int shape = builtInShape(table.headerText)) {
        labels = shapeDimensionColumns(shape);
    } else {
        // A user section names its dimensions in the table's titles.
        for (int c = kFirstValue; c < table.columns.length(); ++c)
            labels.append(gMacroLangs.GetString("Prof", table.columns[c]));
    }
    for (int i = 1; i <= kDimensions; ++i) {
        // Dimension 1 is field 6 and dimension 8 is field 13. A dimension the row lacks is hidden
        // together with its label.
        const int field = kFirstValue - 1 + i;
        const bool has = shown.isValid(field);
        if (has) {
            setItemText(fieldId(i), shown[field].str());
            const Kry_String label = Kry_String(std::string(1, char('A' + i - 1))) + ". " +
                                     (labels.isValid(i - 1) ? labels[i - 1] : Kry_String()) + ":";
            setItemText(labelId(i), label.str());
        }
        ShowOrHideCtrl(this, fieldId(i), has);
        ShowOrHideCtrl(this, labelId(i), has);
    }
}

Kry_StringArray DlgEditLibSimple::shownValues() const {
    Kry_StringArray values;
    // Reads as many fields as the template row has dimensions, at most eight: a row of 9 fields
    // gives A, B and C. onOK can therefore write the values into a copy of that row without going
    // past its end.
    const Kry_StringArray* row = table.rows.at(templateRow);
    for (int i = 1; i <= kDimensions && row && row->isValid(kFirstValue - 1 + i); ++i)
        values.append(Kry_String(itemText(fieldId(i))));
    return values;
}

Kry_String DlgEditLibSimple::automaticSysName() const {
    // The pattern 1, 0, 2 with the values 100, 220, 8 gives "220x100x8". An index without a value
    // is left out.
    const Kry_StringArray values = shownValues();
    Kry_StringArray parts;
    for (int i = 0; i < pattern.length(); ++i)
        if (values.isValid(pattern[i])) parts.append(values[pattern[i]]);
    return joined(parts);
}

void DlgEditLibSimple::updateAutomaticName() {
    if (!automatic()) return;
    // The prefix is for the display name; onOK builds the system name again instead of reading it
    // from this field.
    const Kry_String prefix = prefixes.isValid(curLangIndex) ? prefixes[curLangIndex] : Kry_String();
    setItemText(kName, (prefix + automaticSysName()).str());
}

void DlgEditLibSimple::onCommand(int id, int code, ui::Window* source) {
    // The fields have the ids 1300, 1302 and so on up to 1314, with labels on the odd ids between
    // them, hence the test for an even distance.
    const bool valueField = id >= fieldId(1) && id <= fieldId(kDimensions) && (id - fieldId(1)) % 2 == 0;
    if (valueField && code == ui::notify::editChange) {
        updateAutomaticName();
    } else if ((id == kAutomaticName || id == kOwnName) && code == ui::notify::buttonClicked) {
        enableName();
        updateAutomaticName();
    } else {
        CAcUiDialog::onCommand(id, code, source);
    }
}

// ---------------------------------------------------------------------------
// OK
// ---------------------------------------------------------------------------

int DlgEditLibSimple::placeFor(const Kry_String& sysName) const {
    // The square names are collected with their row numbers, because a position among the squares
    // has to be turned back into a table row.
    Kry_StringArray all, squares;
    std::vector<int> squareRows;
    for (int r = 0; r < table.rows.length(); ++r) {
        const Kry_String name = table.rows[r].isValid(0) ? table.rows[r][0] : Kry_String();
        all.append(name);
        if (isSquareName(name)) {
            squares.append(name);
            squareRows.push_back(r);
        }
    }
    // A square name goes among the square names; in a table without one it
    // goes where it sorts among all names.
    if (isSquareName(sysName) && !squares.isEmpty()) {
        // With squares in rows 3, 4 and 5, a position of 2 means after the second square, so the
        // new row goes to index 5.
        const int p = ObjectExportAddToSorted(squares, sysName);
        return squareRows[size_t(p > 0 ? p - 1 : 0)] + 1;
    }
    return ObjectExportAddToSorted(all, sysName);
}

void DlgEditLibSimple::onOK() {
    const Kry_StringArray* source = table.rows.at(templateRow);
    // A template row without the display names gives no new row.
    if (!source || source->length() < kFirstName + kLanguages) return CAcUiDialog::onOK();

    // 1. The new row.
    Kry_StringArray row = *source;
    row[1] = "1";
    const bool automaticName = automatic();
    Kry_String sysName = automaticName ? automaticSysName() : Kry_String(itemText(kName)).trimmed();
    // An automatic name needs every dimension it is made of.
    for (const Kry_String& part : strToArr(sysName, 'x'))
        if (automaticName && part.trimmed().isEmpty()) sysName = "";
    const auto warn = [&](const Kry_String& text, int caption, ui::MessageBoxButtons buttons) {
        return ui::messageBox(this, text.str(), dialString(caption).str(), buttons, ui::MessageBoxIcon::warning);
    };
    if (sysName.isEmpty()) {
        warn(dialString(1462), 1098, ui::MessageBoxButtons::ok);
        return;
    }
    const Kry_StringArray values = shownValues();
    for (int i = 0; i < values.length(); ++i) row[kFirstValue + i] = values[i];

    // 2. Validation of the rectangular tube: the fourth dimension is 0 or
    // larger than the third.
    if (builtInShape(table.headerText) == kRectangularTube && row.length() > 9) {
        // Fields 8 and 9 are the dimensions C and D. With C at 5, D passes as 0 or 8 and is
        // refused as 5 or 3; a text that is no number counts as 0.
        const double third = numberOf(row[8]), fourth = numberOf(row[9]);
        if (fourth != 0 && !(fourth > third)) {
            warn(dialString(1457) + "\n" + dialString(1458) + "\n\n" + dialString(888) + ".", 1098,
                 ui::MessageBoxButtons::ok);
            return;
        }
    }
    // A name in use would give the table a second profile of that name.
    int existing = -1;
    for (int r = 0; r < table.rows.length() && existing < 0; ++r)
        if (table.rows[r].isValid(0) && table.rows[r][0].equal(sysName, false)) existing = r;
    if (existing >= 0) {
        const Kry_String unused = table.findUnusedSysName(sysName);
        const Kry_String text = dialString(1486) + " <" + sysName + "> " + dialString(1487) + " <" + unused + ">?";
        // Any answer but yes returns to the open dialog with nothing inserted.
        if (warn(text, 796, ui::MessageBoxButtons::yesNo) != ui::id::yes) return;
        sysName = unused;
    }
    row[0] = sysName;
    // Four prefixes are there to read, since an automatic name needs a pattern and the search that
    // finds one fills all four. A name typed by the user serves for every language.
    for (int l = 0; l < kLanguages; ++l)
        row[kFirstName + l] = automaticName ? prefixes[l] + sysName : sysName;

    // 3. and 4. Its place, and its position among the active rows.
    const int place = placeFor(sysName);
    table.rows.insertAt(place, row);
    // Asked after the insertion, because the new row must already be in the table at that place.
    newIndex = table.getfilteredIdx(place);
    CAcUiDialog::onOK();
}

void DlgEditLibSimple::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

void DlgEditLibSimple::onSize(ui::Size size) {
    CAcUiDialog::onSize(size);
    layout.apply();
}

void DlgEditLibSimple::onDestroy() {
    // Written before the base class handles the destruction, while the window still has its size.
    WriteDlgSize(this, kSizeKey);
    CAcUiDialog::onDestroy();
}

bool StartDlgEditLibSimple(const Kry_String& templateSysName, Kry_ProfValuesTable& table, int& newIndex) {
    DlgEditLibSimple dialog(tabix::modalOwner());
    dialog.table = table;
    // Set before doModal, as onInitDialog searches the table for this name.
    dialog.templateSysName = templateSysName;
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    table = dialog.table;
    newIndex = dialog.newIndex;
    return true;
}
