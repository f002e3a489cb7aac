/*
 * Turns full profile names into the names users see, and caches the tables read for that.
 * getUserName splits a name at its first dash, asks findTable for the table and takes the row's
 * cell in the current language's column. On each call findTable compares the file's time and size
 * with the cached entry, so an edited library file is picked up without a call to clear.
 */
#include "tabix/library/section_tables.h"

#include "keldra/kry_settings.h"
#include "platform/files/files.h"

#include <filesystem>
#include <system_error>

Kry_SectionTables gSectionTables;

namespace {

// The file's modification time in nanoseconds and its size. Seconds alone
// would miss a table saved twice within one second, as the library editor
// does when the user saves and edits again.
bool fileStamp(const Kry_String& path, int64_t& stamp, uintmax_t& size) {
    std::string native = files::toNative(path.str());
    if (native.empty()) return false;
    std::error_code ec;
    auto time = std::filesystem::last_write_time(native, ec);
    if (ec) return false;
    size = std::filesystem::file_size(native, ec);
    if (ec) return false;
    stamp = static_cast<int64_t>(time.time_since_epoch().count());
    return true;
}

}  // namespace

const Kry_ProfValuesTable* Kry_SectionTables::findTable(const Kry_String& tableName) {
    Kry_String fileName = tableName + ".pr";
    Kry_String path;
    if (!profTablePath(fileName, path)) return nullptr;
    // Lower case makes two spellings of one path share a cache entry instead of loading the table
    // twice.
    std::string key = path.toLower().str();
    int64_t stamp = 0;
    uintmax_t size = 0;
    // The stamp is taken before the table is read. If the file changes in between, the entry keeps
    // the older stamp, differs at the next call and is read again.
    if (!fileStamp(path, stamp, size)) {
        mTables.erase(key);
        return nullptr;
    }
    auto found = mTables.find(key);
    if (found != mTables.end() && found->second->stamp == stamp && found->second->size == size)
        return &found->second->table;
    auto entry = std::make_unique<Entry>();
    if (!entry->table.readFromFile(fileName)) {
        mTables.erase(key);
        return nullptr;
    }
    entry->stamp = stamp;
    entry->size = size;
    // The address is that of the Entry on the heap, so it survives the move into the map. Storing
    // the new entry destroys an older one under the same key, and with it the table earlier
    // callers were given.
    const Kry_ProfValuesTable* table = &entry->table;
    mTables[key] = std::move(entry);
    return table;
}

Acad::ErrorStatus Kry_SectionTables::getUserName(const Kry_String& fullName, Kry_String& userName) {
    if (fullName.startsWith(kUserSectionsPrefix, false)) {
        userName = removeExtension(fullName.mid(Kry_String(kUserSectionsPrefix).length()));
        return Acad::eOk;
    }
    int dash = fullName.find('-');
    if (dash < 0) return Acad::eInvalidInput;
    const Kry_ProfValuesTable* table = findTable(fullName.left(dash));
    if (!table) return Acad::eFileNotFound;
    // Further dashes stay in the system name: "A-B-1" looks for "B-1" in table "A".
    Kry_String sysName = fullName.mid(dash + 1);
    int row = -1;
    if (!table->findSysName(sysName, row)) return Acad::eKeyNotFound;
    int column = table->getColumnIdx(gMacroLangs.GetCurLanguage());
    Kry_String display = column >= 0 ? table->rows[row][column] : Kry_String();
    userName = display.isEmpty() ? sysName : display;
    return Acad::eOk;
}
