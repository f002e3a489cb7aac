/*
 * Offers the profile tables in a combo box, the profiles of the chosen table in a list box and a
 * matching picture beside them. The combo box runs parallel to tableNames_ and the list box to
 * profileNames_, so a selected index leads straight to the name behind it. Each change goes the
 * same way: showTable() refills the list and shape_, a row is selected, then showPicture() reads
 * both. OK writes the chosen full name into the caller's data.
 */
#include "tabix/library/dlg_select_prof.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "tabix/library/section_pictures.h"
#include "tabix/library/section_tables.h"
#include "ui/bitmap.h"
#include "ui/controls.h"

namespace {

// The list entry of the user sections: the folder's own name.
const Kry_String kUserSectionsEntry = "User Sections";

Kry_String userSectionsFolder() { return gSettings.libDir() + kUserSectionsPrefix; }

Kry_StringArray namesOfFiles(const Kry_String& folder, const Kry_String& pattern) {
    Kry_StringArray paths, names;
    ObjectExportFindFiles(folder, pattern, paths);
    for (const Kry_String& path : paths) names.append(getFileName(path));
    return names;
}

}  // namespace

DlgSelectProfData::DlgSelectProfData() = default;

DlgSelectProfData::DlgSelectProfData(const Kry_String& name, bool userSections)
    : unknownName(name), withUserSections(userSections) {}

// Keeps a reference to the caller's data, which must outlive the dialog.
DlgSelectProf::DlgSelectProf(DlgSelectProfData& data) : ui::Dialog(templateId), data_(data) {}

// Tests the place as well as the text, since the entry is appended last: a table file of the same
// name further up stays an ordinary table. The test for index >= 0 matters with an empty list,
// where length() - 1 is -1 and equals the index for "no selection".
bool DlgSelectProf::isUserSectionEntry(int index) const {
    return data_.withUserSections && index == tableNames_.length() - 1 && index >= 0 &&
           tableNames_[index] == kUserSectionsEntry;
}

bool DlgSelectProf::onInitDialog() {
    tableNames_.removeAll();
    for (const Kry_String& file : namesOfFiles(gSettings.libDir() + "prof\\", "*.pr"))
        tableNames_.append(removeExtension(file));
    if (data_.withUserSections && !namesOfFiles(userSectionsFolder(), "*.dwg").isEmpty())
        tableNames_.append(kUserSectionsEntry);
    FillCombo(itemAs<ui::ComboBox>(tableListId), tableNames_);

    // Start on the table of the given name, when it is offered.
    Kry_String start = data_.unknownName;
    // A user section may come with its full path. Without the library folder it begins with
    // kUserSectionsPrefix and can be told from a "<table>-<system name>" text.
    if (start.startsWith(gSettings.libDir(), false)) start = start.mid(gSettings.libDir().length());
    int table = 0;
    Kry_String startEntry;
    if (start.startsWith(kUserSectionsPrefix, false)) {
        int found = tableNames_.indexOf(kUserSectionsEntry);
        if (found >= 0 && isUserSectionEntry(found)) table = found;
        startEntry = start;
    } else if (int dash = start.find('-'); dash > 0) {
        // The part before the dash names the table: "IPE-200" has its dash at 3, so "IPE" is
        // looked up, letter case ignored. If it is not found, table stays 0 while startEntry still
        // holds the full name, so no row of the first table is selected by mistake.
        int found = tableNames_.indexOf(start.left(dash), false);
        if (found >= 0 && !isUserSectionEntry(found)) table = found;
        startEntry = start;
    }
    showTable(tableNames_.isEmpty() ? -1 : table);

    if (auto* profiles = itemAs<ui::ListBox>(profileListId)) {
        int row = -1;
        for (int i = 0; i < profileNames_.length() && row < 0; ++i) {
            Kry_String full = profileNames_[i];
            // User sections are listed with their full path, but startEntry has lost the library
            // folder above, so it is cut here too before comparing.
            if (isUserSectionEntry(table)) full = full.mid(gSettings.libDir().length());
            if (full.equal(startEntry, false)) row = i;
        }
        profiles->setCurSel(row);
    }
    showPicture();
    return true;
}

void DlgSelectProf::showTable(int index) {
    profileNames_.removeAll();
    shape_ = "";
    Kry_StringArray entries;
    if (isUserSectionEntry(index)) {
        for (const Kry_String& file : namesOfFiles(userSectionsFolder(), "*.dwg")) {
            profileNames_.append(userSectionsFolder() + file);
            entries.append(removeExtension(file));
        }
    } else if (tableNames_.isValid(index)) {
        if (const Kry_ProfValuesTable* table = gSectionTables.findTable(tableNames_[index])) {
            shape_ = table->headerText;
            table->getFilteredSysNames(profileNames_);
            for (const Kry_String& full : profileNames_) {
                // Starts as the full name, which remains the visible entry unless getUserName()
                // puts another text there.
                Kry_String shown = full;
                gSectionTables.getUserName(full, shown);
                entries.append(shown);
            }
        }
    }
    if (auto* tables = itemAs<ui::ComboBox>(tableListId)) tables->setCurSel(index);
    FillList(itemAs<ui::ListBox>(profileListId), entries);
}

void DlgSelectProf::showPicture() {
    auto* tables = itemAs<ui::ComboBox>(tableListId);
    auto* profiles = itemAs<ui::ListBox>(profileListId);
    int table = tables ? tables->curSel() : -1;
    int row = profiles ? profiles->curSel() : -1;
    Kry_String profile;
    if (isUserSectionEntry(table)) {
        // A user section's picture is named after the section itself.
        Kry_String file = profileNames_.isValid(row) ? getFileName(profileNames_[row]) : Kry_String();
        profile = Kry_String(kUserSectionsPrefix) + file;
        pictureFile_ = sectionPictureFile("", profile, true);
    } else {
        pictureFile_ = sectionPictureFile(shape_, profileNames_.isValid(row) ? profileNames_[row] : "", true);
    }
    ui::Bitmap picture;
    // On a failed load an empty bitmap is set, so the picture of the former choice does not stay
    // in view.
    if (!ui::loadBitmapFile((gSettings.kryDir() + "icons\\" + pictureFile_).str(), picture)) picture = ui::Bitmap();
    if (auto* view = itemAs<ui::Static>(pictureId)) view->setBitmap(picture);
}

void DlgSelectProf::onCommand(int id, int code, ui::Window* source) {
    if (id == tableListId && code == ui::notify::comboSelChange) {
        auto* tables = itemAs<ui::ComboBox>(tableListId);
        showTable(tables ? tables->curSel() : -1);
        // A change of table selects the first profile, unlike the start of the dialog, where an
        // unknown profile leaves the list without a selection.
        if (auto* profiles = itemAs<ui::ListBox>(profileListId); profiles && profiles->count() > 0)
            profiles->setCurSel(0);
        showPicture();
        return;
    }
    if (id == profileListId && code == ui::notify::listSelChange) {
        showPicture();
        return;
    }
    if (id == profileListId && code == ui::notify::listDoubleClick) {
        onOK();
        return;
    }
    ui::Dialog::onCommand(id, code, source);
}

void DlgSelectProf::onOK() {
    auto* profiles = itemAs<ui::ListBox>(profileListId);
    int row = profiles ? profiles->curSel() : -1;
    if (!profileNames_.isValid(row)) return;
    data_.chosenName = profileNames_[row];
    endDialog(ui::id::ok);
}
