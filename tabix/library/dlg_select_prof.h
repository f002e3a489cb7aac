// DlgSelectProf: the core library's profile selection dialog. The user
// chooses a profile table (the "*.pr" files of "<libDir>prof\\", and, when
// asked for, the user sections of "<libDir>User Sections\\"), then one of
// its active profiles; the section picture of the table follows the choice.
//
// OK with a profile selected (or a double click on one) ends the dialog
// with the full name in `chosenName`: "<table>-<system name>", or for a
// user section "<libDir>User Sections\\<file>.dwg". OK without a selection
// keeps the dialog open.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "ui/dialog.h"

class DlgSelectProfData {
public:
    DlgSelectProfData();
    // `unknownName` is the profile to start on: a full name the library may
    // or may not know. When its table is not there the first table is shown;
    // when its row is not there no profile is selected.
    DlgSelectProfData(const Kry_String& unknownName, bool withUserSections);

    Kry_String unknownName;
    bool withUserSections = false;
    Kry_String chosenName;  // on OK
};

class DlgSelectProf : public ui::Dialog {
public:
    static constexpr int templateId = 8895;
    static constexpr int tableListId = 8897;
    static constexpr int profileListId = 8899;
    static constexpr int pictureId = 8900;

    explicit DlgSelectProf(DlgSelectProfData& data);

    bool onInitDialog() override;
    void onOK() override;

    // The tables offered, in list order (the user-section entry last).
    const Kry_StringArray& tableNames() const { return tableNames_; }
    // The full names behind the entries of the profile list.
    const Kry_StringArray& profileNames() const { return profileNames_; }
    // The picture file (in the icons folder) shown for the current choice.
    const Kry_String& pictureFile() const { return pictureFile_; }

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    void showTable(int index);
    void showPicture();
    bool isUserSectionEntry(int index) const;

    DlgSelectProfData& data_;
    Kry_StringArray tableNames_;
    Kry_StringArray profileNames_;
    Kry_String shape_;
    Kry_String pictureFile_;
};
