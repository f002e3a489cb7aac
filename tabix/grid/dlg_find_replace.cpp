/*
 * Searches and replaces text in the cells of one grid while the user can go on working in it. The
 * position of a search is not stored here: doFind takes it from the grid's active cell and editor
 * selection, and leaves its hit there for doReplace and for the next search. The grid is held as a
 * window handle and looked up again after anything that ran a modal loop, as it may have been
 * destroyed meanwhile. Opening changes grid options, and onDestroy puts back the editor option and
 * tells the grid to drop its reference.
 */
#include "tabix/grid/dlg_find_replace.h"

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "tabix/grid/kry_spread.h"
#include "ui/common_dialogs.h"

namespace {
constexpr int kOptEditModePermanent = 13;
constexpr int kOptMultiBlock = 20;
}  // namespace

DlgFindReplace::DlgFindReplace() : ui::Dialog(templateId) {}

// Destroyed while still whole, so that onDestroy runs.
DlgFindReplace::~DlgFindReplace() { destroy(); }

Kry_Spread* DlgFindReplace::grid() const { return dynamic_cast<Kry_Spread*>(gridWindow.get()); }

Kry_String DlgFindReplace::itemString(int id) const { return Kry_String(itemText(id)); }

bool DlgFindReplace::onInitDialog() {
    setText(dialString(1136).str());
    setItemText(findLabelId, dialString(1137).str());
    setItemText(replaceLabelId, dialString(1138).str());
    setItemText(ui::id::ok, dialString(1139).str());
    setItemText(replaceId, dialString(1140).str());
    setItemText(replaceAllId, dialString(1141).str());
    setItemText(ui::id::cancel, dialString(285).str());
    topmost = true;
    bringToFront();
    if (Kry_Spread* g = grid()) {
        // Read before it is switched on, so that onDestroy knows whether to switch it off.
        hadOption13 = g->ssGetBool(kOptEditModePermanent);
        g->ssSetBool(kOptEditModePermanent, true);
        g->ssSetBool(kOptMultiBlock, false);
    }
    ChangeDlgSize(this, sizeKey, true);
    setReplaceMode(replaceMode);
    // False, as in Win32 dialogs, says that the focus is already placed: setReplaceMode has put it
    // in the find field.
    return false;
}

void DlgFindReplace::setReplaceMode(bool replace) {
    replaceMode = replace;
    for (int id : {replaceLabelId, replaceFieldId, replaceId, replaceAllId})
        if (ui::Window* w = item(id)) w->setVisible(replace);
    if (ui::Window* field = item(findFieldId)) gotoItem(field);
    bringToFront();
}

void DlgFindReplace::onActivate(bool active) {
    ui::Dialog::onActivate(active);
    if (topmost) bringToFront();
}

void DlgFindReplace::onDestroy() {
    // Stored under the same key that ChangeDlgSize is given on opening, and before the base class
    // finishes the destruction.
    WriteDlgSize(this, sizeKey);
    if (Kry_Spread* g = grid()) {
        if (!hadOption13) g->ssSetBool(kOptEditModePermanent, false);
        g->forgetFindDialog();
    }
    ui::Dialog::onDestroy();
}

// The OK button searches and leaves the window open.
void DlgFindReplace::onOK() { doFind(true); }

// The window is modeless, so it is destroyed directly instead of ending a modal loop.
void DlgFindReplace::onCancel() { destroy(); }

void DlgFindReplace::onCommand(int id, int code, ui::Window* source) {
    if (code == ui::notify::buttonClicked) {
        if (id == replaceId) {
            doReplace(true);
            return;
        }
        if (id == replaceAllId) {
            doReplaceAll();
            return;
        }
    }
    ui::Dialog::onCommand(id, code, source);
}

bool DlgFindReplace::preTranslateMessage(const ui::Message& message) {
    // Caught before the focused control sees the key, so F3 and F5 work from within the edit
    // fields too.
    if (message.code == ui::msg::keyDown) {
        auto key = static_cast<ui::Key>(message.wParam);
        if (key == ui::Key::f3) {
            doFind(true);
            return true;
        }
        if (key == ui::Key::f5) {
            doReplace(true);
            return true;
        }
    }
    return ui::Dialog::preTranslateMessage(message);
}

bool DlgFindReplace::doFind(bool askWrap) {
    Kry_Spread* g = grid();
    Kry_String text = itemString(findFieldId);
    if (!g || !g->created || text.isEmpty()) return false;
    g->setFocus();
    int col = 1, row = 1;
    g->getActiveCell(col, row);
    int start = 0, end = 0;
    // With a selection the search goes on behind it in the same cell. In "abcabc" with 0 to 3
    // selected, "abc" is found at 3; the time after, the search from 6 finds nothing and moves one
    // column on, or findNext would start at this cell again. Without a selection the active cell
    // itself is searched first.
    if (g->getEditSelection(start, end)) {
        Kry_String value;
        g->getCellText(col, row, value, 3);
        int at = value.find(text, end);
        // Selected at the place it was found, so that the next search goes
        // on after it even in a cell that holds the text twice.
        if (at >= 0) return g->selectTextAt(col, row, at, text.length());
        ++col;
    }
    int foundCol = 0, foundRow = 0;
    if (g->findNext(text, col, row, foundCol, foundRow)) return g->selectFoundText(text, foundCol, foundRow);
    if (!askWrap) return false;
    Kry_String question = dialString(1142) + "\n" + dialString(1143) + "\n";
    int answer = ui::messageBox(this, question.str(), dialString(1144).str(), ui::MessageBoxButtons::yesNo,
                                ui::MessageBoxIcon::question);
    if (answer != ui::id::yes) return false;
    // The question ran a modal loop; the grid (or this window) may be gone.
    g = grid();
    if (!g || !isLive()) return false;
    // The second pass starts at the first cell and covers the cells before the old position; only
    // when it fails too is the text reported as not found.
    if (g->findNext(text, 1, 1, foundCol, foundRow)) return g->selectFoundText(text, foundCol, foundRow);
    ui::messageBox(this, dialString(1145).str(), dialString(1146).str());
    return false;
}

bool DlgFindReplace::doReplace(bool askWrap) {
    Kry_Spread* g = grid();
    Kry_String replacement = itemString(replaceFieldId);
    if (!g || !g->created) return false;
    g->setFocus();
    if (!doFind(askWrap)) return false;
    // doFind may have shown its question, so the earlier pointer can't be relied on.
    g = grid();
    if (!g) return false;
    int col = 1, row = 1;
    g->getActiveCell(col, row);
    g->setFocus();
    int start = 0, end = 0;
    if (!g->getEditSelection(start, end) || start == end) return false;
    Kry_String value;
    // Read with the same last argument as in doFind, so that the selection offsets fit this text.
    g->getCellText(col, row, value, 3);
    // With "x12y", selection 1 to 3 and replacement "345", removing two characters gives "xy" and
    // inserting at 1 gives "x345y".
    value.removeAt(start, end - start);
    value.insertAt(start, replacement);
    if (!g->ssSetData(col, row, value.str())) return false;
    g->markChanged();
    g->setFocus();
    g->ssSetActiveCell(col, row);
    // One past the start of the replacement: the next search must not find
    // the text again inside what was just put in.
    return g->ssSetSel(start + 1, end);
}

int DlgFindReplace::doReplaceAll() {
    Kry_Spread* g = grid();
    if (!g || !g->created) return 0;
    // Both texts are read once, before the loop. An empty search text skips the loop, and the
    // message then reports 0.
    Kry_String find = itemString(findFieldId);
    Kry_String replacement = itemString(replaceFieldId);
    int count = 0;
    int col = 1, row = 1;
    int foundCol = 0, foundRow = 0;
    // Each round continues after the cell it changed, so a replacement that
    // contains the text cannot be found again in the same cell.
    while (!find.isEmpty() && g->findNext(find, col, row, foundCol, foundRow)) {
        // Only cells that replaceInCell reports as replaced are counted; the search moves on
        // either way, so a refused cell can't hold up the loop.
        if (g->replaceInCell(foundCol, foundRow, find, replacement)) ++count;
        col = foundCol + 1;
        row = foundRow;
    }
    Kry_String text = dialString(1147) + " " + Kry_String(count) + " " + dialString(1148);
    ui::messageBox(this, text.str(), dialString(1149).str());
    // The message ran a modal loop; the grid may be gone since.
    if (Kry_Spread* now = grid()) now->markChanged();
    return count;
}
