// The profile cuts dialog through its launcher StartEditProfCutsDlg, driven
// on resource 235 against the host's drawing; the core library's journal
// shows which previews and cuts the dialog made it draw and remove.
#include "tabix/macrodlg/dlg_prof_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "tests/support/scripted_input.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/resources.h"
#include "platform/files/files.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;
using D = DlgProfCuts;

// Answers the picks of the drawing from a list, and lets a test look at
// the screen while the user is asked.
using Picks = test_support::ScriptedInput;

std::string num(AcDbObjectId id) { return std::to_string(id.asOldId()); }

class ProfCutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cad::drawing().clear();
        clearJournal();
        cad::clearTranscript();
        // The setting outlives a dialog, so a test that ended with it false would otherwise change
        // how the next one starts.
        tabix::removePreviewsSetting() = true;
        cad::setCommandInput(&picks);
        beam = profile("HEA200");
        web = cut(beam, "Web cut", "1");
        // Neither name nor type: the list has to fall back to "Cut #" and the object number for
        // this one.
        plain = cut(beam, "", "");
        flange = cut(beam, "Flange", "4");
        // A second profile with its own cut shows that work on the beam leaves other profiles
        // alone, and gives the picks a valid target.
        column = profile("HEB300");
        notch = cut(column, "Notch", "2");
    }
    // The picks object is a member and goes away with the fixture, so the editor must let go of it
    // first.
    void TearDown() override {
        cad::setCommandInput(nullptr);
        ui::desktop().reset();
    }
    static AcDbObjectId profile(const char* name) {
        const AcDbObjectId id = cad::drawing().create("profile");
        cad::drawing().setProperty(id, "name", name);
        return id;
    }
    // An empty name or type leaves the property out altogether instead of storing an empty text.
    static AcDbObjectId cut(AcDbObjectId on, const char* name, const char* type) {
        const AcDbObjectId id = cad::drawing().create("cut");
        cad::drawing().setProperty(id, "profile", num(on));
        if (*name) cad::drawing().setProperty(id, "name", name);
        if (*type) cad::drawing().setProperty(id, "type", type);
        return id;
    }
    // The journal since the last call, without the previews' own ids, which
    // say nothing about what the dialog did.
    std::vector<std::string> events() {
        // A journal line such as "draw cut preview #12 of cut #5" becomes "draw cut preview of cut
        // #5". The number after "cut #" stays, as the tests compare it.
        static const std::regex previewId("preview #[0-9]+");
        std::vector<std::string> out;
        const auto& lines = journalLines();
        for (size_t i = seen_; i < lines.size(); ++i) out.push_back(std::regex_replace(lines[i], previewId, "preview"));
        // Moving the mark forward means each line is returned once. A test can therefore call
        // events() and drop the result to skip what its preparation wrote.
        seen_ = lines.size();
        return out;
    }
    static std::string drawn(AcDbObjectId c) { return "draw cut preview of cut #" + num(c); }
    // Removing a single preview names its cut.
    static std::string removed(AcDbObjectId c) { return "remove cut preview of cut #" + num(c); }
    // Removing all previews names the profile instead, with one line for each preview taken away.
    // The two forms tell the tests which way a preview went.
    static std::string removedOf(AcDbObjectId p) { return "remove cut preview of profile #" + num(p); }
    // The cuts that have a preview in the drawing, in id order.
    static std::vector<AcDbObjectId> previewed() {
        std::vector<AcDbObjectId> out;
        for (AcDbObjectId id : cad::drawing().ids()) {
            const cad::DrawingObject* o = cad::drawing().find(id);
            if (o->kind == "cut preview") out.push_back(AcDbObjectId::fromOldId(std::stoll(o->properties.at("cut"))));
        }
        return out;
    }
    ui::ComboBox& combo(ui::Window& w) { return *Driver::findAs<ui::ComboBox>(w, D::kCuts); }
    ui::Button& keep(ui::Window& w) { return *Driver::findAs<ui::Button>(w, D::kKeepPreviews); }
    static std::vector<std::string> entries(ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i));
        return out;
    }

    Driver driver;
    Picks picks;
    AcDbObjectId beam, web, plain, flange, column, notch;
    // How many journal lines events() has handed out already. It starts at zero to match the
    // journal cleared in SetUp.
    size_t seen_ = 0;
};

TEST_F(ProfCutsTest, StartListsTheCutsSelectsTheFirstAndDrawsItsPreview) {
    DlgProfCutsData data(beam);
    const std::vector<std::string> before = ui::resourceSearchOrder();
    // The steps are registered before the launcher is called, because the launcher returns only
    // once the dialog has closed. Whatever must be seen while it is open has to be checked in
    // here.
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<D&>(w);
        // The launcher's resource scope puts the module's resources first.
        ASSERT_FALSE(ui::resourceSearchOrder().empty());
        EXPECT_EQ(ui::resourceSearchOrder().front().rfind("tabix", 0), 0u);
        EXPECT_EQ(w.text(), dialString(1123).str());
        EXPECT_EQ(d.itemText(ui::id::ok), dialString(285).str());
        EXPECT_EQ(d.itemText(D::kOtherProfile), dialString(1124).str());
        EXPECT_EQ(d.itemText(D::kKeepPreviews), dialString(1125).str());
        // Cancel is not on show, yet Escape still ends the dialog with false, as the third dialog
        // of the preview sequence test relies on.
        EXPECT_FALSE(d.item(ui::id::cancel)->isVisible());
        EXPECT_EQ(d.otherProfileButton.iconId(), D::kOtherProfileIcon);
        EXPECT_EQ(d.otherProfileButton.tooltipText(), dialString(1121));
        EXPECT_EQ(d.deleteButton.tooltipText(), dialString(1122));
        // The box says "keep" while the stored setting says "remove", so the setting true from
        // SetUp shows as unchecked.
        EXPECT_EQ(keep(w).check(), ui::CheckState::unchecked);
        // Type 1 gives text 1395 and type 4 gives 1398. The nameless cut has no type either, so it
        // gets its number and no parentheses.
        EXPECT_EQ(entries(combo(w)), (std::vector<std::string>{
                                         "Web cut (" + dialString(1395).str() + ")", "Cut #" + num(plain),
                                         "Flange (" + dialString(1398).str() + ")"}));
        EXPECT_EQ(combo(w).curSel(), 0);
        EXPECT_EQ(d.current, 0);
        EXPECT_EQ(events(), (std::vector<std::string>{drawn(web)}));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    // The launcher must put the search order back, or later resource lookups would still start
    // with this module.
    EXPECT_EQ(ui::resourceSearchOrder(), before);
    // Closing with previews to be removed takes the drawn one away.
    EXPECT_EQ(events(), (std::vector<std::string>{removedOf(beam)}));
    EXPECT_TRUE(previewed().empty());
}

TEST_F(ProfCutsTest, ProfileWithoutCutsSelectsNothingAndDrawsNothing) {
    const AcDbObjectId bare = profile("IPE100");
    DlgProfCutsData data(bare);
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<D&>(w);
        EXPECT_EQ(combo(w).count(), 0);
        EXPECT_EQ(combo(w).curSel(), -1);
        EXPECT_EQ(d.current, -1);
        // Delete with nothing selected must do nothing, and in particular must not use -1 as an
        // index.
        ASSERT_TRUE(driver.click(w, D::kDelete));
        EXPECT_EQ(d.current, -1);
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    EXPECT_TRUE(events().empty());
    // Six objects from SetUp and the bare profile make seven, so neither a preview was added nor a
    // cut of another profile deleted.
    EXPECT_EQ(cad::drawing().ids().size(), 7u);
}

// Dialog 1 starts with 1340 unchecked: a selection change removes the old
// preview before drawing the new one. Checking 1340 stops all removal, also
// at the close, and OK hands that to dialog 2, which starts checked. There
// an existing preview is not drawn twice; unchecking brings removal back,
// and its close removes every preview of the profile, dialog 1's too.
// Dialog 3 ends with Escape: its setting is not kept.
TEST_F(ProfCutsTest, PreviewSequenceWithTheSwitchCheckedAndUncheckedAcrossDialogs) {
    DlgProfCutsData data(beam);
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        EXPECT_EQ(keep(w).check(), ui::CheckState::unchecked);
        EXPECT_EQ(events(), (std::vector<std::string>{drawn(web)}));
        ASSERT_TRUE(driver.choose(combo(w), 1));
        // The old preview goes first, then the new one is drawn, so at most one is in the drawing
        // while removal is on.
        EXPECT_EQ(events(), (std::vector<std::string>{removed(web), drawn(plain)}));
        ASSERT_TRUE(driver.check(keep(w), ui::CheckState::checked));
        ASSERT_TRUE(driver.choose(combo(w), 2));
        EXPECT_EQ(events(), (std::vector<std::string>{drawn(flange)}));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    EXPECT_TRUE(events().empty()) << "with 1340 checked the close removes nothing";
    // The web cut's preview was removed by the first selection change, before the box was checked.
    // The two drawn or kept afterwards stay behind.
    EXPECT_EQ(previewed(), (std::vector<AcDbObjectId>{plain, flange}));
    EXPECT_FALSE(tabix::removePreviewsSetting());

    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        EXPECT_EQ(keep(w).check(), ui::CheckState::checked);
        // Opening selects the first cut again. Its preview is missing since dialog 1, so it is
        // drawn anew beside the two left over.
        EXPECT_EQ(events(), (std::vector<std::string>{drawn(web)}));
        ASSERT_TRUE(driver.choose(combo(w), 1));
        EXPECT_TRUE(events().empty()) << "the preview of cut 1 is there already";
        ASSERT_TRUE(driver.check(keep(w), ui::CheckState::unchecked));
        ASSERT_TRUE(driver.choose(combo(w), 2));
        // Only a removal appears: the flange still has its preview from dialog 1, so selecting it
        // draws nothing.
        EXPECT_EQ(events(), (std::vector<std::string>{removed(plain)}));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    // The web and flange previews are left at this point, hence two equal lines, one for each.
    EXPECT_EQ(events(), (std::vector<std::string>{removedOf(beam), removedOf(beam)}));
    EXPECT_TRUE(previewed().empty());
    EXPECT_TRUE(tabix::removePreviewsSetting());

    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        EXPECT_EQ(keep(w).check(), ui::CheckState::unchecked);
        ASSERT_TRUE(driver.check(keep(w), ui::CheckState::checked));
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    });
    EXPECT_FALSE(StartEditProfCutsDlg(data));
    // Escape does not store the checked box, so the next dialog would again start with removal on.
    EXPECT_TRUE(tabix::removePreviewsSetting());
    // The close itself still follows the box as it stood, not the stored setting, so the web cut's
    // preview stays even after Escape.
    EXPECT_EQ(previewed(), (std::vector<AcDbObjectId>{web}));
}

TEST_F(ProfCutsTest, DeletingTheLastCutSelectsTheNewLastOne) {
    DlgProfCutsData data(beam);
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<D&>(w);
        ASSERT_TRUE(driver.choose(combo(w), 2));
        // Drops the lines from opening the dialog and from the selection, so the next check sees
        // the deletion alone.
        events();
        ASSERT_TRUE(driver.click(w, D::kDelete));
        // The order matters: the preview goes while its cut still exists, then the cut, and only
        // then is a preview drawn for the new selection.
        EXPECT_EQ(events(), (std::vector<std::string>{removed(flange), "remove cut #" + num(flange) + " of profile #" + num(beam),
                                                      drawn(plain)}));
        EXPECT_FALSE(cad::drawing().contains(flange));
        EXPECT_EQ(combo(w).count(), 2);
        // Index 2 was deleted and two entries remain, so the selection is clamped to 1. The two
        // deletions below take it to 0 and then to -1.
        EXPECT_EQ(combo(w).curSel(), 1);
        EXPECT_EQ(d.current, 1);
        // Down to an empty list: nothing selected, nothing drawn.
        ASSERT_TRUE(driver.click(w, D::kDelete));
        ASSERT_TRUE(driver.click(w, D::kDelete));
        EXPECT_EQ(combo(w).count(), 0);
        EXPECT_EQ(d.current, -1);
        EXPECT_EQ(combo(w).curSel(), -1);
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    EXPECT_FALSE(cad::drawing().contains(web));
    EXPECT_FALSE(cad::drawing().contains(plain));
    EXPECT_TRUE(cad::drawing().contains(notch)) << "another profile's cut is not touched";
    EXPECT_TRUE(previewed().empty());
}

TEST_F(ProfCutsTest, OtherProfileIsPickedWithTheDialogHiddenAndTheCallersDataStaysAsItWas) {
    DlgProfCutsData data(beam);
    picks.tokens = {"#" + num(column)};
    bool hiddenWhileAsked = false;
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<D&>(w);
        // The callback runs in the middle of the pick, the one moment when the dialog is hidden.
        // The flag starts false, so the check after the dialog also fails if the user was never
        // asked.
        picks.onAsk = [&] { hiddenWhileAsked = !w.isVisible() && d.inEditorCommand(); };
        // Selecting index 1 gives the clamping something to do, since the other profile has a
        // single cut at index 0.
        ASSERT_TRUE(driver.choose(combo(w), 1));
        events();
        ASSERT_TRUE(driver.click(w, D::kOtherProfile));
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(d.inEditorCommand());
        EXPECT_EQ(entries(combo(w)), (std::vector<std::string>{"Notch (" + dialString(1396).str() + ")"}));
        // "Select current again", clamped to the new list.
        EXPECT_EQ(combo(w).curSel(), 0);
        // The beam's previews must go before the profile changes, because removal afterwards would
        // look for those of the column. There is one line, as the web cut's preview went when the
        // selection moved.
        EXPECT_EQ(events(), (std::vector<std::string>{removedOf(beam), "select profile #" + num(column), drawn(notch)}));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    EXPECT_TRUE(hiddenWhileAsked);
    // The dialog works on its own record, so neither the picked profile nor the cut ids it listed
    // reach the caller's data.
    EXPECT_EQ(data.profile, beam);
    EXPECT_TRUE(data.cutIds.empty());
    // The close clears the previews of the profile shown last, not of the one the dialog was
    // opened with.
    EXPECT_EQ(events(), (std::vector<std::string>{removedOf(column)}));
}

// The other-profile button shows its picture and, right of it, its caption.
TEST_F(ProfCutsTest, OtherProfileButtonShowsItsPictureAndItsCaption) {
    DlgProfCutsData data(beam);
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        ui::saveWindowPng(w, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/profile_cuts.png"));
        ui::Window* button = w.findDescendant(D::kOtherProfile);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->text().empty());
        const ui::Bitmap shot = ui::renderWindow(*button);
        // The picture: strongly coloured pixels (text and face are grey).
        int pictureRight = -1;
        // Three pixels on every side are skipped to keep the button's border out of the count.
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = 3; x < shot.width() - 3; ++x) {
                const ui::Color c = shot.pixel(x, y);
                // The gap between the strongest and weakest channel measures colour: a grey has 0,
                // while a blue of 48, 96, 192 has 144 and passes the limit of 100. The rightmost
                // such column is taken as the picture's edge.
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100) pictureRight = std::max(pictureRight, x);
            }
        ASSERT_GE(pictureRight, 0) << "no picture";
        int ink = 0;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = pictureRight + 1; x < shot.width() - 3; ++x) {
                const ui::Color c = shot.pixel(x, y);
                // Even the brightest channel must be below 0x60, so only dark pixels count as
                // caption. Starting right of the picture keeps its own dark pixels out.
                ink += std::max({c.r, c.g, c.b}) < 0x60;
            }
        EXPECT_GT(ink, 20) << "no caption beside the picture";
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
}

// A pick that is no profile, or no pick at all, leaves the list as it was;
// the dialog comes back either way.
TEST_F(ProfCutsTest, RefusedPicksKeepTheListAndShowTheDialogAgain) {
    DlgProfCutsData data(beam);
    // One answer for two clicks: the first pick gets a cut, the second finds the list used up.
    picks.tokens = {"#" + num(notch)};
    driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
        const std::vector<std::string> before = entries(combo(w));
        ASSERT_TRUE(driver.click(w, D::kOtherProfile));
        // A refused object is reported on the command line, so the user learns why the list did
        // not change.
        EXPECT_NE(cad::transcriptText().find("*Error* Object #" + num(notch) + " is no profile."), std::string::npos);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(entries(combo(w)), before);
        ASSERT_TRUE(driver.click(w, D::kOtherProfile));  // the input has ended
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(entries(combo(w)), before);
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(StartEditProfCutsDlg(data));
    // The whole journal is searched, including what was written at the close, since a "select
    // profile" line belongs only to a pick that was taken.
    for (const std::string& line : journalLines()) EXPECT_EQ(line.find("select profile"), std::string::npos) << line;
}

}  // namespace
