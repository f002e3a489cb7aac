// The section table manager of the core library, as far as the profile
// choice lists use it: the user-facing name of a profile, and the profile
// tables it reads for that, kept while their files do not change.
#pragma once

#include "keldra/kry_string.h"
#include "platform/cad/acad_status.h"
#include "tabix/library/kry_prof_values_table.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Kry_SectionTables {
public:
    // The name the user sees for a full system name:
    // - "<table>-<system name>": the row's display name in the current
    //   language's column, or the system name when that column is missing
    //   or empty there. eInvalidInput without a "-", eFileNotFound when the
    //   table cannot be read, eKeyNotFound when it has no such row.
    // - "User Sections\\<file>": the file name without extension.
    // `userName` is written only on eOk.
    Acad::ErrorStatus getUserName(const Kry_String& fullName, Kry_String& userName);

    // The table "<libDir>prof\\<tableName>.pr", read on first use and again
    // whenever its file's time or size changed; null when it cannot be read.
    // The pointer stays valid until the next call.
    const Kry_ProfValuesTable* findTable(const Kry_String& tableName);

    // Forgets every table read (after the library folder changed).
    void clear() { mTables.clear(); }

private:
    struct Entry {
        Kry_ProfValuesTable table;
        int64_t stamp = 0;
        uintmax_t size = 0;
    };
    std::map<std::string, std::unique_ptr<Entry>> mTables;  // by lower-case path
};

extern Kry_SectionTables gSectionTables;

// The prefix of the full names of user sections.
inline constexpr const char* kUserSectionsPrefix = "User Sections\\";
