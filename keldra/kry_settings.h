// Settings of the installation, texts by number and the macro languages.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"

#include <map>
#include <string>

// The installation's settings, read from "kryv6.cfg".
//
// The file is found, in this order: the path given to setConfigPath; the
// environment variable ARDOVAN_KRY_CFG (a native path, or a system path);
// "kryv6.cfg" in the folder of the core library's own module. Its lines are
// "key=value": the key stands at the very start of the line and is compared
// without case, the value is the rest of the line taken verbatim (a "\r" of a
// "\r\n" end dropped); other lines are ignored and the last line of a key
// wins. Keys read: "krylib" (library folder), "krydir" (installation
// folder), "workLanguage" (two-letter code). Every line is kept, so value()
// gives any key. Without a work language there, the last line of
// "defset.dat" beside the file that starts with "worklanguage = " (without
// case) gives it; else it is "EN".
//
// Folders are system paths that end in "\\": a value that is a native path
// (starting with "/") is turned into one, and a missing final separator is
// added. Without "krydir" the installation folder is the configuration
// file's folder; without "krylib" the library folder is the installation
// folder. Without a file both are the module's folder.
//
// Read once, on first use; reload() reads again.
class Kry_Settings {
public:
    Kry_String libDir() const;
    Kry_String kryDir() const;
    // "EN" when the file gives none.
    Kry_String workLanguage() const;
    // The value of any key of the file ("" when absent); the key without case.
    Kry_String value(const Kry_String& key) const;
    // The configuration file in use (a system path).
    Kry_String configPath() const;
    // true when the file was found and read.
    bool configRead() const;

    // For tests and hosts: read this file instead ("" returns to the rules
    // above). Takes effect at once.
    void setConfigPath(const Kry_String& systemPath);
    void reload();

private:
    void load() const;

    Kry_String mOverride;
    mutable bool mLoaded = false;
    mutable bool mRead = false;
    mutable Kry_String mConfigPath, mLibDir, mKryDir, mLanguage;
    mutable std::map<std::string, Kry_String> mValues;  // keys lower-cased
};

extern Kry_Settings gSettings;

// The folder of the core library's module, as a system path ending in "\\".
Kry_String keldraModuleFolder();

// Texts by number in the work language, shipped with the core library
// (keldra/texts/, kry_texts.h). dialString gives the texts of dialogs, string
// the other texts; a number without a text in the work language gives the
// English one, a number without any text "[text N]".
Kry_String dialString(int number);
Kry_String string(int number);

// The languages of macro names and captions. The languages, in their fixed
// order, are Dutch (NL), English (EN), French (FR) and German (DE); the
// current one is the settings' work language (English for an unknown code).
//
// Translations are looked up in a table of the current language: the file
// "<libDir>Languages\\<code>.txt" (a Kry_PropertiesList whose string values
// are the translations, keyed by section, "|" and the text), read on first
// use, plus what setTranslation added. A text without translation stays as
// it is.
class MacroLangs {
public:
    // The name of the current language ("English").
    Kry_String GetCurLanguage() const;
    // Its two-letter code ("EN").
    Kry_String GetCurLanguageCode() const;
    // Its position among GetAllLanguages.
    int GetCurLanguageIndex() const;
    // The names of all languages in the fixed order; `names` is replaced.
    void GetAllLanguages(Kry_StringArray& names) const;

    // `text` in the current language, looked up under `section`.
    Kry_String GetString(const Kry_String& section, const Kry_String& text) const;
    // Like GetString; when `chop` is set, the bytes at the end of `text` that
    // occur in `symbols` are cut off before the look-up and put back after it,
    // so "Lengthx" with the symbols "x" is translated as "Length" + "x".
    Kry_String GetStringChopSymbols(const Kry_String& section, const Kry_String& text, bool chop,
                                    const Kry_String& symbols) const;

    // Adds a translation of the current language (for hosts and tests).
    void setTranslation(const Kry_String& section, const Kry_String& text, const Kry_String& translated);
    // Forgets the translations read and added, so that they are read again.
    void reload();

private:
    void load() const;

    mutable bool mLoaded = false;
    mutable std::string mLoadedCode;
    mutable Kry_PropertiesList mTable;
};

extern MacroLangs gMacroLangs;
