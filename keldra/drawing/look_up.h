// The look-up over the drawing's objects: which objects meet the criteria
// of the look-up dialog, in the order asked for, and their selection.
//
// An object meets the criteria when each criterion that is not empty holds
// (letter case ignored throughout):
//   name   its property "name" equals it;
//   kind   its kind equals it;
//   value  the property named by `searchKey` (any property when that is
//          empty) is equal to, contains or starts with it (`valueMatch`).
// Objects are sorted by the property `sortKey` (numbers as numbers, before
// texts; by id when that is empty), ascending, descending or left in the
// drawing's order.
#pragma once

#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acdb.h"

struct LookUpCriteria {
    enum Match : int { equalTo = 0, contains = 1, startsWith = 2 };
    enum Order : int { ascending = 0, descending = 1, unsorted = 2 };
    Kry_String name;
    Kry_String searchKey;
    Kry_String sortKey;
    Kry_String kind;
    int valueMatch = contains;
    Kry_String value;
    int order = ascending;
    // Every object, whatever the criteria say; sorted all the same.
    bool all = false;
};

std::vector<AcDbObjectId> lookUpObjects(const LookUpCriteria& criteria);

// How a line of the result names an object: "#<id> <kind> <name>" (its
// label when it has no name).
Kry_String describeObject(AcDbObjectId id);

// Marks the objects as selected in the drawing (property "selected"); with
// `addToSelection` false every other object's mark is removed first. Each
// mark set or removed is a line of the journal.
void selectObjects(const std::vector<AcDbObjectId>& ids, bool addToSelection);

// What the drawing offers to pick from: the names, the property keys, the
// kinds and the property values of its objects, each once (first spelling,
// letter case ignored), sorted.
void lookUpChoices(Kry_StringArray& names, Kry_StringArray& keys, Kry_StringArray& kinds, Kry_StringArray& values);
