/*
 * Both entries run the formula window modally and exchange data through its public fields: inputs
 * are set before doModal, and results are read once it has returned, while the resource scope
 * outlives the dialog.
 */
#include "tabix/grid/tabix_eval.h"

#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dlg_formulas.h"

void ReadTabixFile(const Kry_String& fileName, Kry_String& title, Kry_StringArray& columnTitles,
                   Kry_Array<Kry_StringArray>& rows) {
    ModuleResourceScope scope;
    DlgFormulas dlg;
    dlg.mode = DlgFormulas::ReadFile;
    dlg.fileName = fileName;
    dlg.outColumnTitles = &columnTitles;
    dlg.outRows = &rows;
    dlg.doModal(tabix::modalOwner());
    title = dlg.outTitle;
}

void EvaluateTabix() {
    ModuleResourceScope scope;
    DlgFormulas dlg;
    dlg.mode = DlgFormulas::EvaluateCell;
    dlg.fileName = "c:\\a\\t3.sss";
    dlg.evalCol = 1;
    dlg.evalRow = 1;
    dlg.doModal(tabix::modalOwner());
}
