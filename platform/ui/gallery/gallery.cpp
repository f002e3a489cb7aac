// ui-gallery: one of every control of the window layer in one dialog, the
// reference picture of the look and a place to try the controls by hand.
//
//   ui-gallery                      on the display when there is one,
//                                   otherwise writes ui-gallery.png here
//   ui-gallery --png FILE           the dialog as a PNG file, then ends
//   ui-gallery --png-popups FILE    the same with the drop-down list open
//                                   and a tooltip showing
//   ui-gallery --png-message FILE   a warning message box as a PNG file
//   ui-gallery --png-checks FILE    the core library's page with the check
//                                   combo's list open
//   ui-gallery --png-pictures FILE  the same with the picture combo's list open
//   ui-gallery --log FILE           writes the input the controls receive
//                                   ("keyDown ID CLASS KEY [shift] [ctrl] [alt]",
//                                   one line per press, key, character,
//                                   wheel turn and notification) and, once shown,
//                                   "rect ID LEFT TOP WIDTH HEIGHT" lines
//                                   with each control's screen rectangle,
//                                   and "frame LEFT TOP WIDTH HEIGHT" for
//                                   the dialog, again after each move and
//                                   resize,
//                                   and "grid top ROW left COL active COL
//                                   ROW edit 0|1 at LEFT TOP WIDTH HEIGHT
//                                   text TEXT" (the active cell's screen
//                                   rectangle, and the editor's text or the
//                                   cell's) whenever the grid changes
//
// Besides the window layer's controls it shows, on the tab control's third
// page, the core library's widgets that stand on them (check combo, picture
// combo, thumbnail list), so that every piece of the look is in one place.
//
// The release build's reference picture comes from
//   build/release/platform/ui/gallery/ui-gallery --png build/demo/ui-gallery.png
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "keldra/widgets/combos.h"
#include "keldra/widgets/image_list_ctrl.h"
#include "platform/files/files.h"
#include "spread/control.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/display.h"
#include "ui/paint.h"
#include "ui/windowed_dialogs.h"

namespace {

using namespace ui;

// Only the first id of each row is written out and the others count up from it, so kRadio1 is 125
// and kThumbs is 194. A row must stay short enough not to reach the next start: the check box row
// already runs from 120 to 128, with 130 following. The numbers also appear in the log, so
// inserting a name in the middle of a row shifts the ids that a log reader looks for.
enum : int {
    kTextGroup = 100, kLeft, kCentre, kRight, kDisabledText, kPicture, kOverPicture,
    kButtonGroup = 110, kNormal, kFlat, kDisabledButton, kIconButton, kBitmapButton, kToggle, kMixedToggle,
    kCheckGroup = 120, kUnchecked, kChecked, kThirdState, kDisabledCheck, kRadio1, kRadio2, kRadio3, kDisabledRadio,
    kTabs = 130, kEdit, kPassword, kReadOnly, kMultiLine, kDisabledEdit, kPageTwoText, kPageTwoCheck,
    kList = 140, kMultiList,
    kDropList = 150, kDropDown, kSimple,
    kMessage = 160, kOpenFile, kMenu,
    kStatus = 170,
    kGrid = 180,
    kCheckLabel = 190, kCheckCombo, kPictureLabel, kPictureCombo, kThumbs,
};

// Stays null unless --log was given, and logLine then does nothing, so callers need no check of
// their own.
FILE* logFile = nullptr;

// Flushes after each line, so that a program following the file sees an event as soon as it is
// logged instead of when the buffer fills.
void logLine(const std::string& line) {
    if (!logFile) return;
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

// Builds the whole dialog as data. The controls of all three tab pages are in it and share the
// area inside the tab control, so they overlap here until showPage hides two of the three sets.
DialogTemplate galleryTemplate() {
    DialogTemplate t;
    t.caption = "Control Gallery";
    t.rect = {0, 0, 538, 262};
    // A sizing border: the buttons at the bottom right follow it.
    t.style = style::caption | style::sysMenu | style::thickFrame | style::visible;
    // The rectangles given here are left, top, width and height: the group at {7, 70, 176, 62}
    // ends at 132 and the next one starts at 136. The drawing functions further down use the same
    // type with right and bottom edges instead.
    auto add = [&t](int id, const char* cls, std::string text, Rect r, uint64_t st) {
        t.addControl(id, cls, std::move(text), r, st);
    };
    namespace b = style::button;
    namespace s = style::stat;
    // Left column: text, pictures and buttons.
    add(kTextGroup, "Button", "Static text and pictures", {7, 4, 176, 62}, b::groupBox);
    add(kLeft, "Static", "Left aligned", {14, 16, 80, 8}, s::left);
    add(kCentre, "Static", "Centred", {14, 26, 80, 8}, s::center);
    add(kRight, "Static", "Right aligned", {14, 36, 80, 8}, s::right);
    add(kDisabledText, "Static", "Disabled text", {14, 46, 80, 8}, s::left | style::disabled);
    add(kOverPicture, "Static", "Over a picture", {104, 42, 70, 8}, s::center | style::transparent);
    // This rectangle encloses the one of the transparent text before it, which is what lets that
    // control show its see-through background.
    add(kPicture, "Static", "", {100, 14, 76, 46}, s::bitmap | s::centerImage);
    // A single & marks the access key of a caption, so two are needed to show one.
    add(kButtonGroup, "Button", "Buttons && pictures", {7, 70, 176, 62}, b::groupBox);
    add(kNormal, "Button", "&Normal", {14, 82, 50, 14}, b::pushButton | style::tabStop | style::group);
    add(kFlat, "Button", "Flat", {68, 82, 50, 14}, b::pushButton | b::flat | style::tabStop);
    add(kDisabledButton, "Button", "Disabled", {122, 82, 50, 14}, b::pushButton | style::disabled | style::tabStop);
    add(kIconButton, "Button", "", {14, 102, 24, 22}, b::pushButton | b::icon | style::tabStop);
    add(kBitmapButton, "Button", "", {42, 102, 24, 22}, b::pushButton | b::bitmap | style::tabStop);
    add(kToggle, "Button", "To&ggle", {70, 106, 50, 14}, b::autoCheckBox | b::pushLike | style::tabStop);
    add(kMixedToggle, "Button", "Mixed", {124, 106, 50, 14}, b::autoThreeState | b::pushLike | style::tabStop);
    add(kCheckGroup, "Button", "Check boxes and radio buttons", {7, 136, 176, 66}, b::groupBox);
    add(kUnchecked, "Button", "&Unchecked", {14, 148, 76, 10}, b::autoCheckBox | style::tabStop | style::group);
    add(kChecked, "Button", "C&hecked", {14, 160, 76, 10}, b::autoCheckBox | style::tabStop);
    add(kThirdState, "Button", "&Third state", {14, 172, 76, 10}, b::autoThreeState | style::tabStop);
    add(kDisabledCheck, "Button", "Disabled", {14, 184, 76, 10}, b::autoCheckBox | style::disabled);
    add(kRadio1, "Button", "&First", {100, 148, 76, 10}, b::autoRadioButton | style::tabStop | style::group);
    add(kRadio2, "Button", "&Second", {100, 160, 76, 10}, b::autoRadioButton);
    add(kRadio3, "Button", "Third", {100, 172, 76, 10}, b::autoRadioButton);
    add(kDisabledRadio, "Button", "Disabled", {100, 184, 76, 10}, b::autoRadioButton | style::disabled);
    add(kStatus, "Static", "Sunken status text", {7, 210, 176, 12}, s::left | s::sunken | s::centerImage);
    // Right column: a tab control with edits on its first page, lists and combos.
    add(kTabs, "TabControl", "", {190, 4, 175, 98}, style::tabStop | style::group);
    add(kEdit, "Edit", "One line of text to edit", {198, 24, 158, 12}, style::tabStop | style::edit::autoHScroll);
    add(kPassword, "Edit", "secret", {198, 40, 76, 12}, style::tabStop | style::edit::password);
    add(kReadOnly, "Edit", "Read only", {280, 40, 76, 12}, style::tabStop | style::edit::readOnly);
    add(kMultiLine, "Edit", "First line\r\nSecond line\r\nThird line\r\nFourth line\r\nFifth line",
        {198, 56, 158, 26}, style::tabStop | style::edit::multiLine | style::edit::wantReturn | style::vscroll);
    add(kDisabledEdit, "Edit", "Disabled", {198, 86, 158, 12}, style::disabled);
    add(kPageTwoText, "Static", "The second page has its own controls.", {198, 26, 158, 16}, s::left);
    add(kPageTwoCheck, "Button", "Shown on page two", {198, 46, 100, 10}, b::autoCheckBox | style::tabStop);
    // The height of 80 takes in the opened list: 106 + 80 is 186, well past the list box below,
    // which starts at 124.
    add(kDropList, "ComboBox", "", {190, 106, 84, 80}, style::combo::dropDownList | style::tabStop | style::group);
    add(kDropDown, "ComboBox", "", {281, 106, 84, 80}, style::combo::dropDown | style::tabStop);
    add(kList, "ListBox", "", {190, 124, 84, 58}, style::tabStop);
    add(kMultiList, "ListBox", "", {281, 124, 84, 58}, style::tabStop | style::list::extendedSel);
    add(kSimple, "ComboBox", "", {190, 186, 175, 48}, style::combo::simple | style::tabStop);
    // Third column: a grid with more rows and columns than fit.
    add(kGrid, "Static", "Grid (more rows than fit)", {372, 4, 159, 8}, s::left);
    // The grid window has no name in the enum and goes by kGrid + 1, that is 181; onInitDialog and
    // logGrid look it up by the same sum. Its class is registered at the start of main, which has
    // to happen before a dialog is created from this template.
    add(kGrid + 1, spread::kGridClassName, "", {372, 14, 159, 220}, style::tabStop | style::group | style::border);
    // The tab control's third page: the core library's widgets.
    add(kCheckLabel, "Static", "Check combo", {198, 24, 76, 8}, s::left);
    add(kCheckCombo, "CCheckComboBox", "", {198, 34, 76, 80}, style::combo::dropDownList | style::tabStop);
    add(kPictureLabel, "Static", "Picture combo", {198, 54, 76, 8}, s::left);
    add(kPictureCombo, "CBitmapPickerCombo", "", {198, 64, 76, 90}, style::combo::dropDownList | style::tabStop);
    add(kThumbs, "CImageListCtrl", "", {280, 22, 78, 76}, style::tabStop | style::border);
    add(kMessage, "Button", "&Message...", {7, 240, 60, 14}, b::pushButton | style::tabStop | style::group);
    add(kOpenFile, "Button", "&Open file...", {71, 240, 60, 14}, b::pushButton | style::tabStop);
    add(kMenu, "Button", "M&enu...", {135, 240, 48, 14}, b::pushButton | style::tabStop);
    add(id::ok, "Button", "OK", {250, 240, 55, 14}, b::defPushButton | style::tabStop);
    add(id::cancel, "Button", "Cancel", {310, 240, 55, 14}, b::pushButton | style::tabStop);
    return t;
}

// Pictures made here, so the gallery needs no files.
Bitmap landscape(int width, int height) {
    // Paints from back to front: the sky row by row, then the sun, then two hills, the later hill
    // covering part of the earlier one.
    DeviceContext dc({width, height});
    for (int y = 0; y < height; ++y) {
        // f runs from 0 in the top row to 255 in the bottom one, which takes the sky from (90,
        // 150, 235) to (217, 235, 235). The max keeps a picture one row high from dividing by
        // zero.
        int f = y * 255 / std::max(1, height - 1);
        dc.fillRect({0, y, width, y + 1}, {uint8_t(90 + f / 2), uint8_t(150 + f / 3), 235, 255});
    }
    dc.fillEllipse({width - 26, 5, width - 10, 21}, Color::fromRgb(0xFFE060));
    // Both hills are ellipses reaching down to twice the height, so only their upper parts fall
    // inside the picture.
    dc.fillEllipse({-20, height / 2, width / 2 + 10, height * 2}, Color::fromRgb(0x3C8C3C));
    dc.fillEllipse({width / 3, height * 2 / 3, width + 30, height * 2}, Color::fromRgb(0x2E7030));
    return dc.toBitmap();
}

// Draws on a key colour and derives the mask from it, so the pixels left in that colour become the
// see-through part. No part of the folder itself may use the key colour, or it would vanish too.
Icon folderIcon() {
    Color key = Color::fromRgb(0xFF00FF);
    DeviceContext dc({16, 16});
    dc.fillRect({0, 0, 16, 16}, key);
    dc.fillRect({1, 3, 7, 5}, Color::fromRgb(0xC08000));
    dc.fillRect({1, 5, 15, 14}, Color::fromRgb(0xC08000));
    // One pixel smaller on each side than the rectangle before it, which leaves that darker colour
    // as an outline.
    dc.fillRect({2, 6, 14, 13}, Color::fromRgb(0xFFD040));
    Icon icon;
    icon.image = dc.toBitmap();
    icon.mask = makeMask(icon.image, key);
    return icon;
}

// An arrow on the same key colour as the folder, but without a mask: onInitDialog passes the
// colour to setBitmap along with the picture. The two places have to name the same colour.
Bitmap pattern() {
    DeviceContext dc({16, 16});
    dc.fillRect({0, 0, 16, 16}, Color::fromRgb(0xFF00FF));
    // The count passed to fillPolygon is written by hand and must match the number of points here.
    const Point arrow[] = {{2, 8}, {8, 2}, {8, 5}, {14, 5}, {14, 11}, {8, 11}, {8, 14}};
    dc.fillPolygon(arrow, 7, Color::fromRgb(0x0040C0));
    return dc.toBitmap();
}

// Small pictures of profile shapes for the picture combo and the thumbnails.
Bitmap shape(int kind, int side, Color ink) {
    DeviceContext dc({side, side});
    dc.fillRect({0, 0, side, side}, Color::fromRgb(0xFFFFFF));
    // Margin and stroke thickness follow from the side: 20 gives a margin of 3 and a stroke of 2,
    // 64 gives 10 and 8. The max keeps strokes of small pictures at two pixels or more.
    int m = side / 6, t = std::max(2, side / 8);
    // The remainder lets a caller pass a running number, as the thumbnail loop does with 0 to 15.
    // The order of the cases is tied to the name lists in onInitDialog, which label the shapes by
    // the same index.
    switch (kind % 4) {
    case 0:  // I
        dc.fillRect({m, m, side - m, m + t}, ink);
        dc.fillRect({m, side - m - t, side - m, side - m}, ink);
        // The web is centred by putting t / 2 to the left of the middle and (t + 1) / 2 to the
        // right, so that an odd thickness is not cut short: 3 splits into 1 and 2.
        dc.fillRect({side / 2 - t / 2, m, side / 2 + (t + 1) / 2, side - m}, ink);
        break;
    case 1:  // U
        dc.fillRect({m, m, m + t, side - m}, ink);
        dc.fillRect({m, side - m - t, side - m, side - m}, ink);
        dc.fillRect({side - m - t, m, side - m, side - m}, ink);
        break;
    case 2:  // L
        dc.fillRect({m, m, m + t, side - m}, ink);
        dc.fillRect({m, side - m - t, side - m, side - m}, ink);
        break;
    default:  // tube
        dc.fillEllipse({m, m, side - m, side - m}, ink);
        // The hole is a white ellipse over the filled one, so it matches only the white background
        // painted above.
        dc.fillEllipse({m + t, m + t, side - m - t, side - m - t}, Color::fromRgb(0xFFFFFF));
        break;
    }
    return dc.toBitmap();
}

// The thumbnail list reads its pictures from files: they are written to a
// folder of the gallery's own, removed when it ends.
struct ThumbnailFiles {
    // The folder lives exactly as long as this object, and the destructor deletes it with all its
    // contents. The name depends on the process id alone, so two objects alive at once in one
    // process would share it, and the first to go would take the files of the other. The picture
    // runs in main therefore finish with one Gallery before making the next.
    std::filesystem::path folder;
    ThumbnailFiles() {
        folder = std::filesystem::temp_directory_path() / ("ui-gallery-" + std::to_string(::getpid()));
        // With an error code the call reports failure without throwing. The failure is not looked
        // at here; it shows up later, when write cannot save into the folder.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    ~ThumbnailFiles() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Returns the path of the saved file, or an empty string when saving failed, so the caller can
    // go on without a picture. The index makes the file name, and reusing one would give two
    // pictures the same path.
    std::string write(int index, const Bitmap& b) const {
        std::string path = files::toSystem((folder / ("shape" + std::to_string(index) + ".bmp")).string());
        return saveBitmapFile(b, path) ? path : std::string();
    }
};

// The template creates the controls, onInitDialog fills them, and onCommand reacts to them
// afterwards. The log methods only read the state of the window and can be called repeatedly.
class Gallery : public Dialog {
public:
    bool onInitDialog() override {
        // Taken before anything can be resized: the size the dialog opens with becomes the
        // smallest one the user can drag it to, through onGetMinMaxInfo.
        minSize_ = rect().size();
        Rect client = clientRect();
        // Stores how far each button's top left corner lies from the bottom right corner of the
        // client area. With a client width of 800 and a button at 600 the distance is 200, and
        // onSize puts the button at 700 once the width is 900.
        for (int id : {int(id::ok), int(id::cancel)})
            if (Window* w = item(id)) fromCorner_.push_back({id, {client.right - w->rect().left, client.bottom - w->rect().top}});
        if (auto* p = itemAs<Static>(kPicture)) {
            // Two pixels less each way leave a border of one pixel around the centred picture.
            p->setBitmap(landscape(p->rect().width() - 2, p->rect().height() - 2));
        }
        if (auto* b = itemAs<Button>(kIconButton)) b->setIcon(folderIcon());
        if (auto* b = itemAs<Button>(kBitmapButton)) b->setBitmap(pattern(), Color::fromRgb(0xFF00FF));
        if (auto* b = itemAs<Button>(kToggle)) b->setCheck(CheckState::checked);
        if (auto* b = itemAs<Button>(kMixedToggle)) b->setCheck(CheckState::indeterminate);
        if (auto* b = itemAs<Button>(kChecked)) b->setCheck(CheckState::checked);
        if (auto* b = itemAs<Button>(kThirdState)) b->setCheck(CheckState::indeterminate);
        if (auto* b = itemAs<Button>(kDisabledCheck)) b->setCheck(CheckState::checked);
        if (auto* b = itemAs<Button>(kRadio2)) b->setCheck(CheckState::checked);
        if (auto* tabs = itemAs<TabControl>(kTabs)) {
            tabs->insertItem(-1, "Edits");
            tabs->insertItem(-1, "Page two");
            tabs->insertItem(-1, "Core library");
        }
        // Needed before the dialog is first seen, since the controls of the three pages lie on top
        // of each other.
        showPage(0);
        const char* sizes[] = {"Small", "Medium", "Large", "Extra large"};
        if (auto* c = itemAs<ComboBox>(kDropList)) {
            for (const char* s : sizes) c->addString(s);
            c->setCurSel(1);
        }
        if (auto* c = itemAs<ComboBox>(kDropDown)) {
            for (const char* s : {"Steel", "Aluminium", "Timber", "Concrete"}) c->addString(s);
            c->setText("Steel");
        }
        if (auto* c = itemAs<ComboBox>(kSimple)) {
            for (const char* s : {"Beam", "Column", "Plate"}) c->addString(s);
            c->setCurSel(0);
        }
        if (auto* l = itemAs<ListBox>(kList)) {
            for (int i = 1; i <= 20; ++i) l->addString("Profile " + std::to_string(i));
            l->setCurSel(2);
        }
        if (auto* l = itemAs<ListBox>(kMultiList)) {
            for (const char* s : {"Holes", "Welds", "Cuts", "Marks", "Bolts", "Notches"}) l->addString(s);
            l->setSel(0, true);
            l->setSel(2, true);
            l->setCurSel(2);
        }
        if (auto* g = itemAs<spread::GridWindow>(kGrid + 1)) fillGrid(*g);
        if (auto* c = itemAs<CCheckComboBox>(kCheckCombo)) {
            for (const char* t : {"Columns", "Beams", "Plates", "Bolts", "Welds"}) c->addString(t);
            // The ticks are separate from the current selection: Columns, Plates and Bolts are
            // ticked here, while setCurSel below names a single row.
            c->SetCheck(0, true);
            c->SetCheck(2, true);
            c->SetCheck(3, true);
            c->setCurSel(0);
        }
        // One colour for each kind of shape, shared by the picture combo and the thumbnails, so
        // that a channel has the same colour in both.
        const Color inks[] = {Color::fromRgb(0x1F4E99), Color::fromRgb(0x8B2E2E), Color::fromRgb(0x2E7030),
                              Color::fromRgb(0x6A4A8C)};
        if (auto* c = itemAs<CBitmapPickerCombo>(kPictureCombo)) {
            const char* names[] = {"I beam", "Channel", "Angle", "Tube"};
            for (int i = 0; i < 4; ++i) c->AddBitmap(shape(i, 20, inks[i]), names[i]);
            c->setCurSel(1);
        }
        if (auto* list = itemAs<CImageListCtrl>(kThumbs)) {
            // The order matters: the sizes go in through Initialize, then the files and captions
            // are appended, and DrawThumbnails comes when both lists are complete.
            ImageListData data;
            data.thumbWidth = 32;
            data.thumbHeight = 32;
            list->Initialize(data);
            const char* names[] = {"HEA", "UPN", "L", "CHS"};
            for (int i = 0; i < 16; ++i) {
                // File and caption are appended in pairs and belong together by position. A
                // picture that could not be written still adds an empty name, which keeps the
                // later captions beside their own pictures. For i = 5 the entry is a channel in
                // the second colour with the caption UPN.
                list->imageFiles.append(Kry_String(thumbnails_.write(i, shape(i, 64, inks[i % 4])).c_str()));
                list->captions.append(Kry_String(names[i % 4]));
            }
            list->DrawThumbnails();
            list->setSelection(1);
        }
        // The window's own icons: the title bar shows the small one.
        setWindowIcon(folderIcon(), IconSize::small);
        // The folder is drawn at 16 by 16 only, so the big icon is an enlarged copy of it.
        setWindowIcon(scaleIcon(folderIcon(), {32, 32}), IconSize::big);
        tips_ = std::make_unique<ToolTip>();
        // Tools are added only to a tooltip window that was really created; each control is looked
        // up first and skipped if it is absent.
        if (tips_->create(this, 0, "", {}, 0)) {
            if (Window* w = item(kNormal)) tips_->addTool(*w, "A tooltip shows after a moment");
            if (Window* w = item(kIconButton)) tips_->addTool(*w, "An icon button");
        }
        if (auto* e = itemAs<Edit>(kEdit)) {
            // Moves the focus first and selects afterwards, so the selection made here is the one
            // that remains. Characters 4 up to 8 of the text are the word "line".
            gotoItem(e);
            e->setSelection(4, 8);
        }
        // False tells the dialog that the focus has already been placed, so it does not move it to
        // a control of its own choice.
        return false;
    }

    // Screen rectangles of the frame and of every control, for a test that
    // clicks on them.
    void logRects() {
        // Visibility is not checked, so controls on the hidden tab pages are listed too. The
        // closing "ready" line tells a reader that the list is complete and clicking can start.
        logFrame();
        for (Window* w : children()) {
            Rect r = w->windowRect();
            logLine("rect " + std::to_string(w->id()) + " " + std::to_string(r.left) + " " + std::to_string(r.top) +
                    " " + std::to_string(r.width()) + " " + std::to_string(r.height()));
        }
        logLine("ready");
    }

    ToolTip* tips() const { return tips_.get(); }

    // Shows a page of the tab control as a click on its tab does.
    void turnTo(int page) {
        // Selecting the tab and showing its controls are two steps, and both are done here so that
        // the result does not depend on a notification arriving through onCommand.
        if (auto* tabs = itemAs<TabControl>(kTabs)) tabs->setCurSel(page);
        showPage(page);
    }

    // The grid's view, active cell and editor, when they changed.
    void logGrid() {
        // Runs on each idle pass, so it builds the complete line and compares it with the last one
        // written. Because the cell is given in screen coordinates, moving the dialog also
        // produces a new line. The text comes last since it may contain spaces, as "IPE 200" does.
        auto* g = itemAs<spread::GridWindow>(kGrid + 1);
        if (!g) return;
        const spread::Sheet& s = g->sheet();
        int c = 0, r = 0;
        s.activeCell(c, r);
        Rect cell = g->clientToScreen(g->cellRect(c, r));
        std::string line = "grid top " + std::to_string(s.topRow()) + " left " + std::to_string(s.leftCol()) +
                           " active " + std::to_string(c) + " " + std::to_string(r) + " edit " +
                           (s.editMode() ? "1" : "0") + " at " + std::to_string(cell.left) + " " +
                           std::to_string(cell.top) + " " + std::to_string(cell.width()) + " " +
                           std::to_string(cell.height()) + " text " + (s.editMode() ? s.editText() : s.data(c, r));
        if (line == lastGrid_) return;
        lastGrid_ = line;
        logLine(line);
    }

    void logFrame() {
        // Size and move notices can come when the window is not live, and there is no frame to
        // report then.
        if (!isLive()) return;
        Rect f = windowRect();
        logLine("frame " + std::to_string(f.left) + " " + std::to_string(f.top) + " " + std::to_string(f.width()) + " " +
                std::to_string(f.height()));
    }

protected:
    void onGetMinMaxInfo(MinMaxInfo& info) override {
        // minSize_ is zero until onInitDialog has run, and the limit is left alone until then.
        if (minSize_.width > 0) info.minTrackSize = minSize_;
    }
    void onSize(Size client) override {
        // Before onInitDialog the list is empty and nothing moves. The positions are worked out
        // afresh from the stored distances, so repeated resizing adds up no error.
        for (auto [id, offset] : fromCorner_)
            if (Window* w = item(id)) w->moveTo({client.width - offset.x, client.height - offset.y});
        logFrame();
    }
    void onMove(Point) override { logFrame(); }

    void onCommand(int id, int code, Window* source) override {
        // Logged before anything is handled, so the line appears ahead of whatever the command
        // causes, such as the open message box.
        logLine("command " + std::to_string(id) + " " + std::to_string(code));
        if (id == kTabs && code == notify::tabSelChange) {
            if (auto* tabs = itemAs<TabControl>(kTabs)) showPage(tabs->curSel());
            return;
        }
        if (code == notify::buttonClicked && id == kMessage) {
            // Waits for the answer, so the status text is set only after the box has closed.
            int answer = messageBox(this, "The drawing has changed.\nDo you want to save the changes?",
                                    "Control Gallery", MessageBoxButtons::yesNoCancel, MessageBoxIcon::question);
            setItemText(kStatus, "Message box answered " + std::to_string(answer));
            return;
        }
        if (code == notify::buttonClicked && id == kOpenFile) {
            FileDialogRequest r;
            r.owner = this;
            r.title = "Open";
            // Pairs of shown text and pattern, divided by bars, with two bars closing the list.
            r.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";
            r.fileMustExist = true;
            bool chosen = fileDialog(r);
            // The file name is used only when the dialog reports a choice.
            setItemText(kStatus, chosen ? r.fileName : std::string("No file chosen"));
            return;
        }
        if (code == notify::buttonClicked && id == kMenu) {
            // The item numbers 1 to 4 belong to this menu alone and have nothing to do with the
            // control ids.
            PopupMenu menu;
            menu.append(1, "&Copy");
            menu.append(2, "&Paste", MenuItemState::disabled);
            menu.appendSeparator();
            menu.append(3, "Show &grid", MenuItemState::checked);
            menu.append(4, "&Properties...");
            // The menu opens with its top left corner at the lower left corner of the button, in
            // screen coordinates.
            Rect r = item(kMenu)->windowRect();
            int chosen = menu.track(this, {r.left, r.bottom});
            setItemText(kStatus, "Menu chose " + std::to_string(chosen));
            return;
        }
        // Commands without a branch above end up here, among them OK and Cancel; without this call
        // the base class would not hear of them.
        Dialog::onCommand(id, code, source);
    }

private:
    static void fillGrid(spread::GridWindow& g) {
        spread::Sheet& s = g.sheet();
        // Drawing is switched off while the cells are filled and back on at the end; an early
        // return added in between would leave the grid without updates.
        s.setBool(spread::option::Redraw, false);
        s.setMaxCols(6);
        s.setMaxRows(40);
        s.setBool(spread::option::ScrollBarsWhenNeeded, true);
        s.setBool(spread::option::UserResize, true);
        const char* titles[] = {"Profile", "Length", "Count", "Grade", "Done", "Note"};
        // Columns and rows count from 1, while the array starts at 0. kHeader stands for the title
        // row here and for the column of row titles in the width call below.
        for (int c = 1; c <= 6; ++c) s.setData(c, spread::kHeader, titles[c - 1]);
        s.setColWidthInPixels(spread::kHeader, 32);
        // Ranges are given as first column, first row, last column, last row, so this is the whole
        // Done column and the next call the Length column. The types are in place before the loop
        // writes the values.
        s.setCellTypeRange(5, 1, 5, 40, spread::CellType::checkBox(0x100, "", 0, 0, 0));
        s.setCellTypeRange(2, 1, 2, 40, spread::CellType::number(0x200, 1, 0, 1e6, false));
        const char* profiles[] = {"IPE 200", "HEA 160", "UPN 120", "L 60x6", "RHS 100x50"};
        // The remainders give repeating but varied rows. Row 12 gets HEA 160, length 4000, count
        // 6, grade S355 because 12 divides by 3, and a tick because it divides by 4.
        for (int r = 1; r <= 40; ++r) {
            s.setData(1, r, profiles[(r - 1) % 5]);
            s.setValue(2, r, std::to_string(1000 + 250 * r));
            s.setData(3, r, std::to_string(1 + r % 7));
            s.setData(4, r, r % 3 ? "S235" : "S355");
            s.setData(5, r, r % 4 ? "0" : "1");
        }
        // The grade of the first rows is fixed: locked and shown grey.
        s.setBool(spread::option::LockColor, true);
        s.setLockColor(spread::Color{0x00E6E6E6, 0});
        // Column 4, rows 1 to 3.
        s.setLockRange(4, 1, 4, 3, true);
        s.setBool(spread::option::Redraw, true);
    }

    void showPage(int page) {
        // The three lists decide what belongs to a page. A control added to the template in the
        // tab area but not named here would stay visible on all pages, and a page number outside 0
        // to 2 hides all the controls listed. The tab's own selection is not touched.
        for (int id : {kEdit, kPassword, kReadOnly, kMultiLine, kDisabledEdit})
            if (Window* w = item(id)) w->setVisible(page == 0);
        for (int id : {kPageTwoText, kPageTwoCheck})
            if (Window* w = item(id)) w->setVisible(page == 1);
        for (int id : {kCheckLabel, kCheckCombo, kPictureLabel, kPictureCombo, kThumbs})
            if (Window* w = item(id)) w->setVisible(page == 2);
    }

    std::unique_ptr<ToolTip> tips_;
    // Zero until onInitDialog, which onGetMinMaxInfo takes as "no limit yet".
    Size minSize_{};
    std::vector<std::pair<int, Point>> fromCorner_;  // buttons kept at the bottom right
    // The last grid line written, kept so that logGrid can leave out repeats.
    std::string lastGrid_;
    // A member, so that the picture files exist before the dialog is created and stay until the
    // Gallery object is gone.
    ThumbnailFiles thumbnails_;
};

// The input the controls get, as the window layer delivers it.
void logMessage(Window& target, const Message& m) {
    const char* what = nullptr;
    // Codes not named here, such as mouse moves, are dropped so that they do not flood the log.
    switch (m.code) {
    case msg::leftDown: what = "leftDown"; break;
    case msg::leftUp: what = "leftUp"; break;
    case msg::rightDown: what = "rightDown"; break;
    case msg::leftDoubleClick: what = "leftDoubleClick"; break;
    case msg::keyDown: what = "keyDown"; break;
    case msg::keyUp: what = "keyUp"; break;
    case msg::character: what = "character"; break;
    case msg::mouseWheel: what = "mouseWheel"; break;
    default: return;
    }
    // The wheel's value is in lParam; for the other messages wParam is written.
    std::string value = m.code == msg::mouseWheel ? std::to_string(m.lParam) : std::to_string(m.wParam);
    logLine(std::string(what) + " " + std::to_string(target.id()) + " " + target.className() + " " + value +
            (m.modifiers.shift ? " shift" : "") + (m.modifiers.ctrl ? " ctrl" : "") + (m.modifiers.alt ? " alt" : ""));
}

bool writePng(Window& w, const std::string& path, bool popups) {
    std::string bytes;
    // Encodes in memory before opening the file, so a failed encoding leaves an existing file as
    // it was.
    if (!encodePng(popups ? renderWindowWithPopups(w) : renderWindow(w), bytes)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Returns the exit code 2 for a wrong command line, so main can return it directly; other failures
// end with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: ui-gallery [--png FILE] [--png-popups FILE] [--png-message FILE] [--png-checks FILE]\n"
                 "                  [--png-pictures FILE] [--log FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the first dialog is created, because the template asks for the grid by
    // this class name.
    registerWindowClass(spread::kGridClassName, [] { return std::make_unique<spread::GridWindow>(); });
    std::string png, popups, message, checks, pictures, log;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // All options take a value, so a last argument with nothing after it is an error whatever
        // it says. Options can be combined, and one given twice keeps its last value.
        if (i + 1 >= argc) return usage();
        if (a == "--png") png = argv[++i];
        else if (a == "--png-popups") popups = argv[++i];
        else if (a == "--png-message") message = argv[++i];
        else if (a == "--png-checks") checks = argv[++i];
        else if (a == "--png-pictures") pictures = argv[++i];
        else if (a == "--log") log = argv[++i];
        else return usage();
    }
    if (!log.empty()) {
        logFile = std::fopen(log.c_str(), "w");
        if (!logFile) {
            std::fprintf(stderr, "ui-gallery: cannot write %s\n", log.c_str());
            return 1;
        }
    }
    // Any picture option makes this a run without interaction, which ends before
    // useDisplayIfAvailable is reached.
    bool onlyPictures = !png.empty() || !popups.empty() || !message.empty() || !checks.empty() || !pictures.empty();
    if (onlyPictures) {
        bool ok = true;
        // A combo's open list over the dialog.
        auto withListOpen = [&](int comboId, const std::string& file) {
            // Each picture gets a Gallery of its own, so an open list or a turned page does not
            // carry over into the next one.
            Gallery g;
            if (!g.createModeless(galleryTemplate())) return false;
            // Both combos are on the third page and would be hidden otherwise.
            g.turnTo(2);
            auto* c = g.itemAs<ComboBox>(comboId);
            if (c) c->showDropDown(true);
            bool written = c && writePng(g, file, true);
            g.destroy();
            return written;
        };
        // The call stands before "&& ok" so that it is made even after an earlier picture failed;
        // ok remains false from the first failure on.
        if (!checks.empty()) ok = withListOpen(kCheckCombo, checks) && ok;
        if (!pictures.empty()) ok = withListOpen(kPictureCombo, pictures) && ok;
        if (!png.empty() || !popups.empty()) {
            Gallery g;
            if (!g.createModeless(galleryTemplate())) return 1;
            // The plain picture is written first, while neither the tooltip nor the list is open.
            if (!png.empty()) ok = writePng(g, png, false) && ok;
            if (!popups.empty()) {
                // The tooltip of the Normal button, as after the mouse rested on it.
                Window* normal = g.item(kNormal);
                // With a clock set by hand the tooltip's delay passes at once and does not depend
                // on the speed of the machine. The order counts: the mouse move starts the wait,
                // the clock then jumps 10 ms past the delay, and pumpPending lets what has fallen
                // due run.
                VirtualClock clock;
                desktop().setClock(&clock);
                if (normal) desktop().mouseInput(MouseAction::move, MouseButton::left, normal->clientToScreen(normal->clientRect().center()), noModifiers);
                clock.set(clock.nowMs() + ToolTip::kDelayMs + 10);
                desktop().pumpPending();
                // The desktop holds a pointer to the local clock, which must be taken back before
                // this block ends.
                desktop().setClock(nullptr);
                if (auto* c = g.itemAs<ComboBox>(kDropList)) c->showDropDown(true);
                ok = writePng(g, popups, true) && ok;
            }
            g.destroy();
        }
        if (!message.empty()) {
            MessageBoxRequest r;
            r.text = "The file could not be saved.\nThe folder is write-protected.";
            r.caption = "Control Gallery";
            r.buttons = MessageBoxButtons::retryCancel;
            r.icon = MessageBoxIcon::warning;
            MessageBoxWindow box(r);
            // The box is drawn without waiting for an answer, so it is created modeless; if that
            // fails, no picture is attempted.
            ok = box.createModeless(box.makeTemplate()) && writePng(box, message, false) && ok;
        }
        if (!ok) std::fprintf(stderr, "ui-gallery: a picture could not be written\n");
        return ok ? 0 : 1;
    }
    if (!useDisplayIfAvailable()) {
        Gallery g;
        if (!g.createModeless(galleryTemplate())) return 1;
        bool ok = writePng(g, "ui-gallery.png", false);
        std::printf("ui-gallery: no display; the gallery is in ui-gallery.png\n");
        return ok ? 0 : 1;
    }
    // Set before the dialog is created, so that the first input is logged as well.
    desktop().setMessageSpy(logMessage);
    Gallery g;
    bool logged = false;
    // The routine runs while doModal waits and holds references to g and logged, so it must be
    // removed before they go out of scope. The flag makes the rectangles a one-time report, while
    // the grid is checked on each pass.
    int idle = desktop().addIdleRoutine([&g, &logged] {
        // Once the window is up and drawn, say where everything is.
        if (!logged && g.isLive()) {
            logged = true;
            g.logRects();
        }
        if (g.isLive()) g.logGrid();
    });
    int result = g.doModal(galleryTemplate());
    desktop().removeIdleRoutine(idle);
    // How the dialog was closed goes only to the log; the exit code is 0 either way.
    logLine("result " + std::to_string(result));
    closeDisplay();
    if (logFile) std::fclose(logFile);
    return 0;
}
