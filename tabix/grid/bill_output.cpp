/*
 * Takes a list feed and drops it: the feed methods ask getTabixPointer for a grid, get null and
 * leave before touching any field. A caller hears of it only at the end, since onStartFeed answers
 * eOk and onEndFeed does not. The fields are plain storage that the copy operations carry along.
 */
#include "tabix/grid/bill_output.h"

VhTabixBillOutput::VhTabixBillOutput() = default;

// The members are listed by hand, here and in operator=; a field added to the class must go into
// both.
VhTabixBillOutput::VhTabixBillOutput(const VhTabixBillOutput& other)
    : Kry_ListOutputCallback(other),
      reserved(other.reserved),
      rowCount(other.rowCount),
      billName(other.billName),
      billText(other.billText),
      billKeys(other.billKeys),
      billValues(other.billValues) {}

VhTabixBillOutput& VhTabixBillOutput::operator=(const VhTabixBillOutput& other) {
    if (this == &other) return *this;
    Kry_ListOutputCallback::operator=(other);
    reserved = other.reserved;
    rowCount = other.rowCount;
    billName = other.billName;
    billText = other.billText;
    billKeys = other.billKeys;
    billValues = other.billValues;
    return *this;
}

VhTabixBillOutput::~VhTabixBillOutput() = default;

void VhTabixBillOutput::init(const Kry_String& /*name*/) {
    // Naming the list would title the grid's sheet; without a grid there is
    // nothing to title, and the fields stay as they are.
    if (!getTabixPointer()) return;
}

Acad::ErrorStatus VhTabixBillOutput::init(Kry_String /*name*/, const Kry_StringArray& /*texts*/,
                                          const AcArray<int>& /*numbers1*/, const AcArray<int>& /*numbers2*/) {
    return Acad::eOk;
}

Acad::ErrorStatus VhTabixBillOutput::onStartFeed() { return Acad::eOk; }

Acad::ErrorStatus VhTabixBillOutput::onEndFeed() {
    if (!getTabixPointer()) return Acad::eInvalidInput;
    return Acad::eOk;
}

// The guard stands before the increment, so dropped rows are not counted.
void VhTabixBillOutput::onAddRow(const Kry_StringArray& /*cells*/) {
    if (!getTabixPointer()) return;
    ++rowCount;
}

Kry_Spread* VhTabixBillOutput::getTabixPointer() const { return nullptr; }
