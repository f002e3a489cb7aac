// The macro dialog in the real host program, as the demo shows it: the
// core library's module opens a sample macro of a library folder modeless,
// a script types a value into the focused field and leaves it, and the
// journal printed on the command line says what reached the drawing; the
// dialog renders to a picture and closes through the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/host/host_runner.h"

namespace {

using host_test::after;
using host_test::HostRun;
using host_test::runScript;
using host_test::TempFolder;

class MacroDialogHost : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path source = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library";
        const std::filesystem::path lib = folder.native("lib");
        std::filesystem::create_directories(lib / "Macros");
        std::filesystem::create_directories(lib / "Dialog Templates" / "Dialog Design" / "Macros");
        std::filesystem::copy(source / "Macros", lib / "Macros", std::filesystem::copy_options::recursive);
        std::filesystem::copy(source / "Dialog Templates" / "Dialog Design" / "Macros",
                              lib / "Dialog Templates" / "Dialog Design" / "Macros",
                              std::filesystem::copy_options::recursive);
        folder.write("kryv6.cfg", "krylib=" + folder.system("lib") + "\\\nworkLanguage=EN\n");
        ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ARDOVAN_KRY_CFG"); }
    TempFolder folder;
};

TEST_F(MacroDialogHost, SampleMacroEditedLiveReachesTheDrawingAndRendersToAPicture) {
    const HostRun run = runScript(folder,
                                  "MACROSAMPLE 1 \"End Plate\"\n"
                                  "TYPE 250\nKEY TAB\nJOURNAL\n"
                                  "ECHO @picture\nRENDER \"" + folder.system("pictures") + "\\\"\n"
                                  "ECHO @view\nCLICK 1183\nJOURNAL\n"
                                  "ECHO @close\nCLICK 1\nJOURNAL\nMACRODATA 0\n");
    EXPECT_EQ(run.status, 1) << "only the last command fails: dialog 0 is gone\n" << run.output;
    const std::string opened = after(run.output, "Macro dialog 0 opened on \"Bolted end plate\".");
    ASSERT_FALSE(opened.empty()) << run.output;
    // The first field had the focus with its text selected: "250" replaced it.
    const std::string edit = opened.substr(0, opened.find("@picture"));
    EXPECT_NE(edit.find("update module EndPlate #"), std::string::npos) << run.output;
    EXPECT_NE(edit.find(": Length=250\n"), std::string::npos) << run.output;
    // The view buttons act on the shown tab's module.
    const std::string view = after(run.output, "@view");
    EXPECT_NE(view.substr(0, view.find("@close")).find("view EndPlate 1 #"), std::string::npos) << run.output;
    // The close button turns the view to direction 3 and the registry frees
    // the number.
    const std::string close = after(run.output, "@close");
    EXPECT_NE(close.find("view EndPlate 3 #"), std::string::npos) << run.output;
    EXPECT_NE(close.find("GetDlgMacroData(0) answered false."), std::string::npos) << run.output;
    // The picture is a PNG of the whole dialog.
    std::ifstream png(folder.native("pictures/Bolted_end_plate.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u) << run.output;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// A script's Backspace key makes its character as a keyboard does, so it
// erases in the field that has the focus.
TEST_F(MacroDialogHost, BackspaceFromAScriptErasesInTheField) {
    const HostRun run =
        runScript(folder, "MACROSAMPLE 1 \"End Plate\"\nTYPE 250\nKEY BACKSPACE\nKEY TAB\nJOURNAL\n");
    EXPECT_NE(run.output.find(": Length=25\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Length=250"), std::string::npos) << run.output;
}

// A sample macro name that leads out of the macros folder is refused with
// the name, and nothing is read or opened.
TEST_F(MacroDialogHost, ASampleMacroNameLeadingOutOfItsFolderIsRefused) {
    folder.write("lib/Escaped.mac", "KRYPROPS 1\r\ns macroName=EndPlate\r\ns caption=Escaped\r\ni nrOfTabs=0\r\n");
    for (const char* name : {"..\\Escaped", "../Escaped", "Macros\\..\\..\\Escaped", "C:\\Escaped"}) {
        SCOPED_TRACE(name);
        const HostRun run = runScript(folder, std::string("MACROSAMPLE 1 \"") + name + "\"\nWINDOWS\n");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("*Error* The sample macro name \"") + name + "\" leads out"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("opened on"), std::string::npos) << run.output;
    }
}

TEST_F(MacroDialogHost, AMissingSampleMacroFailsTheCommandAndOpensNothing) {
    const HostRun run = runScript(folder, "MACROSAMPLE 1 \"No such macro\"\nWINDOWS\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("*Error* No sample macro"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("opened on"), std::string::npos) << run.output;
}

// The core library's module runs the selection dialog on the sample macro
// drawings: pictures are made for the drawings without one, the dialog
// renders, and its alternative button closes it.
TEST_F(MacroDialogHost, SelectionDialogOnTheSampleDrawingsMakesTheirPicturesAndRenders) {
    const std::filesystem::path source = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library" / "Macro Drawings";
    std::filesystem::copy(source, folder.native("lib/Macro Drawings"));
    const HostRun run = runScript(folder,
                                  "SELECTMACRO \"Macro Drawings\"\n"
                                  "RENDER \"" + folder.system("pictures") + "\\\"\n"
                                  "CLICK 1352\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Closed with the alternative."), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.native("lib/Macro Drawings/Fin Plate.abm")));
    EXPECT_FALSE(std::filesystem::exists(folder.native("lib/Macro Drawings/Splice.abm"))) << "Splice has its own picture";
    std::ifstream png(folder.native("pictures/Select_a_macro.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 1000u) << run.output;
}

}  // namespace
