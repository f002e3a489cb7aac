// The section library's description as the section library editor edits
// it: the groups that sections are sorted into, the section types (each
// with a picture, a group and a profile table) and the lists of files the
// editor offers (profile tables, user sections, pictures).
//
// Names per language are four texts in the fixed language order of
// MacroLangs (Dutch, English, French, German); a shorter list reads as
// empty texts for the missing languages.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"

#include <vector>

struct SectionGroup {
    Kry_StringArray langs;
    bool enabled = true;
    Kry_String image;
    int id = -1;
    friend bool operator==(const SectionGroup&, const SectionGroup&) = default;
};

class SectionGroupArray {
public:
    int length() const { return int(groups.size()); }
    bool isValid(int index) const { return index >= 0 && index < length(); }

    // Index arguments outside the groups give empty answers and change
    // nothing (the setters answer false).
    // The group's name in the current language.
    Kry_String getName(int index) const;
    bool getEnabled(int index) const;
    Kry_String getImage(int index) const;
    Kry_StringArray getLangs(int index) const;
    int getId(int index) const;
    bool setEnabled(int index, bool enabled);
    bool setImage(int index, const Kry_String& image);
    bool setLangs(int index, const Kry_StringArray& langs);

    // Appends `group` with the next free id when its own is -1 or taken;
    // answers its index.
    int append(SectionGroup group);
    // Appends an enabled group without picture named "New group" in each
    // language, with the next free id; answers its index.
    int appendNewGrp();
    bool removeAt(int index);
    // The current language's names of all groups and their ids, in order;
    // both lists are replaced.
    void namesOfAllGroups(Kry_StringArray& names, AcArray<int>& ids) const;

    std::vector<SectionGroup> groups;
    friend bool operator==(const SectionGroupArray&, const SectionGroupArray&) = default;
};

class SectionType {
public:
    SectionType() = default;
    SectionType(const SectionType&) = default;
    SectionType& operator=(const SectionType&) = default;
    virtual ~SectionType() = default;

    // The display name: the name in the current language.
    Kry_String getName() const;

    bool enabled = true;
    Kry_String image;
    int groupId = -1;
    Kry_String tableName;
    Kry_StringArray langs;
    friend bool operator==(const SectionType&, const SectionType&) = default;
};

class DlgEditLibData {
public:
    DlgEditLibData() = default;
    DlgEditLibData(const DlgEditLibData&) = default;
    DlgEditLibData& operator=(const DlgEditLibData&) = default;
    virtual ~DlgEditLibData() = default;

    // Refreshes the three file lists from the folders, each sorted by name:
    //   tableNames        "<libDir>prof\\*.pr" without folder and extension
    //   userSectionNames  "<libDir>User Sections\\*.dwg" with extension
    //   pictureNames      "<kryDir>icons\\*-big.bmp" without "-big.bmp"
    // A missing folder gives an empty list. False when neither library
    // folder exists.
    bool GetAvailableFiles();

    Kry_StringArray userSectionNames;
    Kry_StringArray tableNames;
    Kry_StringArray pictureNames;
    SectionGroupArray groups;
    Kry_Array<SectionType> types;
};
