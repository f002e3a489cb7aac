// The macro selection dialog through its launcher StartDlgSelectMacro, on
// resource 8717, against macro drawings and pictures in a temporary folder:
// thumbnails and captions, the filter grid and its check boxes, showing and
// hiding the filter, choosing by OK, double click and the alternative
// button, and what a damaged picture, an unreadable drawing or an empty
// folder do.
#include "tabix/macrodlg/dlg_select_macro.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing_file.h"
#include "temp_folder.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "tests/support/tidy_layout.h"

namespace {

using ui::testing::Driver;
using D = DlgSelectMacro;

// Counts the files of one folder that were opened for reading and closed
// again, by name, as the operating system reports them.
class ReadCounter {
public:
    explicit ReadCounter(const std::string& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE);
    }
    ~ReadCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::map<std::string, int> take() {
        alignas(inotify_event) char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) ++counts_[e->name];
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return counts_;
    }

private:
    int fd_ = -1;
    std::map<std::string, int> counts_;
};

class SelectMacroTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        cad::clearTranscript();
        std::filesystem::create_directories(native("macros"));
    }
    void TearDown() override {
        ui::desktop().reset();
        TempFolder::TearDown();
    }
    // A macro drawing: a plate outline and `holes` holes in a row.
    void drawing(const std::string& name, const std::string& module, const std::string& properties, int holes = 2) {
        cad::DrawingFile d;
        d.objects.push_back({AcDbObjectId(), "macro", {{"module", module}, {"properties", properties}}});
        d.objects.push_back({AcDbObjectId(), "polyline", {{"points", "0,0 300,0 300,200 0,200"}, {"closed", "1"}}});
        for (int i = 0; i < holes; ++i)
            d.objects.push_back({AcDbObjectId(), "circle",
                                 {{"x", std::to_string(50 + i * 200 / std::max(1, holes))}, {"y", "100"}, {"r", "18"}}});
        ASSERT_TRUE(cad::writeDrawingFile(system(name + ".dwg"), d));
    }
    // A picture made by the user: a coloured square.
    void picture(const std::string& name, std::uint32_t rgb) {
        ASSERT_TRUE(ui::saveBitmapFile(ui::Bitmap(64, 64, ui::Color::fromRgb(rgb)), system(name + ".bmp")));
    }
    static std::string system(const std::string& file) { return "C:\\macros\\" + file; }

    // Runs the launcher with `steps` on the open dialog.
    bool run(const std::function<void(D&)>& steps, bool offerAlternative = true, bool hint = false) {
        bool opened = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<D&>(w));
        });
        altChosen = offerAlternative;
        const bool ok = StartDlgSelectMacro(title, {"C:\\macros\\"}, AcArray<bool>{false}, 72, 56, chosen, altChosen, hint);
        EXPECT_TRUE(opened);
        return ok;
    }
    static CImageListCtrl& list(D& d) { return *Driver::findAs<CImageListCtrl>(d, D::kThumbnails); }
    static std::vector<std::string> captions(D& d) {
        std::vector<std::string> out;
        for (int i = 0; i < list(d).count(); ++i) out.push_back(list(d).caption(i).str());
        return out;
    }
    static std::vector<std::string> pictureNames(D& d) {
        std::vector<std::string> out;
        for (const Kry_String& f : list(d).imageFiles) out.push_back(getFileName(f).str());
        return out;
    }
    // Clicks the check box of pair `pair` in the row of module `row` (from 1).
    void clickFilter(D& d, int row, int pair) {
        const ui::Rect cell = d.filterGrid.cellRect(2 * pair + 1, row);
        ASSERT_FALSE(cell.isEmpty());
        ASSERT_TRUE(driver.clickAt(d.filterGrid, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    }
    void clickThumbnail(D& d, int index) {
        const ui::Rect cell = list(d).cellRect(index);
        ASSERT_TRUE(driver.clickAt(list(d), {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    }
    // Press, release, double click and release on a thumbnail, as the
    // window system reports a double click.
    void doubleClickThumbnail(D& d, int index) {
        const ui::Rect cell = list(d).cellRect(index);
        const ui::Point screen = list(d).clientToScreen(ui::Point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        using ui::MouseAction;
        for (MouseAction a : {MouseAction::down, MouseAction::up, MouseAction::doubleClick, MouseAction::up})
            ui::desktop().mouseInput(a, ui::MouseButton::left, screen, ui::noModifiers);
    }
    static void expectTidyLayout(ui::Window& w, const std::string& name) { test_support::expectTidyLayout(w, name); }

    Driver driver;
    Kry_String title = "Pick a connection";
    Kry_String chosen = "C:\\before.dwg";
    bool altChosen = true;
};

TEST_F(SelectMacroTest, ShowsTheMacrosWithPicturesAndCaptionsAndChoosesByOk) {
    drawing("End Plate1", "End plate", "Bolted;Flush", 4);
    drawing("Base Plate2", "Base plate", "", 1);
    drawing("Fin Plate3", "End plate", "Welded", 3);
    picture("End Plate1", 0x3060C0);
    writeDlgRegBool(D::kSizeKey, D::kLargeKey, true);
    EXPECT_TRUE(run([&](D& d) {
        EXPECT_EQ(d.text(), "Pick a connection");
        EXPECT_EQ(d.itemText(D::kFilterGroup), "  " + dialString(1644).str());
        EXPECT_EQ(d.itemText(D::kAlternative), dialString(1309).str());
        EXPECT_EQ(Driver::findAs<ui::Button>(d, D::kShowPictures)->check(), ui::CheckState::checked);
        EXPECT_FALSE(Driver::find(d, D::kShowPictures)->isVisible());
        EXPECT_EQ(list(d).thumbWidth, 72);
        EXPECT_EQ(list(d).thumbHeight, 56);
        // The user's picture where there is one, a made one elsewhere.
        EXPECT_EQ(pictureNames(d), (std::vector<std::string>{"Base Plate2.abm", "End Plate1.bmp", "Fin Plate3.abm"}));
        EXPECT_TRUE(files::isFile(system("Base Plate2.abm")));
        EXPECT_FALSE(files::isFile(system("End Plate1.abm"))) << "a user's picture gets no made one";
        EXPECT_EQ(captions(d), (std::vector<std::string>{"Base Plate", "End Plate", "Fin Plate"}));
        // The thumbnails show the pictures: the user's blue square, the
        // drawn outline of another.
        const ui::Bitmap& user = list(d).thumbnail(1);
        EXPECT_EQ(user.pixel(36, 28), ui::Color::fromRgb(0x3060C0));
        const ui::Bitmap& made = list(d).thumbnail(0);
        int dark = 0;
        for (uint32_t px : made.pixels()) dark += (px & 0xFF) < 0x80;
        EXPECT_GT(dark, 40) << "the made preview shows the drawing";
        expectTidyLayout(d, "select_macro_filter_shown");
        clickThumbnail(d, 2);
        EXPECT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(chosen, "C:\\macros\\Fin Plate3.dwg");
    EXPECT_FALSE(altChosen);
}

// Captions lose their trailing digits only when that makes no two alike and
// none empty.
TEST_F(SelectMacroTest, CaptionsDropTrailingDigitsOnlyWhenTheyStayApartAndNonEmpty) {
    struct Case {
        std::vector<const char*> files;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {{"Plate1", "Plate2"}, {"Plate1", "Plate2"}},
        {{"Plate1", "Beam2"}, {"Plate", "Beam"}},
        {{"Plate1", "plate"}, {"Plate1", "plate"}},
        {{"2024", "Beam2"}, {"2024", "Beam2"}},
        {{"Cleat"}, {"Cleat"}},
    };
    for (const Case& c : cases) {
        Kry_StringArray files;
        for (const char* f : c.files) files.append(Kry_String("C:\\m\\") + f + ".dwg");
        std::vector<std::string> got;
        for (const Kry_String& s : D::captionsFor(files)) got.push_back(s.str());
        EXPECT_EQ(got, c.captions) << c.files[0];
    }
}

TEST_F(SelectMacroTest, FilterGridHasAPairPerEntryAndItsBoxesFilterTheThumbnails) {
    drawing("EP1", "End plate", "Bolted;Flush");
    drawing("EP2", "End plate", "Bolted");
    drawing("BP1", "Base plate", "");
    writeDlgRegBool(D::kSizeKey, D::kLargeKey, true);
    EXPECT_FALSE(run([&](D& d) {
        Kry_Spread& g = d.filterGrid;
        ASSERT_TRUE(d.filterReady);
        ASSERT_EQ(g.rowCount(), 2);
        ASSERT_EQ(g.colCount(), 6);
        Kry_String text;
        g.getCellText(1, spread::kHeader, text, 0);
        EXPECT_EQ(text, dialString(1119));
        g.getCellText(3, spread::kHeader, text, 0);
        EXPECT_EQ(text, dialString(1120) + " 1");
        spread::Span span;
        ASSERT_TRUE(g.ssGetCellSpan(4, spread::kHeader, span));
        EXPECT_EQ(span.col, 3);
        EXPECT_EQ(span.numCols, 2);
        // Row 1 Base plate: only its module pair; the others grey and locked.
        g.getCellText(2, 1, text, 0);
        EXPECT_EQ(text, "Base plate");
        EXPECT_TRUE(g.ssGetLock(2, 1));
        for (int col = 3; col <= 6; ++col) {
            EXPECT_TRUE(g.ssGetLock(col, 1)) << col;
            EXPECT_EQ(g.sheet().color(col, 1).back, D::kEmptyPairColor) << col;
            EXPECT_NE(g.ssGetCellTypeCode(col, 1), Kry_Spread::kCheckBoxCode) << col;
        }
        g.getCellText(6, 2, text, 0);
        EXPECT_EQ(text, "Flush");
        EXPECT_EQ(captions(d), (std::vector<std::string>{"BP1", "EP1", "EP2"}));
        // "Flush" off hides EP1; the module "Base plate" off hides BP1.
        clickFilter(d, 2, 2);
        EXPECT_EQ(captions(d), (std::vector<std::string>{"BP", "EP"}));
        bool on = true;
        ASSERT_TRUE(g.getCellBool(5, 2, on));
        EXPECT_FALSE(on) << "the rebuilt grid keeps the switch";
        clickFilter(d, 1, 0);
        EXPECT_EQ(captions(d), (std::vector<std::string>{"EP"}));
        // A greyed pair is no box: a click there changes nothing.
        clickFilter(d, 1, 1);
        EXPECT_EQ(captions(d), (std::vector<std::string>{"EP"}));
        clickFilter(d, 1, 0);
        clickFilter(d, 2, 2);
        EXPECT_EQ(list(d).count(), 3);
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }));
    EXPECT_EQ(chosen, "C:\\before.dwg") << "Cancel leaves the caller's text";
}

TEST_F(SelectMacroTest, FilterFoldsAwayAndTheChoiceIsKeptForTheNextOpening) {
    drawing("EP1", "End plate", "Bolted");
    // Nothing stored: the filter starts hidden.
    int openTop = 0;
    EXPECT_FALSE(run([&](D& d) {
        EXPECT_FALSE(d.filterShown);
        EXPECT_FALSE(Driver::find(d, D::kFilterGroup)->isVisible());
        EXPECT_FALSE(d.filterGrid.isVisible());
        EXPECT_EQ(d.toggleButton.iconId(), D::kIconFilterHidden);
        const int foldedTop = list(d).rect().top;
        expectTidyLayout(d, "select_macro_filter_hidden");
        ASSERT_TRUE(driver.click(d, D::kToggleFilter));
        EXPECT_TRUE(d.filterShown);
        EXPECT_TRUE(d.filterGrid.isVisible());
        EXPECT_EQ(d.toggleButton.iconId(), D::kIconFilterShown);
        openTop = list(d).rect().top;
        EXPECT_EQ(openTop - foldedTop, d.filterHeight);
        // The resizer follows the new place: a wider dialog keeps the list's top.
        ASSERT_TRUE(driver.resize(d, {d.rect().width() + 80, d.rect().height() + 40}));
        EXPECT_EQ(list(d).rect().top, openTop);
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }));
    EXPECT_TRUE(readDlgRegBool(D::kSizeKey, D::kLargeKey));
    EXPECT_FALSE(run([&](D& d) {
        EXPECT_TRUE(d.filterShown);
        EXPECT_EQ(list(d).rect().top, openTop);
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }));
}

TEST_F(SelectMacroTest, OkWithoutSelectionStaysOpenAndTheAlternativeKeepsTheCallersFile) {
    drawing("EP1", "End plate", "");
    EXPECT_TRUE(run([&](D& d) {
        EXPECT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_TRUE(d.isLive() && d.isVisible()) << "OK without a selection does nothing";
        EXPECT_EQ(d.chosenFile, "C:\\before.dwg");
        EXPECT_TRUE(driver.click(d, D::kAlternative));
    }));
    EXPECT_TRUE(altChosen);
    EXPECT_EQ(chosen, "C:\\before.dwg");
}

TEST_F(SelectMacroTest, WithoutTheAlternativeItsButtonIsDisabledAndTheHintTakesTheListsBottom) {
    drawing("EP1", "End plate", "");
    drawing("EP2", "End plate", "");
    int plainHeight = 0;
    EXPECT_FALSE(run([&](D& d) {
        plainHeight = list(d).rect().height();
        EXPECT_FALSE(Driver::find(d, D::kHint)->isVisible());
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }, false, false));
    EXPECT_TRUE(run([&](D& d) {
        EXPECT_FALSE(Driver::find(d, D::kAlternative)->isEnabled());
        ui::Window* hint = Driver::find(d, D::kHint);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), dialString(1312).str() + "\n" + dialString(1313).str());
        EXPECT_EQ(list(d).rect().height(), plainHeight - D::kHintHeight);
        expectTidyLayout(d, "select_macro_hint");
        // A double click on a thumbnail chooses it.
        doubleClickThumbnail(d, 1);
    }, false, true));
    EXPECT_FALSE(altChosen);
    EXPECT_EQ(chosen, "C:\\macros\\EP2.dwg");
}

TEST_F(SelectMacroTest, DamagedPicturesUnreadableDrawingsAndEmptyFoldersAreHandled) {
    drawing("Good", "Plate", "", 1);
    drawing("Damaged", "Plate", "", 1);
    test_support::writeFile(native("macros/Damaged.bmp"), "BM not really");
    test_support::writeFile(native("macros/Broken.dwg"), "ARDOVAN-DRAWING 1\nline x1=\"\n");
    EXPECT_TRUE(run([&](D& d) {
        // The broken drawing is not offered; the damaged picture is an
        // empty frame, its macro still listed and choosable.
        EXPECT_EQ(captions(d), (std::vector<std::string>{"Damaged", "Good"}));
        EXPECT_EQ(pictureNames(d), (std::vector<std::string>{"Damaged.bmp", "Good.abm"}));
        EXPECT_EQ(list(d).thumbnail(0).pixel(30, 30), ui::Color::fromRgb(0xFFFFFF));
        clickThumbnail(d, 0);
        EXPECT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(chosen, "C:\\macros\\Damaged.dwg");
    EXPECT_NE(cad::printedText().find("Broken.dwg cannot be read"), std::string::npos) << cad::printedText();
    EXPECT_FALSE(files::isFile(system("Broken.abm")));

    // An empty folder: no thumbnails, an empty grid, OK does nothing.
    std::filesystem::remove_all(native("macros"));
    std::filesystem::create_directories(native("macros"));
    chosen = "C:\\before.dwg";
    writeDlgRegBool(D::kSizeKey, D::kLargeKey, true);
    EXPECT_FALSE(run([&](D& d) {
        EXPECT_EQ(list(d).count(), 0);
        EXPECT_FALSE(d.filterReady);
        EXPECT_EQ(d.filterGrid.rowCount(), 0);
        EXPECT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_TRUE(d.isLive() && d.isVisible());
        expectTidyLayout(d, "select_macro_empty");
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }));
    EXPECT_EQ(chosen, "C:\\before.dwg");
}

// Opening reads each picture once; a drawing is read once by the filter
// and, when its picture must be made, once more for that. Filter changes
// read nothing again.
TEST_F(SelectMacroTest, OpeningReadsEachPictureOnceAndEachDrawingOnceItsPreviewExists) {
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Macro" + std::string(1, char('A' + i));
        drawing(name, i % 3 ? "Plate" : "Beam", i % 2 ? "Bolted" : "Welded");
        if (i % 4) picture(name, 0x808000 + i);
    }
    writeDlgRegBool(D::kSizeKey, D::kLargeKey, true);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ReadCounter reads(native("macros"));
        ASSERT_TRUE(reads.ok());
        EXPECT_FALSE(run([&](D& d) {
            EXPECT_EQ(list(d).count(), 12);
            int pictures = 0, drawings = 0;
            for (const auto& [name, n] : reads.take()) {
                const std::string ext = name.substr(name.size() - 3);
                const bool made = name == "MacroA.dwg" || name == "MacroE.dwg" || name == "MacroI.dwg";
                EXPECT_EQ(n, ext == "dwg" && made && opening == 1 ? 2 : 1) << name;
                pictures += ext == "bmp" || ext == "abm";
                drawings += ext == "dwg";
            }
            EXPECT_EQ(pictures, 12);
            EXPECT_EQ(drawings, 12);
            // Switching a module off and on again shows the pictures read
            // before without reading them again.
            clickFilter(d, 1, 0);
            EXPECT_EQ(list(d).count(), 8);
            clickFilter(d, 1, 0);
            EXPECT_EQ(list(d).count(), 12);
            EXPECT_EQ(list(d).picturesRead(), 12);
            for (const auto& [name, n] : reads.take()) {
                if (name.substr(name.size() - 3) == "dwg") continue;
                EXPECT_EQ(n, 1) << name << " read again";
            }
            EXPECT_TRUE(driver.click(d, ui::id::cancel));
        }));
    }
}

// The sample library's macro drawings: each reads through the drawing
// reader as a macro of a module, each user picture through the bitmap
// reader; the dialog on a copy shows them all, making the missing pictures.
TEST_F(SelectMacroTest, SampleLibraryMacroDrawingsReadAndShow) {
    const std::filesystem::path samples = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library" / "Macro Drawings";
    int drawings = 0, pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        const std::string file = files::toSystem(entry.path().string());
        const std::string ext = entry.path().extension().string();
        SCOPED_TRACE(file);
        if (ext == ".dwg") {
            cad::DrawingFile d;
            std::string why;
            ASSERT_TRUE(cad::readDrawingFile(file, d, &why)) << why;
            ASSERT_NE(d.first("macro"), nullptr);
            EXPECT_FALSE(d.first("macro")->properties.at("module").empty());
            EXPECT_GE(d.objects.size(), 3u);
            ++drawings;
        } else {
            ASSERT_EQ(ext, ".bmp") << "only drawings and their pictures";
            ui::Bitmap b;
            EXPECT_TRUE(ui::loadBitmapFile(file, b));
            EXPECT_TRUE(files::isFile(changeExtension(Kry_String(file), "dwg").str())) << "a picture of no drawing";
            ++pictures;
        }
    }
    EXPECT_GE(drawings, 6);
    EXPECT_GE(pictures, 3);
    EXPECT_LT(pictures, drawings) << "some drawings must have their pictures made";
    std::filesystem::remove_all(native("macros"));
    std::filesystem::copy(samples, native("macros"));
    writeDlgRegBool(D::kSizeKey, D::kLargeKey, true);
    EXPECT_FALSE(run([&](D& d) {
        EXPECT_EQ(list(d).count(), drawings);
        int made = 0;
        for (const std::string& name : pictureNames(d)) made += name.size() > 4 && name.substr(name.size() - 4) == ".abm";
        EXPECT_EQ(made, drawings - pictures);
        // Two end plates keep their digits apart.
        const std::vector<std::string> shown = captions(d);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "End Plate1"), shown.end());
        expectTidyLayout(d, "select_macro_sample_library");
        EXPECT_TRUE(driver.click(d, ui::id::cancel));
    }));
}

}  // namespace
