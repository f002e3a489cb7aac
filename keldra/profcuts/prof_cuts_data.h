// DlgProfCutsData: the cuts that lie on one profile of the host's drawing,
// with the operations the profile cuts dialog calls. Every operation acts
// on the drawing at once and writes one journal line per change
// (keldra/journal.h).
//
// How profiles, cuts and previews are kept in the drawing:
//   profile      kind "profile", property "name" (the section, "HEA200")
//   cut          kind "cut", property "profile" (the profile's id number in
//                decimal), "name" (what the user calls it, may be empty),
//                "type" (1 left, 2 right, 3 both sides, 4 centre)
//   cut preview  kind "cut preview", properties "cut" and "profile" (id
//                numbers); at most one per cut is drawn by drawCutPreview
//
// Indexes are positions in the list that the last getCutDescs gave, so that
// an index always means the cut the user saw, even when the drawing changed
// since; an operation on a cut that has gone from the drawing (or from the
// profile) does nothing and answers false.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acdb.h"

#include <vector>

class DlgProfCutsData {
public:
    DlgProfCutsData() = default;
    explicit DlgProfCutsData(AcDbObjectId profileId) : profile(profileId) {}
    DlgProfCutsData(const DlgProfCutsData&) = default;
    DlgProfCutsData& operator=(const DlgProfCutsData&) = default;
    // Defined in the library, so that the class's virtual table lives there once.
    virtual ~DlgProfCutsData();

    // The profile whose cuts are listed.
    AcDbObjectId profile;
    // The cuts as the last getCutDescs listed them.
    std::vector<AcDbObjectId> cutIds;

    // Lists the profile's cuts in the order of their ids, one text each:
    // the cut's name (or "Cut #<id>" without one), then the type's text in
    // brackets when the type is 1 to 4. `texts` is replaced; false, and both
    // lists empty, when the profile is not in the drawing.
    bool getCutDescs(Kry_StringArray& texts);
    // Draws the preview of cut `index` unless one is there already; true
    // when the cut has a preview afterwards.
    bool drawCutPreview(int index);
    // Erases the previews of cut `index`; false when it had none.
    bool removeCutPreview(int index);
    // Erases the previews of every cut of the profile, also those a former
    // dialog left behind; true when there were any.
    bool removeAllCutPreviews();
    // Erases cut `index` and its previews from the drawing and from the
    // list; false for an index outside the list or a cut that has gone.
    bool removeCut(int index);
    // Asks the user to pick another profile in the drawing ("Select another
    // profile: "); a picked object that is no profile is refused with a line
    // on the command line. True when a profile was picked (it may be the
    // same one); the list is then empty until the next getCutDescs.
    bool selectOtherProf();

private:
    // The cut at `index` when it is still a cut of the profile; null id otherwise.
    AcDbObjectId liveCut(int index) const;
};
