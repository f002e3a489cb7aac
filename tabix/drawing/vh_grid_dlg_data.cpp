/*
 * Defines the defaulted members out of line, so they are compiled here and not in each includer.
 */
#include "tabix/drawing/vh_grid_dlg_data.h"

VhGridDlgData::VhGridDlgData() = default;

VhGridDlgData::VhGridDlgData(const VhGridDlgData& other) = default;

VhGridDlgData& VhGridDlgData::operator=(const VhGridDlgData& other) = default;

VhGridDlgData::~VhGridDlgData() = default;
