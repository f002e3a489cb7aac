/*
 * Maps section shapes and profile names to bitmap names in the icons folder, and fills and reads
 * the combo boxes in which the user picks a profile. A picture lookup ends at an "Unknown" bitmap
 * when nothing better exists, and may copy a user section's bitmap into the icons folder on the
 * way. The list functions work with two parallel arrays, display texts for the combo and full
 * names for the caller. The no-value text is the one extra display entry at the end, so a selected
 * row is turned back into a full name purely by position.
 */
#include "tabix/library/section_pictures.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/library/dlg_select_prof.h"
#include "tabix/library/section_tables.h"
#include "ui/controls.h"

#include <ctime>

namespace {

// The position is the shape number minus one, so reordering entries changes which picture a table
// shows: shape 1 is the first entry, shape 17 the last. The length must stay equal to
// kBuiltInShapeCount, a separate constant that the shape list uses.
constexpr const char* kBuiltInPictures[] = {
    "ProfSectionI",        "ProfSectionCL",        "ProfSectionHL", "ProfSectionCU",     "ProfSectionT",
    "ProfSectionOI",       "ProfSectionOU",        "ProfSectionRect", "ProfSectionRound", "ProfSectionRectTube",
    "ProfSectionRoundTube", "ProfSectionC",        "ProfSectionZ",  "ProfSectionV",      "ProfSectionO",
    "ProfSectionQ",        "ProfSectionCuttedI",
};
constexpr int kBuiltInShapes = int(sizeof kBuiltInPictures / sizeof kBuiltInPictures[0]);

constexpr int kNoValueText = 695;

Kry_String iconsFolder() { return gSettings.kryDir() + "icons\\"; }

// A name that stays in the folder it is put in: no folder part, no drive,
// not "." or "..".
bool isPlainName(const Kry_String& name) {
    const std::string& n = name.str();
    return !n.empty() && n != "." && n != ".." && n.find_first_of("\\/:") == std::string::npos;
}

Kry_String withoutUserSectionsPrefix(const Kry_String& name) {
    if (name.startsWith(kUserSectionsPrefix, false)) return name.mid(Kry_String(kUserSectionsPrefix).length());
    return name;
}

}  // namespace

Kry_String builtInSectionPicture(int shape) {
    // Shape numbers count from 1, so the range is checked before 1 is subtracted for the array
    // index.
    if (shape < 1 || shape > kBuiltInShapes) return "";
    return kBuiltInPictures[shape - 1];
}

// --- Pictures ----------------------------------------------------------------

Kry_String sectionPictureFile(const Kry_String& shape, const Kry_String& profileName, bool big) {
    Kry_String base;
    bool userSection = false;
    // A non-empty shape decides alone; `profileName` is read only when the shape is empty. With
    // shape "Beam.dwg" and `big` false, the file looked for is "Beam-small.bmp".
    if (!shape.isEmpty()) {
        if (shape.endsWith(".dwg", false)) {
            base = removeExtension(getFileName(shape));
        } else {
            int number = 0;
            // Text that is no number, or a number outside 1 to 17, leaves `base` empty.
            // isPlainName then rejects it and the "Unknown" bitmap is returned.
            if (shape.toInt(number)) base = builtInSectionPicture(number);
        }
    } else {
        base = removeExtension(withoutUserSectionsPrefix(profileName));
        userSection = true;
    }
    const char* suffix = big ? "-big.bmp" : "-small.bmp";
    // A shape without a picture name must not find a file called "-big.bmp",
    // and a name from a table must not lead out of the icons folder.
    if (isPlainName(base)) {
        Kry_String file = base + suffix;
        if (files::isFile((iconsFolder() + file).str())) return file;
        Kry_String automated;
        // Reached only when no "-small.bmp" file exists for the user section. A request for the
        // big picture skips the copy and goes straight to "Unknown-big.bmp".
        if (userSection && !big && refreshUserSectionPicture(base, automated)) return automated;
    }
    return Kry_String("Unknown") + suffix;
}

bool refreshUserSectionPicture(const Kry_String& name, Kry_String& pictureFile) {
    if (!isPlainName(name)) return false;
    Kry_String copyName = name + "-automated.bmp";
    Kry_String source = gSettings.libDir() + kUserSectionsPrefix + name + ".bmp";
    Kry_String target = iconsFolder() + copyName;
    std::time_t sourceTime = 0;
    // Without the library picture's time the age of the copy cannot be judged, so this fails
    // before anything is written.
    if (!files::isFile(source.str()) || !ObjectExportGetFileTime(source, sourceTime)) return false;
    std::time_t targetTime = 0;
    // Equal times count as current. A copy whose time cannot be read counts as outdated and is
    // written again.
    bool current = files::isFile(target.str()) && ObjectExportGetFileTime(target, targetTime) &&
                   targetTime >= sourceTime;
    if (!current && !files::copyFile(source.str(), target.str())) return false;
    pictureFile = copyName;
    return true;
}

// --- Names and lists ---------------------------------------------------------

Kry_String sectionDisplayName(const Kry_String& fullName) {
    Kry_String userName;
    if (gSectionTables.getUserName(fullName, userName) != Acad::eOk) return fullName;
    return userName;
}

Kry_StringArray sectionsOfTable(const Kry_String& fullName, Kry_StringArray& displayNames) {
    int dash = fullName.find('-');
    // The split is at the first dash: "A-B-1" belongs to table "A". A name without a dash is taken
    // as the table name itself.
    Kry_String tableName = dash >= 0 ? fullName.left(dash) : fullName;
    Kry_StringArray fullNames;
    Kry_ProfValuesTable table;
    if (tableName.isEmpty() || !table.readFromFile(tableName + ".pr")) {
        displayNames.append(dialString(kNoValueText));
        return fullNames;
    }
    table.getFilteredSysNames(fullNames);
    // Display names are appended in the order of `fullNames`, so both arrays share their index as
    // long as the caller passes `displayNames` in empty.
    for (const Kry_String& full : fullNames) displayNames.append(sectionDisplayName(full));
    displayNames.append(dialString(kNoValueText));
    return fullNames;
}

void fillProfileList(ui::ComboBox* list, Kry_StringArray& fullNames, const Kry_String& currentName) {
    Kry_StringArray entries;
    Kry_String current;
    if (currentName.startsWith(kUserSectionsPrefix, false)) {
        // A user section belongs to no table, so it is the only candidate: one full name against
        // two list entries, its own and the no-value text.
        fullNames = Kry_StringArray{currentName};
        current = removeExtension(withoutUserSectionsPrefix(currentName));
        entries.append(current);
        entries.append(dialString(kNoValueText));
    } else {
        fullNames = sectionsOfTable(currentName, entries);
        current = sectionDisplayName(currentName);
    }
    // `fullNames` is already set here, so a caller without a combo box still gets the names.
    if (!list) return;
    FillCombo(list, entries);
    // Exact bytes: two profiles whose display names differ only in letter
    // case must not be mixed up.
    int selected = -1;
    // Stays -1 when no entry matches, for instance when `currentName` is empty and the list holds
    // nothing but the no-value text.
    for (int i = 0; i < entries.length() && selected < 0; ++i)
        if (entries[i] == current) selected = i;
    list->setCurSel(selected);
}

bool chooseProfile(Kry_String& name, ui::Window* caller) {
    DlgSelectProfData data(name, true);
    DlgSelectProf dialog(data);
    if (dialog.doModal(tabix::modalOwner(caller)) != ui::id::ok) return false;
    Kry_String chosen = data.chosenName;
    Kry_String libDir = gSettings.libDir();
    // With the library folder cut off, a user section's name starts with kUserSectionsPrefix,
    // which is what fillProfileList and getUserName test for.
    if (chosen.startsWith(libDir, false)) chosen = chosen.mid(libDir.length());
    name = chosen;
    return true;
}

bool chooseProfileAndFill(ui::ComboBox* list, Kry_StringArray& fullNames) {
    Kry_String name;
    // The handle is taken before the dialog runs, because the `list` pointer itself cannot tell
    // afterwards whether its window still exists.
    const ui::WindowHandle listWindow = list ? list->handle() : ui::WindowHandle{};
    if (!chooseProfile(name, list)) return false;
    // The choice ran a modal loop; the list may be gone since.
    if (list && !listWindow.isWindow()) return false;
    fillProfileList(list, fullNames, name);
    return true;
}

bool selectedEntry(const ui::ComboBox* list, const Kry_StringArray& entries, Kry_String& value) {
    if (!list) return false;
    int selected = list->curSel();
    // The no-value text has no full name behind it, so its row is one past the end of `entries`
    // and fails here just as "no selection" does. With three full names the combo has rows 0 to 3,
    // and row 3 is rejected.
    if (!entries.isValid(selected)) return false;
    value = entries[selected];
    return true;
}

// --- The no-value entry ------------------------------------------------------

bool isNoValueText(const Kry_String& text) { return text.equal(dialString(kNoValueText), false); }

bool isNoValueSelection(const std::string& text) { return isNoValueText(Kry_String(text)); }

bool isNewChoice(const std::string& listText, const Kry_String& previous) {
    Kry_String text(listText);
    return !isNoValueText(text) && !text.equal(previous, false);
}
