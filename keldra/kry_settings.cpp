/*
 * Finds and reads the installation's settings on demand, and from them picks the language of
 * numbered texts and macro translations. The accessors of Kry_Settings call load(), which does its
 * work once until reload() clears the flag. MacroLangs asks gSettings for the work language at
 * each look-up and reads its table again when the code has changed. reload() of the settings also
 * resets gMacroLangs, as both the language and the library folder may differ afterwards. The
 * numbered texts are held for the four languages at once, so a change of language only selects
 * another table.
 */
#include "keldra/kry_settings.h"

#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_texts.h"
#include "platform/files/files.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <array>

Kry_Settings gSettings;
MacroLangs gMacroLangs;

namespace {

// Changes only A to Z, whatever the locale; bytes from 0x80 stay as they are. Keys of mValues are
// stored and looked up through this same function.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A folder value as a system path ending in "\\".
Kry_String asFolder(std::string value) {
    // An empty value must stay empty and not become "\\", because load() takes emptiness as the
    // sign to use its fallback folder.
    if (value.empty()) return Kry_String();
    if (value[0] == '/') value = files::toSystem(value);
    // A final "/" is replaced, not followed by a second separator: "C:/kry/" becomes "C:/kry\\",
    // with the inner slashes left alone.
    if (value.back() == '/') value.back() = '\\';
    if (value.back() != '\\') value += '\\';
    return Kry_String(std::move(value));
}

struct Language {
    const char* code;
    const char* name;
};
// The position in this array is the language index used by TextTables and MacroLangs. kEnglish and
// the loops that count to 4 depend on its order and size.
constexpr Language kLanguages[] = {{"NL", "Dutch"}, {"EN", "English"}, {"FR", "French"}, {"DE", "German"}};
constexpr int kEnglish = 1;

// An unknown code gives English, so the result can index kLanguages and TextTables without a
// further check.
int languageIndex(const Kry_String& code) {
    for (int i = 0; i < 4; ++i)
        if (code.equal(kLanguages[i].code, false)) return i;
    return kEnglish;
}

// "worklanguage = " at the start of a line of "defset.dat" (without case)
// gives the rest of the line; the last such line wins.
Kry_String defsetWorkLanguage(const Kry_String& path) {
    // Must be in lower case, since the start of each line is lowered before the comparison. The
    // rest of a matching line is taken untrimmed, and a line that ends right after the key sets
    // the language back to empty.
    static const std::string kKey = "worklanguage = ";
    const int keyLength = static_cast<int>(kKey.size());
    Kry_StringArray lines;
    Kry_String language;
    if (!ObjectExportReadFile(path, lines)) return language;
    for (const Kry_String& line : lines)
        if (line.length() >= keyLength && lower(line.left(keyLength).str()) == kKey) language = line.mid(keyLength);
    return language;
}

// One table in the four languages, in the order of kLanguages.
using TextTables = std::array<std::map<int, std::string>, 4>;

TextTables loadTables(std::string_view table) {
    TextTables tables;
    for (int i = 0; i < 4; ++i) tables[i] = parseTextTable(textTableBytes(table, kLanguages[i].code));
    return tables;
}

// The text in the current language, else in English, else "[text N]".
Kry_String lookUpText(const TextTables& tables, int number) {
    // The second pass is the English fallback; when English is current it merely repeats the same
    // look-up.
    for (int language : {gMacroLangs.GetCurLanguageIndex(), kEnglish}) {
        auto found = tables[language].find(number);
        if (found != tables[language].end()) return Kry_String(found->second);
    }
    return Kry_String("[text ") + Kry_String(number) + "]";
}

}  // namespace

// --- Module folder ------------------------------------------------------------

Kry_String keldraModuleFolder() {
    // The address of this very function makes dladdr name the module that holds this code, which
    // need not be the main executable.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&keldraModuleFolder), &info) == 0 || !info.dli_fname)
        return Kry_String();
    char resolved[PATH_MAX];
    // realpath makes the name absolute and resolves links; if it fails, the name is used as the
    // loader gave it.
    std::string native = ::realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    return getPath(Kry_String(files::toSystem(native)));
}

// --- Kry_Settings -------------------------------------------------------------

void Kry_Settings::load() const {
    if (mLoaded) return;
    // Set before the work starts, because value() below calls load() again and would otherwise
    // recurse without end.
    mLoaded = true;
    mRead = false;
    mValues.clear();
    if (!mOverride.isEmpty()) {
        // The override survives reload(), so it stays in force until setConfigPath gets another
        // path or "".
        mConfigPath = mOverride;
    } else if (const char* env = std::getenv("ARDOVAN_KRY_CFG"); env && *env) {
        mConfigPath = env[0] == '/' ? Kry_String(files::toSystem(env)) : Kry_String(env);
    } else {
        mConfigPath = keldraModuleFolder() + "kryv6.cfg";
    }
    Kry_StringArray lines;
    if (ObjectExportReadFile(mConfigPath, lines)) {
        mRead = true;
        for (const Kry_String& line : lines) {
            int eq = line.find('=');
            // Skips lines without "=" and lines with an empty key. Only the first "=" splits, so
            // "KryLib=C:\\a=b" stores "C:\\a=b" under "krylib".
            if (eq <= 0) continue;
            mValues[lower(line.left(eq).str())] = line.mid(eq + 1);
        }
    }
    Kry_String folder = getPath(mConfigPath);
    mKryDir = asFolder(value("krydir").str());
    // The folder is empty when the configuration path is a bare file name, and then the module's
    // folder stands in. The library folder falls back on this result, so mKryDir must be settled
    // first.
    if (mKryDir.isEmpty()) mKryDir = folder.isEmpty() ? keldraModuleFolder() : folder;
    mLibDir = asFolder(value("krylib").str());
    if (mLibDir.isEmpty()) mLibDir = mKryDir;
    mLanguage = value("worklanguage");
    if (mLanguage.isEmpty()) mLanguage = defsetWorkLanguage(folder + "defset.dat");
    if (mLanguage.isEmpty()) mLanguage = "EN";
}

Kry_String Kry_Settings::libDir() const {
    load();
    return mLibDir;
}

Kry_String Kry_Settings::kryDir() const {
    load();
    return mKryDir;
}

Kry_String Kry_Settings::workLanguage() const {
    load();
    return mLanguage;
}

Kry_String Kry_Settings::value(const Kry_String& key) const {
    load();
    auto found = mValues.find(lower(key.str()));
    return found == mValues.end() ? Kry_String() : found->second;
}

Kry_String Kry_Settings::configPath() const {
    load();
    return mConfigPath;
}

bool Kry_Settings::configRead() const {
    load();
    return mRead;
}

// Nothing is read here; the next accessor call loads the new file.
void Kry_Settings::setConfigPath(const Kry_String& systemPath) {
    mOverride = systemPath;
    reload();
}

void Kry_Settings::reload() {
    mLoaded = false;
    gMacroLangs.reload();  // the language and library folder may have changed
}

// --- Texts by number ------------------------------------------------------------

Kry_String dialString(int number) {
    // Filled at the first call and kept for the life of the process; reload() does not touch it.
    static const TextTables tables = loadTables("dialog");
    return lookUpText(tables, number);
}

Kry_String string(int number) {
    static const TextTables tables = loadTables("strings");
    return lookUpText(tables, number);
}

// --- MacroLangs -------------------------------------------------------------------

Kry_String MacroLangs::GetCurLanguage() const { return kLanguages[GetCurLanguageIndex()].name; }

Kry_String MacroLangs::GetCurLanguageCode() const { return kLanguages[GetCurLanguageIndex()].code; }

int MacroLangs::GetCurLanguageIndex() const { return languageIndex(gSettings.workLanguage()); }

void MacroLangs::GetAllLanguages(Kry_StringArray& names) const {
    names.removeAll();
    for (const Language& language : kLanguages) names.append(language.name);
}

void MacroLangs::load() const {
    std::string code = GetCurLanguageCode().str();
    // The code is compared as well as the flag, so a changed work language brings in its own
    // table. Entries from setTranslation go with the old one.
    if (mLoaded && mLoadedCode == code) return;
    // Set even if the file turns out to be missing, so that a failed read is not repeated at each
    // look-up. The clear() below is needed because a failed read would leave the previous
    // language's entries in place.
    mLoaded = true;
    mLoadedCode = code;
    // The list itself is the table: it holds about what its file holds.
    if (mTable.readFromFile(gSettings.libDir() + "Languages\\" + Kry_String(code) + ".txt") != Acad::eOk)
        mTable.clear();
}

Kry_String MacroLangs::GetString(const Kry_String& section, const Kry_String& text) const {
    load();
    Kry_String translated;
    return mTable.getProperty(section + "|" + text, translated) == Acad::eOk ? translated : text;
}

Kry_String MacroLangs::GetStringChopSymbols(const Kry_String& section, const Kry_String& text, bool chop,
                                            const Kry_String& symbols) const {
    if (!chop) return GetString(section, text);
    // If the whole text consists of symbols, end reaches 0, the look-up is made with an empty text
    // and the symbols are appended to its result.
    int end = text.length();
    while (end > 0 && symbols.find(text.at(end - 1)) >= 0) --end;
    return GetString(section, text.left(end)) + text.mid(end);
}

void MacroLangs::setTranslation(const Kry_String& section, const Kry_String& text, const Kry_String& translated) {
    // Loading first matters: otherwise the next look-up would read the file and replace the table,
    // losing this entry.
    load();
    mTable.setProperty(section + "|" + text, translated);
}

void MacroLangs::reload() {
    mLoaded = false;
    mTable.clear();
}
