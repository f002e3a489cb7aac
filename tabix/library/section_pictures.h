// Section pictures and profile choice lists.
//
// A full system name is "<table name>-<system name>", or for a user section
// "User Sections\\" followed by its file name. Section pictures are bitmap
// files in "<kryDir>icons\\" named "<base>-big.bmp" or "<base>-small.bmp";
// the base of a built-in shape n (1 to 17) is its picture name
// ("ProfSectionI" ... "ProfSectionCuttedI"), the fallback base "Unknown".
// A user section's own picture is "<libDir>User Sections\\<name>.bmp"; the
// dialogs show its copy "icons\\<name>-automated.bmp".
//
// The choice lists end with text 695 (dialString), the entry that stands
// for no particular value.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

#include <string>

namespace ui {
class ComboBox;
class Window;
}

// The picture name of built-in shape n, "" for any other number.
Kry_String builtInSectionPicture(int shape);

// The picture's file name (without folder) for a table's section shape (a
// number or a ".dwg" file name; empty for a user section, whose base is then
// `profileName` without "User Sections\\" and extension). Falls back to the
// automated copy of a user section's library picture (small pictures only)
// and then to "Unknown-big.bmp" / "Unknown-small.bmp".
Kry_String sectionPictureFile(const Kry_String& shape, const Kry_String& profileName, bool big);

// Copies the user section's library picture over "icons\\<name>-automated.bmp"
// when the copy is missing or older than the library picture. False when
// there is no library picture or the copy cannot be written; `pictureFile`
// gets "<name>-automated.bmp" on true.
bool refreshUserSectionPicture(const Kry_String& name, Kry_String& pictureFile);

// The core library's user-facing name of a profile; `fullName` itself when
// the core library cannot give one.
Kry_String sectionDisplayName(const Kry_String& fullName);

// The full names of the active profiles of `fullName`'s table (the part
// before the first "-"); their display names and then text 695 are appended
// to `displayNames`. A table that cannot be read gives no name, and only
// text 695 is appended.
Kry_StringArray sectionsOfTable(const Kry_String& fullName, Kry_StringArray& displayNames);

// Fills `list` with the profiles that can replace `currentName` and text
// 695 last, selects the current one's entry when it is there, and sets
// `fullNames` to the full names behind the entries (text 695 has none).
void fillProfileList(ui::ComboBox* list, Kry_StringArray& fullNames, const Kry_String& currentName);

// The core library's profile selection dialog, starting on `name`. On OK
// `name` becomes the chosen full name (a user section's without the library
// folder in front) and the answer is true; on Cancel `name` is unchanged.
// Modal under `caller`'s top-level window, the active window without one.
bool chooseProfile(Kry_String& name, ui::Window* caller = nullptr);
// chooseProfile from an empty name, then fillProfileList around the choice.
bool chooseProfileAndFill(ui::ComboBox* list, Kry_StringArray& fullNames);
// `value` = the entry of `entries` at the list's selection; false (and
// `value` untouched) when nothing or text 695 is selected.
bool selectedEntry(const ui::ComboBox* list, const Kry_StringArray& entries, Kry_String& value);

// Text 695 tests, letter case ignored. isNewChoice: the list's text is
// neither text 695 nor `previous`, so the dialog takes the choice over.
bool isNoValueText(const Kry_String& text);
bool isNoValueSelection(const std::string& text);
bool isNewChoice(const std::string& listText, const Kry_String& previous);
