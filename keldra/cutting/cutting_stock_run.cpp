#include "keldra/cutting/cutting_stock_run.h"

#include <string>

#include "keldra/journal.h"

bool runCuttingStockOptimisation(const DlgCSP2Data& data) {
    journalWrite("cutting stock run: " + std::to_string(data.groupIds.length()) + " groups");
    for (int i = 0; i < data.groupIds.length(); ++i) {
        const int id = data.groupIds[i];
        journalWrite("cutting stock group " + std::to_string(id) + " \"" + data.groupNames[i].str() +
                     "\": " + std::to_string(data.list1.groupRowCount(id)) + " members, " +
                     std::to_string(data.list2.groupRowCount(id)) + " stock, " +
                     std::to_string(data.list3.groupRowCount(id)) + " purchase");
    }
    return true;
}
