// Drawing files of objects, the macro filter over folders of them, and the
// preview pictures drawn from their objects, on real files of a temporary
// drive.
#include "keldra/macro/macro_filter.h"

#include "keldra/kry_files.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing_file.h"
#include "temp_drive.h"
#include "ui/bitmap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// --- The drawing file format --------------------------------------------------

TEST(DrawingFile, ReadsObjectsWithQuotedValuesCommentsAndLineEnds) {
    const std::string text =
        "ARDOVAN-DRAWING 1\r\n"
        "# made by hand\n"
        "\n"
        "macro module=\"End plate\" properties=\"Bolted;Say \"\"hi\"\"\"\r\n"
        "  line\tx1=0 y1=0 x2=200 y2=-5.5\n"
        "circle x=1 y=2 r=3";
    cad::DrawingFile d;
    std::string why;
    ASSERT_TRUE(cad::parseDrawingText(text, d, &why)) << why;
    ASSERT_EQ(d.objects.size(), 3u);
    EXPECT_EQ(d.objects[0].properties.at("module"), "End plate");
    EXPECT_EQ(d.objects[0].properties.at("properties"), "Bolted;Say \"hi\"");
    EXPECT_EQ(d.objects[1].kind, "line");
    double y2 = 0;
    EXPECT_TRUE(cad::objectNumber(d.objects[1], "y2", y2));
    EXPECT_EQ(y2, -5.5);
    EXPECT_EQ(d.first("circle"), &d.objects[2]);
    EXPECT_EQ(d.first("arc"), nullptr);

    // Written and read again it is the same drawing.
    std::string bytes;
    ASSERT_TRUE(cad::formatDrawingText(d, bytes));
    cad::DrawingFile again;
    ASSERT_TRUE(cad::parseDrawingText(bytes, again, &why)) << why;
    ASSERT_EQ(again.objects.size(), d.objects.size());
    for (size_t i = 0; i < d.objects.size(); ++i) {
        EXPECT_EQ(again.objects[i].kind, d.objects[i].kind);
        EXPECT_EQ(again.objects[i].properties, d.objects[i].properties);
    }
}

// Each damaged text is refused with the line it breaks on, and the drawing
// handed in stays as it was.
TEST(DrawingFile, RefusesDamagedTextWithTheLineAndKeepsTheTarget) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    const std::string head = "ARDOVAN-DRAWING 1\n";
    const Case cases[] = {
        {"empty file", "", "line 1"},
        {"another format", "ARDOVAN-DRAWING 2\nline x1=0\n", "line 1"},
        {"bad kind", head + "li ne x1=0\n", "line 2"},
        {"no equals sign", head + "line x1 0\n", "line 2"},
        {"unclosed quote", head + "macro module=\"End\n", "line 2"},
        {"text after quote", head + "macro module=\"End\"x\n", "line 2"},
        {"quote in a bare value", head + "macro module=En\"d\n", "line 2"},
        {"key twice", head + "line x1=0 x1=1\n", "line 2"},
        {"control byte", head + "line\nline x1=a\x01\n", "line 3"},
        {"bad key", head + "line x-1=0\n", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cad::DrawingFile d;
        d.objects.push_back({AcDbObjectId(), "kept", {}});
        std::string why;
        EXPECT_FALSE(cad::parseDrawingText(c.text, d, &why));
        EXPECT_EQ(why.rfind(c.line, 0), 0u) << why;
        ASSERT_EQ(d.objects.size(), 1u);
        EXPECT_EQ(d.objects[0].kind, "kept");
    }
    // Limits: too many properties on one object.
    std::string wide = head + "line";
    for (size_t i = 0; i <= cad::kMaxObjectProperties; ++i) wide += " k" + std::to_string(i) + "=1";
    cad::DrawingFile d;
    EXPECT_FALSE(cad::parseDrawingText(wide, d));
    // Unwritable objects are refused rather than written to read back as others.
    cad::DrawingFile bad;
    bad.objects.push_back({AcDbObjectId(), "line", {{"note", "two\nlines"}}});
    std::string bytes = "untouched";
    EXPECT_FALSE(cad::formatDrawingText(bad, bytes));
    EXPECT_EQ(bytes, "untouched");
}

// --- Macro folders ---------------------------------------------------------------

class MacroFolder : public TempDrive {
protected:
    void SetUp() override {
        TempDrive::SetUp();
        cad::clearTranscript();
    }
    // A macro drawing of `module` with `properties` and a square plate.
    void macro(const std::string& relative, const std::string& module, const std::string& properties) {
        std::string text = "ARDOVAN-DRAWING 1\n";
        if (!module.empty() || !properties.empty())
            text += "macro module=\"" + module + "\" properties=\"" + properties + "\"\n";
        text += "polyline points=\"0,0 100,0 100,100 0,100\" closed=1\n";
        put(relative, text);
    }
    static Kry_StringArray names(const Kry_StringArray& paths) {
        Kry_StringArray out;
        for (const Kry_String& p : paths) out.append(getFileName(p));
        return out;
    }
};

TEST_F(MacroFolder, MergesModulesAndPropertiesAndFiltersByThem) {
    macro("m/Plate1.dwg", "End plate", "Bolted;Flush");
    macro("m/Plate2.dwg", "end PLATE", "Welded;bolted");
    macro("m/Base.dwg", "Base plate", "");
    macro("m/sub/Stiffener.dwg", "", "");  // no macro object's module: the folder's name
    put("m/Broken.dwg", "not a drawing\n");
    put("m/notes.txt", "ignored");
    Kry_MacroPropsFilter filter;
    filter.initialize({"C:\\m", "C:\\m\\sub\\"}, AcArray<bool>{true}, 2000, 4);
    EXPECT_EQ(filter.width, 512);
    EXPECT_EQ(filter.height, 8);
    EXPECT_EQ(filter.folders, (Kry_StringArray{"C:\\m\\", "C:\\m\\sub\\"}));
    // The second folder lies inside the first: each drawing once.
    EXPECT_EQ(names(filter.getAllDwgFiles()),
              (Kry_StringArray{"Base.dwg", "Broken.dwg", "Plate1.dwg", "Plate2.dwg", "Stiffener.dwg"}));

    Kry_StringArray modules;
    Kry_Array<Kry_StringArray> rows;
    Kry_Array<AcArray<bool>> states;
    ASSERT_TRUE(filter.getMergedProperties(modules, rows, states));
    EXPECT_EQ(modules, (Kry_StringArray{"Base plate", "End plate", "sub"}));
    ASSERT_EQ(rows.length(), 3);
    EXPECT_EQ(rows[0], (Kry_StringArray{"Base plate"}));
    EXPECT_EQ(rows[1], (Kry_StringArray{"End plate", "Bolted", "Flush", "Welded"}));
    EXPECT_EQ(states[1], (AcArray<bool>{true, true, true, true}));
    // The broken drawing is left out and named on the command line.
    EXPECT_EQ(names(filter.unreadableDrawings()), (Kry_StringArray{"Broken.dwg"}));
    EXPECT_NE(cad::printedText().find("Broken.dwg cannot be read (line 1"), std::string::npos) << cad::printedText();

    Kry_StringArray shown;
    ASSERT_TRUE(filter.getFilteredMacros(shown));
    EXPECT_EQ(names(shown), (Kry_StringArray{"Base.dwg", "Plate1.dwg", "Plate2.dwg", "Stiffener.dwg"}));
    // A property switched off hides the macros that have it, whatever the case.
    EXPECT_TRUE(filter.setModulePropStatus("END PLATE", "flush", false));
    filter.getFilteredMacros(shown);
    EXPECT_EQ(names(shown), (Kry_StringArray{"Base.dwg", "Plate2.dwg", "Stiffener.dwg"}));
    EXPECT_TRUE(filter.setModuleStatus("Base plate", false));
    filter.getFilteredMacros(shown);
    EXPECT_EQ(names(shown), (Kry_StringArray{"Plate2.dwg", "Stiffener.dwg"}));
    filter.getMergedProperties(modules, rows, states);
    EXPECT_EQ(states[0], (AcArray<bool>{false}));
    EXPECT_EQ(states[1], (AcArray<bool>{true, true, false, true}));
    EXPECT_FALSE(filter.setModuleStatus("Column", false));
    EXPECT_FALSE(filter.setModulePropStatus("End plate", "Painted", false));
    // Every drawing was read once, however often the lists were asked for.
    EXPECT_EQ(filter.readDrawings(), 5);
}

TEST_F(MacroFolder, AnEmptyOrMissingFolderHasNoMacrosAndNoModules) {
    std::filesystem::create_directories(root + "/c/empty");
    for (const char* folder : {"C:\\empty\\", "C:\\missing\\"}) {
        SCOPED_TRACE(folder);
        Kry_MacroPropsFilter filter;
        filter.initialize({folder}, {}, 96, 96);
        EXPECT_TRUE(filter.getAllDwgFiles().isEmpty());
        Kry_StringArray shown{"stale"};
        EXPECT_TRUE(filter.getFilteredMacros(shown));
        EXPECT_TRUE(shown.isEmpty());
        Kry_StringArray modules{"stale"};
        Kry_Array<Kry_StringArray> rows;
        Kry_Array<AcArray<bool>> states;
        EXPECT_FALSE(filter.getMergedProperties(modules, rows, states));
        EXPECT_TRUE(modules.isEmpty());
    }
}

// --- Previews -------------------------------------------------------------------------

int darkPixels(const ui::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const ui::Color c = b.pixel(x, y);
            n += c.r < 128 && c.g < 128 && c.b < 128;
        }
    return n;
}

TEST_F(MacroFolder, PreviewShowsTheObjectsFittedAndUpsideUp) {
    // A wide plate along the bottom and a hole near its top-right corner: y
    // points up in the drawing, so the hole shows in the upper half.
    put("m/Plate.dwg",
        "ARDOVAN-DRAWING 1\n"
        "macro module=Plate\n"
        "polyline points=\"0,0 400,0 400,200 0,200\" closed=1\n"
        "circle x=350 y=170 r=20\n"
        "arc x=50 y=30 r=20 start=0 end=90\n"
        "line x1=0 y1=0 x2=bad y2=1\n"
        "text x=0 y=0 value=Plate\n");
    ASSERT_TRUE(CreatePreviewBMPs(96, 64, {"C:\\m\\Plate.dwg"}, "abm"));
    ui::Bitmap p;
    ASSERT_TRUE(ui::loadBitmapFile("C:\\m\\Plate.abm", p));
    ASSERT_EQ(p.size(), (ui::Size{96, 64}));
    // The outline spans the picture's width within its margin.
    EXPECT_GT(darkPixels(p, 0, 0, 96, 64), 150) << "the drawing's lines are drawn";
    EXPECT_EQ(darkPixels(p, 0, 0, 4, 64), 0) << "a margin is kept";
    EXPECT_GT(darkPixels(p, 72, 14, 83, 23), 8) << "the hole shows top right";
    EXPECT_EQ(darkPixels(p, 60, 26, 84, 48), 0) << "the plate is empty below the hole";
}

TEST_F(MacroFolder, PreviewsAreKeptWhileCurrentAndRemadeWhenStaleOrDamaged) {
    macro("m/A.dwg", "A", "");
    macro("m/B.dwg", "B", "");
    put("m/Broken.dwg", "ARDOVAN-DRAWING 1\nline x1=\"0\n");
    const Kry_StringArray all{"C:\\m\\A.dwg", "C:\\m\\B.dwg", "C:\\m\\Broken.dwg"};
    EXPECT_FALSE(CreatePreviewBMPs(32, 32, all, "abm")) << "the broken drawing has no preview";
    EXPECT_TRUE(files::isFile("C:\\m\\A.abm"));
    EXPECT_TRUE(files::isFile("C:\\m\\B.abm"));
    EXPECT_FALSE(files::isFile("C:\\m\\Broken.abm"));
    EXPECT_NE(cad::printedText().find("No preview for C:\\m\\Broken.dwg: line 2"), std::string::npos);

    // A's preview is current: a picture of the right size stays as it is.
    const std::string current = slurp("m/A.abm");
    std::string marked = current;
    marked[60] = char(0x12);
    put("m/A.abm", marked);
    // B's preview is damaged (cut short) and is made again.
    put("m/B.abm", current.substr(0, 40));
    EXPECT_TRUE(CreatePreviewBMPs(32, 32, {"C:\\m\\A.dwg", "C:\\m\\B.dwg"}, "abm"));
    EXPECT_EQ(slurp("m/A.abm"), marked);
    ui::Bitmap b;
    EXPECT_TRUE(ui::loadBitmapFile("C:\\m\\B.abm", b));
    // A drawing changed after its preview was made gets a new one.
    const auto drawingTime = std::filesystem::last_write_time(root + "/c/m/A.dwg");
    std::filesystem::last_write_time(root + "/c/m/A.abm", drawingTime - std::chrono::seconds(100));
    EXPECT_TRUE(CreatePreviewBMPs(32, 32, {"C:\\m\\A.dwg"}, "abm"));
    EXPECT_EQ(slurp("m/A.abm"), current);
    // Another thumbnail size makes new pictures.
    EXPECT_TRUE(CreatePreviewBMPs(48, 40, {"C:\\m\\A.dwg"}, "abm"));
    ui::Bitmap a;
    ASSERT_TRUE(ui::loadBitmapFile("C:\\m\\A.abm", a));
    EXPECT_EQ(a.size(), (ui::Size{48, 40}));
}

}  // namespace
