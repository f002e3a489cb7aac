// Kry_ListOutputCallback: the core library's receiver of a list (a bill of
// material and the like) that the library feeds row by row.
//
// The library calls, in this order: onStartFeed, then for each page
// onNewPage and its rows (onAddRow), sub-totals and separations, and last
// onEndFeed. A status other than eOk from onStartFeed or onEndFeed tells the
// library that the list did not reach its destination. The defaults accept
// everything and do nothing.
#pragma once

#include "keldra/kry_array.h"
#include "platform/cad/acad_status.h"
#include "platform/cad/acarray.h"

// The class is part of the module's face (a class derived from it is
// exported), so it carries the default visibility as its derived class does.
// Its destructor is defined in the library, which therefore holds its
// virtual table and type information once for every module.
class __attribute__((visibility("default"))) Kry_ListOutputCallback {
public:
    Kry_ListOutputCallback() = default;
    Kry_ListOutputCallback(const Kry_ListOutputCallback&) = default;
    Kry_ListOutputCallback& operator=(const Kry_ListOutputCallback&) = default;
    virtual ~Kry_ListOutputCallback();

    virtual Acad::ErrorStatus onStartFeed() { return Acad::eOk; }
    virtual Acad::ErrorStatus onEndFeed() { return Acad::eOk; }
    virtual Acad::ErrorStatus onNewPage() { return Acad::eOk; }
    virtual void onAddRow(const Kry_StringArray& /*cells*/) {}
    // `values` holds the totals of the columns named in `texts`; `flag` marks
    // a grand total, `level` the grouping depth the totals close.
    virtual void onAddSubTotals(const Kry_StringArray& /*texts*/, const AcArray<double>& /*values*/,
                                bool /*flag*/, int /*level*/) {}
    // `kind` 0 a blank line, 1 a rule.
    virtual void onAddSeperation(int /*kind*/) {}
};
