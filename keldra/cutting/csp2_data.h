// DlgCSP2Data: the input of the core library's cutting-stock optimisation as
// the cutting-stock dialog edits it. The members to cut and the lengths to
// cut them from are held per group (a group's name also names its folder of
// saved lists, "<library>Cutting Stock\\<name>\\"), in three tables: the
// required members, the stock lengths and the purchase lengths.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"

// One table of all groups. `rowGroupIds` and `rows` are parallel: every row
// carries the id of its group, and the rows of one group are consecutive
// (storing a group removes its rows and appends them anew at the end).
class DlgCSP2Table {
public:
    Kry_StringArray headers;
    AcArray<int> rowGroupIds;
    Kry_Array<Kry_StringArray> rows;

    // The rows of group `id`, in table order.
    Kry_Array<Kry_StringArray> groupRows(int id) const;
    int groupRowCount(int id) const;
    // Removes every row of group `id`; answers how many went.
    int removeGroupRows(int id);
    // Appends the rows, each carrying `id`.
    void appendGroupRows(int id, const Kry_Array<Kry_StringArray>& groupRows);
    // removeGroupRows then appendGroupRows: the group's rows at the end.
    void replaceGroupRows(int id, const Kry_Array<Kry_StringArray>& groupRows);

    friend bool operator==(const DlgCSP2Table& a, const DlgCSP2Table& b);
};

class DlgCSP2Data {
public:
    // Only the stock list is offered for editing.
    bool stockOnly = false;
    // Parallel: the unique, positive id and the name of each group.
    AcArray<int> groupIds;
    Kry_StringArray groupNames;
    // Required members, stock lengths, purchase lengths.
    DlgCSP2Table list1, list2, list3;

    // The position of group `id` in groupIds, -1 when there is none.
    int groupIndex(int id) const;
    // The largest id + 1, 1 for the first group.
    int newGroupId() const;
    // Removes the group and every row of it from the three tables; false
    // for an index that holds no group.
    bool removeGroup(int index);

    friend bool operator==(const DlgCSP2Data& a, const DlgCSP2Data& b);
};
