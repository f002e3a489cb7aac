/*
 * Copies the dialog record to and from a property list. The texts run through one table of keys
 * and member pointers that both directions share; flags and choices are handled separately, as
 * ints and numbered keys.
 */
#include "keldra/profiles/prof_features_data.h"

namespace {

struct TextField {
    const char* key;
    Kry_String DlgProfFeaturesData::*field;
};

// A row here is enough to have a text field both read and written.
constexpr TextField kTexts[] = {
    {"title", &DlgProfFeaturesData::title},
    {"profileName", &DlgProfFeaturesData::profileName},
    {"label1", &DlgProfFeaturesData::label1},
    {"value1", &DlgProfFeaturesData::value1},
    {"label2", &DlgProfFeaturesData::label2},
    {"value2", &DlgProfFeaturesData::value2},
    {"label3", &DlgProfFeaturesData::label3},
    {"label3Checked", &DlgProfFeaturesData::label3Checked},
    {"value3", &DlgProfFeaturesData::value3},
    {"value3Checked", &DlgProfFeaturesData::value3Checked},
    {"label4", &DlgProfFeaturesData::label4},
    {"value4", &DlgProfFeaturesData::value4},
    {"checkText", &DlgProfFeaturesData::checkText},
};

}  // namespace

void DlgProfFeaturesData::getFromPropList(const Kry_PropertiesList& list) {
    for (const TextField& t : kTexts) list.getProperty(t.key, this->*t.field);
    int flag = 0;
    // The flag is taken over only when its key was read; any value but 0 counts as true.
    if (list.getProperty("value3IsChoice", flag) == Acad::eOk) value3IsChoice = flag != 0;
    if (list.getProperty("checkState", flag) == Acad::eOk) checkState = flag != 0;
    int count = 0;
    // A missing or negative count leaves the present choices alone, while a count of 0 empties
    // them.
    if (list.getProperty("nrOfChoices", count) != Acad::eOk || count < 0) return;
    // Only as many entries as the list can hold: a damaged count costs nothing.
    choices.setLogicalLength(0);
    for (int i = 0; i < count && i < list.length(); ++i) {
        Kry_String entry;
        list.getProperty(append("choice", i), entry);
        choices.append(entry);
    }
}

void DlgProfFeaturesData::setToPropList(Kry_PropertiesList& list) const {
    for (const TextField& t : kTexts) list.setProperty(t.key, this->*t.field);
    list.setProperty("value3IsChoice", value3IsChoice ? 1 : 0);
    list.setProperty("checkState", checkState ? 1 : 0);
    list.setProperty("nrOfChoices", choices.length());
    // Old keys beyond the new count may stay in a reused list; reading stops at "nrOfChoices" and
    // passes them by.
    for (int i = 0; i < choices.length(); ++i) list.setProperty(append("choice", i), choices[i]);
}
