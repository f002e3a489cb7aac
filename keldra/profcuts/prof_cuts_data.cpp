/*
 * Finds and changes the cuts of a profile directly in the drawing. Profile, cut and preview are
 * linked by id numbers kept as decimal text in properties, and a lookup scans the drawing's ids
 * and compares that text. getCutDescs fills cutIds, and the operations that take an index go
 * through liveCut, which turns the list position back into an id and checks it against the
 * drawing. So getCutDescs has to run before them, and again after selectOtherProf, which empties
 * the list.
 */
#include "keldra/profcuts/prof_cuts_data.h"

#include <string>

#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"

namespace {

const char* const kProfile = "profile";
const char* const kCut = "cut";
const char* const kPreview = "cut preview";

std::string number(AcDbObjectId id) { return std::to_string(id.asOldId()); }
std::string hashed(AcDbObjectId id) { return "#" + number(id); }

// A missing property reads as empty text. An object without the link therefore never matches in
// objectsReferring, since number() gives at least one digit.
std::string property(const cad::DrawingObject& object, const char* key) {
    auto it = object.properties.find(key);
    return it == object.properties.end() ? std::string() : it->second;
}

bool isProfile(AcDbObjectId id) {
    const cad::DrawingObject* object = cad::drawing().find(id);
    return object && object->kind == kProfile;
}

// The objects of `kind` whose `key` names `id`.
std::vector<AcDbObjectId> objectsReferring(const char* kind, const char* key, AcDbObjectId id) {
    // The matches are gathered before anything is changed, so callers can erase the found objects
    // while they walk the result.
    std::vector<AcDbObjectId> found;
    const std::string wanted = number(id);
    for (AcDbObjectId each : cad::drawing().ids()) {
        const cad::DrawingObject* object = cad::drawing().find(each);
        if (object && object->kind == kind && property(*object, key) == wanted) found.push_back(each);
    }
    return found;
}

// A cut with id 57, no name and type 2 gives "Cut #57" followed by dialString(1396) in brackets. A
// type that does not read as a number from 1 to 4 adds nothing.
Kry_String describe(const cad::DrawingObject& cut) {
    std::string name = property(cut, "name");
    Kry_String text = name.empty() ? Kry_String("Cut " + hashed(cut.id)) : Kry_String(name);
    int type = 0;
    if (Kry_String(property(cut, "type")).toInt(type) && type >= 1 && type <= 4)
        text += " (" + dialString(1394 + type) + ")";
    return text;
}

// An object the drawing refuses to erase is skipped without a journal line; true means that at
// least one preview went.
bool erasePreviews(AcDbObjectId cut) {
    bool any = false;
    for (AcDbObjectId preview : objectsReferring(kPreview, kCut, cut)) {
        if (!cad::drawing().erase(preview)) continue;
        journalWrite("remove cut preview " + hashed(preview) + " of cut " + hashed(cut));
        any = true;
    }
    return any;
}

}  // namespace

DlgProfCutsData::~DlgProfCutsData() = default;

AcDbObjectId DlgProfCutsData::liveCut(int index) const {
    if (index < 0 || index >= int(cutIds.size())) return AcDbObjectId::kNull;
    const AcDbObjectId id = cutIds[size_t(index)];
    const cad::DrawingObject* object = cad::drawing().find(id);
    // Kind and profile link are read anew, because cutIds may be older than the drawing.
    if (!object || object->kind != kCut || property(*object, kProfile) != number(profile))
        return AcDbObjectId::kNull;
    return id;
}

bool DlgProfCutsData::getCutDescs(Kry_StringArray& texts) {
    texts.removeAll();
    cutIds.clear();
    if (!isProfile(profile)) return false;
    // Drawing ids come in ascending order, which is the order of creation.
    for (AcDbObjectId id : objectsReferring(kCut, kProfile, profile)) {
        // Both lists grow in the same pass, so text i describes cutIds[i].
        cutIds.push_back(id);
        texts.append(describe(*cad::drawing().find(id)));
    }
    return true;
}

bool DlgProfCutsData::drawCutPreview(int index) {
    const AcDbObjectId cut = liveCut(index);
    if (cut.isNull()) return false;
    if (!objectsReferring(kPreview, kCut, cut).empty()) return true;
    cad::Drawing& drawing = cad::drawing();
    const AcDbObjectId preview = drawing.create(kPreview);
    // The two links serve different searches: erasePreviews looks by cut, removeAllCutPreviews by
    // profile.
    drawing.setProperty(preview, kCut, number(cut));
    drawing.setProperty(preview, kProfile, number(profile));
    journalWrite("draw cut preview " + hashed(preview) + " of cut " + hashed(cut));
    return true;
}

bool DlgProfCutsData::removeCutPreview(int index) {
    const AcDbObjectId cut = liveCut(index);
    return !cut.isNull() && erasePreviews(cut);
}

bool DlgProfCutsData::removeAllCutPreviews() {
    bool any = false;
    // Searching by profile instead of by cutIds needs no earlier getCutDescs.
    for (AcDbObjectId preview : objectsReferring(kPreview, kProfile, profile)) {
        if (!cad::drawing().erase(preview)) continue;
        journalWrite("remove cut preview " + hashed(preview) + " of profile " + hashed(profile));
        any = true;
    }
    return any;
}

bool DlgProfCutsData::removeCut(int index) {
    const AcDbObjectId cut = liveCut(index);
    if (cut.isNull()) return false;
    erasePreviews(cut);
    if (!cad::drawing().erase(cut)) return false;
    journalWrite("remove cut " + hashed(cut) + " of profile " + hashed(profile));
    // Later cuts move down one place: after removing index 1 of three, the former index 2 is index
    // 1. The caller's texts must lose the same row.
    cutIds.erase(cutIds.begin() + index);
    return true;
}

bool DlgProfCutsData::selectOtherProf() {
    AcDbObjectId picked;
    if (!cad::pickObject("Select another profile: ", picked)) return false;
    if (!isProfile(picked)) {
        acutPrintf("*Error* Object %s is no profile.\n", hashed(picked).c_str());
        return false;
    }
    profile = picked;
    // These ids belong to the former profile. A cancelled or refused pick returns earlier and
    // leaves profile and list as they were.
    cutIds.clear();
    journalWrite("select profile " + hashed(profile));
    return true;
}
