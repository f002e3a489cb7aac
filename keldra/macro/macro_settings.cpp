/*
 * Stores the settings of a macro as text in one property of its definition object and reads them
 * back. SetMacroSettings flattens the record into a Kry_PropertiesList with toPropList, turns that
 * into text, escapes it and saves the definition; GetMacroSettings goes the same way backwards.
 * Both directions must agree on the keys, so the plain lists share forEachList, while single
 * values and nested lists are named once in toPropList and once in setFromPropList.
 */
#include "keldra/macro/macro_settings.h"

#include <string>

#include "keldra/journal.h"
#include "keldra/macro/macro_editor.h"
#include "platform/cad/drawing.h"

namespace {

// Settings already stored in drawings are found by this name; under another one GetMacroSettings
// would report success with default values.
constexpr char kSettingsProperty[] = "settings";

// Indexes count from 0: the first flag of axisFilterOn is "axisFilterOn.0", and the first text of
// the third entry is "entryTexts.2.0".
Kry_String key(const char* name, int index) { return Kry_String(std::string(name) + "." + std::to_string(index)); }
Kry_String key(const char* name, int index, int sub) {
    return Kry_String(std::string(name) + "." + std::to_string(index) + "." + std::to_string(sub));
}

// --- Writing ------------------------------------------------------------------

void put(Kry_PropertiesList& list, const char* name, const Kry_StringArray& texts) {
    // No length is stored, since reading stops at the first missing index. The target list must
    // therefore hold no older, longer version, which is why toPropList clears it first.
    for (int i = 0; i < texts.length(); ++i) list.setProperty(key(name, i), texts[i]);
}
void put(Kry_PropertiesList& list, const char* name, const std::vector<bool>& flags) {
    for (size_t i = 0; i < flags.size(); ++i) list.setProperty(key(name, int(i)), flags[i] ? 1 : 0);
}
void put(Kry_PropertiesList& list, const char* name, const std::vector<int>& ints) {
    for (size_t i = 0; i < ints.size(); ++i) list.setProperty(key(name, int(i)), ints[i]);
}
void put(Kry_PropertiesList& list, const char* name, const std::vector<double>& doubles) {
    for (size_t i = 0; i < doubles.size(); ++i) list.setProperty(key(name, int(i)), doubles[i]);
}

// --- Reading: each list ends at its first missing or unreadable index ------------

template <class T>
bool getAt(const Kry_PropertiesList& list, const Kry_String& k, T& value) {
    return list.getProperty(k, value) == Acad::eOk;
}

void get(const Kry_PropertiesList& list, const char* name, Kry_StringArray& texts) {
    texts.removeAll();
    Kry_String text;
    for (int i = 0; getAt(list, key(name, i), text); ++i) texts.append(text);
}
void get(const Kry_PropertiesList& list, const char* name, std::vector<bool>& flags) {
    flags.clear();
    int value = 0;
    // Flags are stored as 1 and 0 and read through an int; any other nonzero number also counts as
    // true.
    for (int i = 0; getAt(list, key(name, i), value); ++i) flags.push_back(value != 0);
}
void get(const Kry_PropertiesList& list, const char* name, std::vector<int>& ints) {
    ints.clear();
    int value = 0;
    for (int i = 0; getAt(list, key(name, i), value); ++i) ints.push_back(value);
}
void get(const Kry_PropertiesList& list, const char* name, std::vector<double>& doubles) {
    doubles.clear();
    double value = 0;
    for (int i = 0; getAt(list, key(name, i), value); ++i) doubles.push_back(value);
}

// Lists of lists: the outer list runs as long as its counts ("<name>.<i>"
// holds the length of list i); each inner list as long as its keys go, at
// most that length.
void putNested(Kry_PropertiesList& list, const char* name, const std::vector<Kry_StringArray>& lists) {
    for (size_t i = 0; i < lists.size(); ++i) {
        // The count keeps empty inner lists alive: {{"a"}, {}} is stored as name.0 = 1, name.0.0 =
        // "a", name.1 = 0. Without the last key, reading would end after the first list.
        list.setProperty(key(name, int(i)), lists[i].length());
        for (int k = 0; k < lists[i].length(); ++k) list.setProperty(key(name, int(i), k), lists[i][k]);
    }
}
void putNested(Kry_PropertiesList& list, const char* name, const std::vector<std::vector<double>>& lists) {
    for (size_t i = 0; i < lists.size(); ++i) {
        list.setProperty(key(name, int(i)), int(lists[i].size()));
        for (size_t k = 0; k < lists[i].size(); ++k) list.setProperty(key(name, int(i), int(k)), lists[i][k]);
    }
}
void getNested(const Kry_PropertiesList& list, const char* name, std::vector<Kry_StringArray>& lists) {
    lists.clear();
    int count = 0;
    for (int i = 0; getAt(list, key(name, i), count); ++i) {
        Kry_StringArray texts;
        Kry_String text;
        // A missing inner key shortens only its own list; the outer loop goes on with the next
        // count. A count of 0 or less gives an empty list.
        for (int k = 0; k < count && getAt(list, key(name, i, k), text); ++k) texts.append(text);
        lists.push_back(texts);
    }
}
void getNested(const Kry_PropertiesList& list, const char* name, std::vector<std::vector<double>>& lists) {
    lists.clear();
    int count = 0;
    for (int i = 0; getAt(list, key(name, i), count); ++i) {
        std::vector<double> values;
        double value = 0;
        for (int k = 0; k < count && getAt(list, key(name, i, k), value); ++k) values.push_back(value);
        lists.push_back(values);
    }
}

const cad::DrawingObject* macroDefinition(AcDbObjectId id) {
    const cad::DrawingObject* object = cad::drawing().find(id);
    // A placed instance has the kind "macro" and is refused here like a missing object; settings
    // belong to the definition.
    return object && object->kind == "macro.definition" ? object : nullptr;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Every plain list with its key, which is the field's name, so that one can
// read a macro's settings in the drawing listing.
namespace {

// Record is const when writing and mutable when reading, and the type of each field selects the
// matching put or get overload. A new plain list needs just one line here to be both saved and
// loaded. A changed key text makes lists stored under the old key load as empty.
template <class Record, class Visit>
void forEachList(Record& r, Visit visit) {
    visit("axisFilterNames", r.axisFilterNames);
    visit("axisFilterOn", r.axisFilterOn);
    visit("axisFilterMode", r.axisFilterMode);
    visit("axisFilterValue1", r.axisFilterValue1);
    visit("axisFilterValue2", r.axisFilterValue2);
    visit("sectionFilterNames", r.sectionFilterNames);
    visit("sectionFilterOn", r.sectionFilterOn);
    visit("pathFilterNames", r.pathFilterNames);
    visit("pathFilterOn", r.pathFilterOn);
    visit("pathFilterValue1", r.pathFilterValue1);
    visit("pathFilterValue2", r.pathFilterValue2);
    visit("sizeFilterNames", r.sizeFilterNames);
    visit("sizeFilterOn", r.sizeFilterOn);
    visit("sizeFilterValue1", r.sizeFilterValue1);
    visit("sizeFilterValue2", r.sizeFilterValue2);
    visit("sizeFilterValue3", r.sizeFilterValue3);
    visit("sizeFilterValue4", r.sizeFilterValue4);
    visit("entryNames", r.entryNames);
    visit("entryImages", r.entryImages);
    visit("valueNames", r.valueNames);
    visit("valueValues", r.valueValues);
    visit("tableColumn1", r.tableColumn1);
    visit("tableColumn2", r.tableColumn2);
    visit("tableColumn3", r.tableColumn3);
}

}  // namespace

void MacroSettingsData::toPropList(Kry_PropertiesList& list) const {
    list.clear();
    list.setProperty("angleFiltersOn", angleFiltersOn ? 1 : 0);
    list.setProperty("sizeFiltersOn", sizeFiltersOn ? 1 : 0);
    list.setProperty("valueOption1", valueOption1);
    list.setProperty("valueOption2", valueOption2);
    list.setProperty("valueOption3", valueOption3);
    list.setProperty("tableText1", tableText1);
    list.setProperty("tableText2", tableText2);
    forEachList(*this, [&](const char* name, const auto& field) { put(list, name, field); });
    putNested(list, "sectionFilterPairs", sectionFilterPairs);
    putNested(list, "entryTexts", entryTexts);
}

// Starts from a default record, so nothing of the previous settings survives where the list has no
// entry.
void MacroSettingsData::setFromPropList(const Kry_PropertiesList& list) {
    *this = MacroSettingsData();
    int flag = 0;
    // The flags go through an int because they are stored as numbers; a missing one keeps its
    // default.
    if (getAt(list, "angleFiltersOn", flag)) angleFiltersOn = flag != 0;
    if (getAt(list, "sizeFiltersOn", flag)) sizeFiltersOn = flag != 0;
    getAt(list, "valueOption1", valueOption1);
    getAt(list, "valueOption2", valueOption2);
    getAt(list, "valueOption3", valueOption3);
    getAt(list, "tableText1", tableText1);
    getAt(list, "tableText2", tableText2);
    forEachList(*this, [&](const char* name, auto& field) { get(list, name, field); });
    getNested(list, "sectionFilterPairs", sectionFilterPairs);
    getNested(list, "entryTexts", entryTexts);
}

// Escapes control characters, DEL and "%" itself, so the result has no line breaks and can be
// decoded without doubt: a newline becomes "%0A" and "50%" becomes "50%25".
std::string encodeSettingsText(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters. As unsigned they are copied unchanged, which keeps UTF-8 text readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts hex digits of either case. On a broken escape it returns false with `text` empty, so no
// half-decoded text gets out.
bool decodeSettingsText(std::string_view value, std::string& text) {
    text.clear();
    text.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        // Both digits must lie inside the value: in "A%4" the "%" is at 1 and 1 + 2 is not below
        // 3, so decoding fails. The second digit is read only after the first proved valid.
        const int high = i + 2 < value.size() ? hexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(value[i + 2]) : -1;
        if (low < 0) {
            text.clear();
            return false;
        }
        text += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes the whole escape, so a decoded "%" is not
        // read again: "%2541" gives "%41".
        i += 2;
    }
    return true;
}

// A definition without stored settings is a success with defaults. False means no such definition
// or unreadable text, and `settings` holds defaults then too, never the caller's old values.
bool GetMacroSettings(AcDbObjectId macroId, MacroSettingsData& settings) {
    settings = MacroSettingsData();
    const cad::DrawingObject* macro = macroDefinition(macroId);
    if (!macro) return false;
    const auto stored = macro->properties.find(kSettingsProperty);
    if (stored == macro->properties.end()) return true;
    std::string text;
    Kry_PropertiesList list;
    if (!decodeSettingsText(stored->second, text) || list.readFromText(text) != Acad::eOk) return false;
    // Reached only after both decoding and parsing succeeded, so a damaged text is not applied in
    // part.
    settings.setFromPropList(list);
    return true;
}

bool SetMacroSettings(AcDbObjectId macroId, const MacroSettingsData& settings) {
    if (!macroDefinition(macroId)) return false;
    Kry_PropertiesList list;
    settings.toPropList(list);
    if (!cad::drawing().setProperty(macroId, kSettingsProperty, encodeSettingsText(list.toText()))) return false;
    journalWrite("macro settings #" + std::to_string(macroId.asOldId()));
    // The property is set and journalled before the definition is saved, so false from here means
    // that the drawing already holds the new settings but the save did not succeed.
    return SaveMacroDefinition(macroId);
}
