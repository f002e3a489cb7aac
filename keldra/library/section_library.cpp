/*
 * Keeps the section groups in a vector, answers names in the current language and fills the
 * editor's file lists from disk. Groups are addressed by index, which shifts when an earlier group
 * is removed, while a group's id moves along with it. Names of groups and types both come from
 * currentName, and the three file lists from namesIn, each with its own folder, pattern and suffix
 * length.
 */
#include "keldra/library/section_library.h"

#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"

#include <algorithm>

namespace {

Kry_String currentName(const Kry_StringArray& langs) {
    const int index = gMacroLangs.GetCurLanguageIndex();
    return langs.isValid(index) ? langs[index] : Kry_String();
}

// The file names of `folder` matching `pattern`, `suffixLength` bytes cut
// off their end, sorted.
Kry_StringArray namesIn(const Kry_String& folder, const Kry_String& pattern, int suffixLength) {
    Kry_StringArray paths, names;
    if (!ObjectExportFindFiles(folder, pattern, paths)) return names;
    for (const Kry_String& path : paths) {
        Kry_String name = getFileName(path);
        // A name no longer than the suffix is dropped, since nothing would be left of it. With
        // suffixLength 8, "beam-big.bmp" becomes "beam".
        if (name.length() > suffixLength) names.append(name.left(name.length() - suffixLength));
    }
    ObjectExportSort(names);
    return names;
}

}  // namespace

// --- Groups ------------------------------------------------------------------

Kry_String SectionGroupArray::getName(int index) const {
    return isValid(index) ? currentName(groups[size_t(index)].langs) : Kry_String();
}
bool SectionGroupArray::getEnabled(int index) const { return isValid(index) && groups[size_t(index)].enabled; }
Kry_String SectionGroupArray::getImage(int index) const {
    return isValid(index) ? groups[size_t(index)].image : Kry_String();
}
Kry_StringArray SectionGroupArray::getLangs(int index) const {
    return isValid(index) ? groups[size_t(index)].langs : Kry_StringArray();
}
int SectionGroupArray::getId(int index) const { return isValid(index) ? groups[size_t(index)].id : -1; }

bool SectionGroupArray::setEnabled(int index, bool enabled) {
    if (!isValid(index)) return false;
    groups[size_t(index)].enabled = enabled;
    return true;
}
bool SectionGroupArray::setImage(int index, const Kry_String& image) {
    if (!isValid(index)) return false;
    groups[size_t(index)].image = image;
    return true;
}
bool SectionGroupArray::setLangs(int index, const Kry_StringArray& langs) {
    if (!isValid(index)) return false;
    groups[size_t(index)].langs = langs;
    return true;
}

int SectionGroupArray::append(SectionGroup group) {
    int highest = -1;
    bool taken = false;
    for (const SectionGroup& g : groups) {
        highest = std::max(highest, g.id);
        taken = taken || g.id == group.id;
    }
    // With ids 0, 4 and 2 in use, a negative or taken id becomes 5; in an empty list a negative
    // one becomes 0. Gaps are not refilled, but removing the highest id frees it for the next
    // group.
    if (group.id < 0 || taken) group.id = highest + 1;
    groups.push_back(std::move(group));
    return length() - 1;
}

int SectionGroupArray::appendNewGrp() {
    SectionGroup group;
    // The id stays at its default of -1, which makes append choose one.
    group.langs = Kry_StringArray{"Nieuwe groep", "New group", "Nouveau groupe", "Neue Gruppe"};
    return append(std::move(group));
}

bool SectionGroupArray::removeAt(int index) {
    if (!isValid(index)) return false;
    groups.erase(groups.begin() + index);
    return true;
}

void SectionGroupArray::namesOfAllGroups(Kry_StringArray& names, AcArray<int>& ids) const {
    names.removeAll();
    ids.removeAll();
    // A group without a name in the current language still adds an empty text, so names and ids
    // stay parallel.
    for (int i = 0; i < length(); ++i) {
        names.append(getName(i));
        ids.append(groups[size_t(i)].id);
    }
}

// --- Types and the description -----------------------------------------------

Kry_String SectionType::getName() const { return currentName(langs); }

bool DlgEditLibData::GetAvailableFiles() {
    const Kry_String lib = gSettings.libDir();
    tableNames = namesIn(lib + "prof\\", "*.pr", 3);
    userSectionNames = namesIn(lib + "User Sections\\", "*.dwg", 0);
    pictureNames = namesIn(gSettings.kryDir() + "icons\\", "*-big.bmp", 8);
    // The icons folder has no say in the result, and the lists have been replaced even when the
    // answer is false.
    return files::isFolder((lib + "prof\\").str()) || files::isFolder((lib + "User Sections\\").str());
}
