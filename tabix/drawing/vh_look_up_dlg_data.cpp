/*
 * Keeps the defaulted construction, memberwise copying and destruction in one source file, not in
 * each includer.
 */
#include "tabix/drawing/vh_look_up_dlg_data.h"

VhLookUpDlgData::VhLookUpDlgData() = default;

VhLookUpDlgData::VhLookUpDlgData(const VhLookUpDlgData& other) = default;

VhLookUpDlgData& VhLookUpDlgData::operator=(const VhLookUpDlgData& other) = default;

VhLookUpDlgData::~VhLookUpDlgData() = default;
