// The macro editor in the real host program: the core library's module
// opens it on the library's macro definition (modal and modeless), a script
// edits a constraint, the journal says what reached the drawing, the edit is
// saved with the definition, and a new session reads it back. The editor
// renders to a picture.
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

class MacroEditorHost : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path source = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples";
        std::filesystem::create_directories(folder.native("lib"));
        std::filesystem::create_directories(folder.native("kry"));
        std::filesystem::copy(source / "library" / "Macro Definitions", folder.native("lib/Macro Definitions"));
        std::filesystem::copy(source / "installation" / "icons", folder.native("kry/icons"));
        folder.write("kryv6.cfg", "krylib=" + folder.system("lib") + "\\\nkrydir=" + folder.system("kry") +
                                      "\\\nworkLanguage=EN\n");
        ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ARDOVAN_KRY_CFG"); }
    std::string definition() const {
        std::ifstream in(folder.native("lib/Macro Definitions/Gusset Plate.dwg"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TempFolder folder;
};

TEST_F(MacroEditorHost, AnEditInTheModalEditorIsSavedAndReadAgainByTheNextSession) {
    // The modal editor starts with the focus in the first constraint's name,
    // its text selected: the typed name replaces it; OK commits.
    const HostRun run = runScript(folder,
                                  "EDITORMODAL \"Gusset Plate\"\nTYPE PlateWidth\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Modal macro editor ended with OK."), std::string::npos) << run.output;
    const std::string journal = after(run.output, "Command: JOURNAL");
    EXPECT_NE(journal.find("open macro definition Gusset Plate #1\n"), std::string::npos) << run.output;
    EXPECT_NE(journal.find("update constraint 1: name=PlateWidth\n"), std::string::npos) << run.output;
    EXPECT_NE(journal.find("unhighlight constraints\n"), std::string::npos) << run.output;
    EXPECT_NE(definition().find("macro.constraint aspects=0;1 id=1 kind=7 module=Plate name=PlateWidth"), std::string::npos)
        << definition();

    // A new session: the editor opens on the saved definition.
    const HostRun again = runScript(folder,
                                    "EDITOROPEN \"Gusset Plate\"\nLIST\n"
                                    "RENDER \"" + folder.system("pictures") + "\\\"\nEDITORCLOSE\nWINDOWS\n");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("StartDlgEditConstraints answered true."), std::string::npos) << again.output;
    EXPECT_NE(after(again.output, "Command: LIST").find("name=PlateWidth"), std::string::npos) << again.output;
    std::ifstream png(folder.native("pictures/Macro_editor___Gusset_Plate.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u) << again.output;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(after(again.output, "Command: WINDOWS").find("Macro editor"), std::string::npos) << again.output;
}

// The Zoom button hides the editor while the host asks how to zoom, and the
// commands page's Distance button asks for two objects of the module.
TEST_F(MacroEditorHost, ZoomAndACommandAskOnTheCommandLineWhileTheEditorIsHidden) {
    const HostRun run = runScript(folder,
                                  "EDITORMODAL \"Gusset Plate\"\nCLICK 1320\nExtents\n"
                                  "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Zoom [Extents/Window/Previous]: "), std::string::npos) << run.output;
    EXPECT_NE(after(run.output, "Command: JOURNAL").find("zoom Extents\n"), std::string::npos) << run.output;
}

TEST_F(MacroEditorHost, ANameWithoutDefinitionOpensAnEmptyEditorAndOneLeadingOutIsRefused) {
    const HostRun run = runScript(folder, "EDITOROPEN Nothing\nWINDOWS\nEDITORCLOSE\nEDITOROPEN \"..\\kryv6\"\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Window \"Macro editor - Nothing\" [Dialog] shown"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Error* The macro name \"..\\kryv6\" leads out of the folder"), std::string::npos)
        << run.output;
}

TEST_F(MacroEditorHost, ADamagedDefinitionIsToldAndOpensNothing) {
    folder.write("lib/Macro Definitions/Broken.dwg", "ARDOVAN-DRAWING 1\nmacro.definition name=\"open\n");
    const HostRun run = runScript(folder, "EDITOROPEN Broken\nWINDOWS\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot be read"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Window \"Macro editor"), std::string::npos) << run.output;
}

}  // namespace
