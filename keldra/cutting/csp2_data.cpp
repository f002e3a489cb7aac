/*
 * Keeps the rows of several groups in flat tables, where a row's group is known by the id at the
 * same position in a parallel list. Reading, counting, removing and appending all go through that
 * id, so both lists must change together. Removing a group clears its rows from the three tables
 * before its own id and name go.
 */
#include "keldra/cutting/csp2_data.h"

Kry_Array<Kry_StringArray> DlgCSP2Table::groupRows(int id) const {
    Kry_Array<Kry_StringArray> out;
    // Stops at the shorter list, so a row without an id, or an id without a row, is passed over.
    for (int i = 0; i < rows.length() && i < rowGroupIds.length(); ++i)
        if (rowGroupIds[i] == id) out.append(rows[i]);
    return out;
}

int DlgCSP2Table::groupRowCount(int id) const {
    int count = 0;
    for (int i = 0; i < rows.length() && i < rowGroupIds.length(); ++i)
        if (rowGroupIds[i] == id) ++count;
    return count;
}

int DlgCSP2Table::removeGroupRows(int id) {
    int removed = 0;
    // Runs backwards, so that a removal shifts only positions already visited.
    for (int i = rowGroupIds.length() - 1; i >= 0; --i) {
        if (rowGroupIds[i] != id) continue;
        rowGroupIds.removeAt(i);
        // An id may stand beyond the last row when the lists differ in length; then only the id
        // goes.
        if (rows.isValid(i)) rows.removeAt(i);
        ++removed;
    }
    return removed;
}

void DlgCSP2Table::appendGroupRows(int id, const Kry_Array<Kry_StringArray>& groupRows) {
    // A table whose lists came in of unequal length is evened out first, so
    // that the appended rows carry their own id.
    while (rows.length() > rowGroupIds.length()) rows.removeAt(rows.length() - 1);
    while (rowGroupIds.length() > rows.length()) rowGroupIds.removeAt(rowGroupIds.length() - 1);
    for (int i = 0; i < groupRows.length(); ++i) {
        rowGroupIds.append(id);
        rows.append(groupRows[i]);
    }
}

void DlgCSP2Table::replaceGroupRows(int id, const Kry_Array<Kry_StringArray>& groupRows) {
    removeGroupRows(id);
    appendGroupRows(id, groupRows);
}

bool operator==(const DlgCSP2Table& a, const DlgCSP2Table& b) {
    if (a.headers != b.headers || !(a.rowGroupIds == b.rowGroupIds) || a.rows.length() != b.rows.length())
        return false;
    for (int i = 0; i < a.rows.length(); ++i)
        if (a.rows[i] != b.rows[i]) return false;
    return true;
}

int DlgCSP2Data::groupIndex(int id) const {
    for (int i = 0; i < groupIds.length(); ++i)
        if (groupIds[i] == id) return i;
    return -1;
}

// Ids 1 and 4 give 5: gaps are not filled, but the id of a removed last group can come back.
int DlgCSP2Data::newGroupId() const {
    int largest = 0;
    for (int i = 0; i < groupIds.length(); ++i)
        if (groupIds[i] > largest) largest = groupIds[i];
    return largest + 1;
}

bool DlgCSP2Data::removeGroup(int index) {
    if (!groupIds.isValid(index)) return false;
    // The id is read first, because removeAt() below takes it out of groupIds.
    const int id = groupIds[index];
    list1.removeGroupRows(id);
    list2.removeGroupRows(id);
    list3.removeGroupRows(id);
    groupIds.removeAt(index);
    groupNames.removeAt(index);
    return true;
}

bool operator==(const DlgCSP2Data& a, const DlgCSP2Data& b) {
    return a.stockOnly == b.stockOnly && a.groupIds == b.groupIds && a.groupNames == b.groupNames &&
           a.list1 == b.list1 && a.list2 == b.list2 && a.list3 == b.list3;
}
