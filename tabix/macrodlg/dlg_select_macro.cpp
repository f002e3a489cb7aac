/*
 * Lets the user choose a macro drawing by its picture, with a grid of check boxes that narrows the
 * choice. `filter` holds the drawings and the state of the boxes: buildFilterGrid shows that
 * state, onFilterCheck writes a click back into it, and fillThumbnails shows the drawings that
 * pass. The grid can be folded away, which gives its height to the pictures. The dialog closes
 * with OK either on a chosen picture, which is turned back into a drawing name, or on the
 * alternative, which leaves the caller's file as it was; altChosen tells the two apart.
 */
#include "tabix/macrodlg/dlg_select_macro.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "platform/cad/editor.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "ui/controls.h"
#include "ui/font.h"
#include "ui/paint.h"

#include <algorithm>
#include <set>

namespace {

// With the high bit set the value is a Windows system colour index, not an RGB colour: 15 is the
// button face and 8 the window text. The cells so follow the user's colour scheme.
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kWindowText = 0x80000008;
constexpr int kCheckColumnWidth = 20;

}  // namespace

DlgSelectMacro::DlgSelectMacro(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// ---------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------

bool DlgSelectMacro::onInitDialog() {
    thumbnails = itemAs<CImageListCtrl>(kThumbnails);
    if (filterGrid.createFromPlaceholder(this, kFilterGrid, false)) {
        filterGrid.applyLook(0);
        filterGrid.ssSetBool(spread::option::RowHeaders, false);
        filterGrid.ssSetBool(spread::option::EditModePermanent, true);
        // Locked cells carry their colours themselves: the names the button
        // face, the pairs a row does not reach their grey.
        filterGrid.ssSetBool(spread::option::LockColor, false);
        filterGrid.ssSetLockColor(kButtonFace, kWindowText);
    }
    setIconButton(this, &toggleButton, kToggleFilter, kIconFilterShown, "Show or hide filter options");
    // At this point altChosen is still the caller's value. When it is false the alternative cannot
    // be chosen, and only then may the hint appear.
    if (!altChosen) {
        EnDisCtrl(this, kAlternative, false);
        if (showHint && thumbnails) {
            ShowOrHideCtrl(this, kHint, true);
            ui::Rect r = thumbnails->rect();
            // The list gives up kHintHeight at its lower edge for the hint, but keeps a height of
            // at least one pixel.
            r.bottom = std::max(r.top + 1, r.bottom - kHintHeight);
            thumbnails->setRect(r);
        }
    }
    setItemText(kHint, (dialString(1312) + "\n" + dialString(1313)).str());

    getDlgSize(this, minWidth, minHeight, true);
    // Comes after the list was shortened for the hint and before the size changes, so that the
    // resizer starts from the final arrangement of the template.
    setUpResizer();
    ChangeDlgSize(this, kSizeKey, false);
    if (thumbnails) {
        // The list needs its picture size before fillThumbnails draws into it.
        ImageListData data;
        data.thumbWidth = filter.width;
        data.thumbHeight = filter.height;
        thumbnails->Initialize(data);
    }
    setText((title.isEmpty() ? dialString(1116) : title).str());
    setItemText(kFilterGroup, ("  " + dialString(1644)).str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());
    setItemText(kShowPictures, dialString(1118).str());
    setItemText(kAlternative, dialString(1309).str());

    // Has to run before fillThumbnails, because pictureOf only names a picture file and does not
    // make one.
    makePreviews();
    buildFilterGrid();
    if (auto* box = itemAs<ui::Button>(kShowPictures)) box->setCheck(ui::CheckState::checked);
    fillThumbnails();

    // Measured while the group is still unfolded; toggleFilter moves the edges by this height.
    if (ui::Window* group = item(kFilterGroup)) filterHeight = group->rect().height();
    // The template shows the filter; a stored "hidden" folds it away.
    filterShown = true;
    // toggleFilter flips filterShown, so the flag has to be true before this call for the filter
    // to end up hidden.
    if (!readDlgRegBool(kSizeKey, kLargeKey)) toggleFilter();
    return true;
}

void DlgSelectMacro::setUpResizer() {
    // Also run after each fold or unfold, so that later size changes are reckoned from the moved
    // controls and not from their former places.
    resizer.init(this);
    resizer.add(kFilterGroup, CResizer::stretchWidth());
    resizer.add(kFilterGrid, CResizer::stretchWidth());
    resizer.add(kToggleFilter, CResizer::fixed());
    resizer.add(kThumbnails, CResizer::stretchBoth());
    resizer.add(kHint, CResizer::stretchWidthAtBottom());
    resizer.add(kShowPictures, CResizer::stretchWidthAtBottom());
    resizer.add(ui::id::ok, CResizer::moveDown());
    resizer.add(ui::id::cancel, CResizer::moveDown());
    resizer.add(kAlternative, CResizer::moveRightDown());
}

void DlgSelectMacro::makePreviews() {
    // Drawings with a picture of the user's keep it; the others get one made
    // (or kept, when it is up to date).
    Kry_StringArray withoutPicture;
    // A "bmp" beside the drawing counts as the user's own picture and "abm" as a made one;
    // pictureOf prefers them in the same order.
    for (const Kry_String& drawing : filter.getAllDwgFiles())
        if (!files::isFile(changeExtension(drawing, "bmp").str())) withoutPicture.append(drawing);
    if (!withoutPicture.isEmpty()) CreatePreviewBMPs(filter.width, filter.height, withoutPicture, "abm");
}

// ---------------------------------------------------------------------------
// Thumbnails
// ---------------------------------------------------------------------------

Kry_String DlgSelectMacro::pictureOf(const Kry_String& drawing) {
    const Kry_String bmp = changeExtension(drawing, "bmp");
    return files::isFile(bmp.str()) ? bmp : changeExtension(drawing, "abm");
}

Kry_StringArray DlgSelectMacro::captionsFor(const Kry_StringArray& files) {
    // Gives one caption per file, in the order of `files`. End numbers go from all captions or
    // from none: "Plate1" and "Beam2" become "Plate" and "Beam", but with "Plate2" added all three
    // keep their numbers.
    Kry_StringArray full, stripped;
    for (const Kry_String& file : files) {
        const Kry_String caption = gMacroLangs.GetString("", removeExtension(getFileName(file)));
        full.append(caption);
        stripped.append(stripNumbersAtEnd(caption));
    }
    // Stripping must neither make two captions alike ("Plate1", "Plate2")
    // nor empty one (a macro named "2024").
    std::set<std::string> seen;
    // Compared in lower case, so "Plate1" and "plate2" count as alike too.
    for (const Kry_String& s : stripped)
        if (s.isEmpty() || !seen.insert(s.toLower().str()).second) return full;
    return stripped;
}

void DlgSelectMacro::fillThumbnails() {
    if (!thumbnails) return;
    Kry_StringArray drawings;
    filter.getFilteredMacros(drawings);
    thumbnails->thumbWidth = filter.width;
    thumbnails->thumbHeight = filter.height;
    Kry_StringArray pictures;
    pictures.reserve(drawings.length());
    // Pictures and captions are both built from `drawings` in its order, so the same position in
    // each means the same macro.
    for (const Kry_String& d : drawings) pictures.append(pictureOf(d));
    thumbnails->imageFiles = pictures;
    thumbnails->captions = captionsFor(drawings);
    thumbnails->DrawThumbnails();
}

// ---------------------------------------------------------------------------
// The filter grid
// ---------------------------------------------------------------------------

void DlgSelectMacro::buildFilterGrid() {
    // While this is false onFilterCheck ignores notices, so that filling the boxes below cannot
    // change the filter. It stays false when there is nothing to show.
    filterReady = false;
    Kry_StringArray modules;
    Kry_Array<AcArray<bool>> states;
    Kry_Array<Kry_StringArray> rows;
    if (!filterGrid.created || !filter.getMergedProperties(modules, rows, states)) return;
    // Kept so that onFilterCheck can turn a cell back into its module and property.
    moduleRows = rows;
    int pairs = 0;
    // A row holds a module followed by its properties, and each entry takes two columns, a box and
    // a name. The longest row sets the width: rows of 3 and 5 entries give 5 pairs, or 10 columns.
    for (int r = 0; r < rows.length(); ++r) pairs = std::max(pairs, rows[r].length());
    filterGrid.ssSetBool(spread::option::Redraw, false);
    filterGrid.setRowCount(0);
    filterGrid.setColCount(0, false);
    // Loops over a copy of the spans, since removeSpan takes them out of the sheet during the
    // loop.
    for (const spread::Span& span : std::vector<spread::Span>(filterGrid.sheet().spans()))
        filterGrid.sheet().removeSpan(span.col, span.row);
    filterGrid.setColCount(2 * pairs, false);
    filterGrid.setRowCount(rows.length());
    Kry_StringArray headers;
    for (int p = 0; p < pairs; ++p) {
        // The title stands over the box column and the name column gets an empty one. The first
        // pair is the module; the later ones are numbered from 1.
        headers.append(p == 0 ? dialString(1119) : dialString(1120) + " " + Kry_String(std::to_string(p)));
        headers.append("");
    }
    filterGrid.setColumnHeaders(headers);
    for (int p = 0; p < pairs; ++p) {
        // Columns count from 1: pair 0 has its box in column 1 and its name in column 2, pair 1
        // uses columns 3 and 4.
        filterGrid.setCheckBoxColumn(2 * p + 1, false, true);
        filterGrid.lockColumn(2 * p + 2);
    }
    for (int r = 0; r < rows.length(); ++r) {
        const int row = r + 1;
        const Kry_StringArray& entries = rows[r];
        std::vector<bool> on;
        // An entry without a state is shown unchecked.
        for (int i = 0; i < entries.length(); ++i) on.push_back(states[r].isValid(i) && states[r][i]);
        filterGrid.setCheckBoxRow(entries, on, row);
        for (int p = 0; p < pairs; ++p) {
            const int check = 2 * p + 1, name = 2 * p + 2;
            if (p < entries.length()) {
                filterGrid.sheet().setColor(name, row, {kButtonFace, kWindowText});
                continue;
            }
            // This row is shorter than the longest one. Its spare cells lose their box and are
            // locked, so there is nothing to click.
            filterGrid.ssSetCellTypeRange(check, row, name, row, spread::CellType{});
            filterGrid.ssSetLockRange(check, row, name, row, true);
            filterGrid.sheet().setColorRange(check, row, name, row, {kEmptyPairColor, kWindowText});
        }
    }
    // The widths follow the texts: a narrow box column and a name column
    // wide enough for its names and, with the box, for the pair's title.
    ui::DeviceContext measure({1, 1});
    // Measures with the font of the cell itself, so that bold text gets the room it needs.
    auto textWidth = [&](int col, int row) {
        const spread::Font& f = filterGrid.sheet().font(col, row);
        Kry_String text;
        filterGrid.getCellText(col, row, text, 0);
        return measure.textExtent(text.str(), ui::Font{f.name, f.height, f.bold ? 700 : 400, false}).width;
    };
    for (int p = 0; p < pairs; ++p) {
        const int check = 2 * p + 1, name = 2 * p + 2;
        filterGrid.ssSetColWidthInPixels(check, kCheckColumnWidth);
        // The title may run across both columns of the pair, so the name column needs only what
        // the box column does not cover: a title of 90 pixels asks for 90 + 8 - 20 = 78.
        int width = textWidth(check, spread::kHeader) + 8 - kCheckColumnWidth;
        for (int row = 1; row <= rows.length(); ++row) width = std::max(width, textWidth(name, row) + 8);
        filterGrid.ssSetColWidthInPixels(name, std::max(40, width));
    }
    filterGrid.ssSetBool(spread::option::Redraw, true);
    filterReady = true;
}

void DlgSelectMacro::onFilterCheck(bool on) {
    if (!filterReady) return;
    int col = 0, row = 0;
    // The notice tells only the new state, so the box is found through the active cell.
    if (!filterGrid.ssGetActiveCell(col, row)) return;
    if (row < 1 || row > moduleRows.length() || col < 1) return;
    const Kry_StringArray& entries = moduleRows[row - 1];
    // Columns 3 and 4 both give pair 1.
    const int pair = (col - 1) / 2;
    if (pair >= entries.length()) return;
    // The first entry of a row is the module itself; the others are properties of that module.
    if (pair == 0) filter.setModuleStatus(entries[0], on);
    else filter.setModulePropStatus(entries[0], entries[pair], on);
    // Rebuilt in full, because the switch can change the merged rows. This replaces moduleRows, so
    // `entries` must not be used after it.
    buildFilterGrid();
    // The rebuild emptied the grid, so the active cell is put back where the user clicked.
    filterGrid.ssSetActiveCell(col, row);
    fillThumbnails();
}

// ---------------------------------------------------------------------------
// Showing and hiding the filter
// ---------------------------------------------------------------------------

void DlgSelectMacro::toggleFilter() {
    filterShown = !filterShown;
    // The lower edge of the group and the upper edge of the list move by the same amount. With a
    // height of 120, hiding moves both up by 120 and the list grows by that much.
    const int dy = filterShown ? filterHeight : -filterHeight;
    if (ui::Window* group = item(kFilterGroup)) {
        ui::Rect r = group->rect();
        r.bottom = std::max(r.top, r.bottom + dy);
        group->setRect(r);
    }
    if (thumbnails) {
        ui::Rect r = thumbnails->rect();
        // Keeps at least one pixel of the list when the dialog is too low for the unfolded filter.
        r.top = std::min(r.bottom - 1, r.top + dy);
        thumbnails->setRect(r);
    }
    // A folded group has no height; its grid goes with it.
    ShowOrHideCtrl(this, kFilterGroup, filterShown);
    ShowOrHideCtrl(this, kFilterGrid, filterShown);
    toggleButton.setIcon(filterShown ? kIconFilterShown : kIconFilterHidden);
    setUpResizer();
}

// ---------------------------------------------------------------------------
// Choosing and closing
// ---------------------------------------------------------------------------

void DlgSelectMacro::chooseSelection() {
    if (!thumbnails) return;
    const Kry_String picture = thumbnails->GetSelectionName();
    // Nothing chosen keeps what the caller gave, so that a later
    // alternative close still hands that back.
    if (picture.isEmpty()) return;
    // The picture is a "bmp" or "abm" with the drawing's own path and name, so changing the
    // extension leads back to the drawing.
    chosenFile = changeExtension(picture, "dwg");
    // Cleared because it may still be true from the caller, which would report the alternative.
    altChosen = false;
    endDialog(ui::id::ok);
}

void DlgSelectMacro::onAlternative() {
    const ui::Window* button = item(kAlternative);
    // A command that arrives while the button is disabled must not choose an alternative the
    // caller did not offer.
    if (!button || !button->isEnabled()) return;
    altChosen = true;
    endDialog(ui::id::ok);
}

// The OK button takes the same path as a double click, so without a selection the dialog stays
// open.
void DlgSelectMacro::onOK() { chooseSelection(); }

void DlgSelectMacro::onCommand(int id, int code, ui::Window* source) {
    if (id == kFilterGrid && (code == spread::notify::Checked || code == spread::notify::Unchecked))
        onFilterCheck(code == spread::notify::Checked);
    else if (id == kThumbnails && code == ui::notify::listDoubleClick)
        chooseSelection();
    else if (id == kToggleFilter && code == ui::notify::buttonClicked)
        toggleFilter();
    else if (id == kAlternative && code == ui::notify::buttonClicked)
        onAlternative();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgSelectMacro::onDestroy() {
    WriteDlgSize(this, kSizeKey);
    // The next dialog reads this in onInitDialog to decide whether to fold the filter.
    writeDlgRegBool(kSizeKey, kLargeKey, filterShown);
    thumbnails = nullptr;
    CAcUiDialog::onDestroy();
}

void DlgSelectMacro::onSize(ui::Size) {
    // A size message can come before setUpResizer has run.
    if (resizer.window()) resizer.resize();
}

void DlgSelectMacro::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

// ---------------------------------------------------------------------------
// Launcher
// ---------------------------------------------------------------------------

bool StartDlgSelectMacro(const Kry_String& title, const Kry_StringArray& names, const AcArray<bool>& flags,
                         const int& width, const int& height, Kry_String& chosen, bool& altChosen, bool showHint) {
    ModuleResourceScope scope;
    // An already open modal dialog is preferred as owner; the main window serves when there is
    // none.
    ui::Window* owner = tabix::modalOwner();
    if (!owner) owner = cad::mainWindow();
    DlgSelectMacro dialog(owner);
    // Needed before doModal, because onInitDialog takes the picture size and the drawings from the
    // filter.
    dialog.filter.initialize(names, flags, width, height);
    dialog.title = title;
    dialog.altChosen = altChosen;
    dialog.showHint = showHint;
    dialog.chosenFile = chosen;
    // Closing in another way than OK leaves `chosen` and `altChosen` as the caller passed them.
    if (dialog.doModal(owner) != ui::id::ok) return false;
    // After the alternative this is the caller's own value again, since chosenFile started from
    // it.
    chosen = dialog.chosenFile;
    altChosen = dialog.altChosen;
    return true;
}
