// Every macro of the sample library, read by the host's sample reader and
// opened in the macro dialog over the whole sample library: each value
// reaches a control that shows it, storing what is shown changes nothing,
// and every page lays out without overlapping or clipped controls (each
// page is also written to a picture under the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "macro_dialog_fixture.h"
#include "tabix/designer/designer_data.h"
#include "tabix/library/section_pictures.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "tabix/macrodlg/dlg_macro_prof_advanced.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "ui/paint.h"
#include "spread/control.h"

namespace {

namespace fs = std::filesystem;

fs::path sampleLibrary() { return fs::path(ARDOVAN_SOURCE_DIR) / "examples" / "library"; }

// The names of the sample macros, from the folder itself, so that a new
// sample is checked as soon as it is there.
std::vector<std::string> sampleMacroNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sampleLibrary() / "Macros"))
        if (entry.path().extension() == ".mac") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SampleMacrosTest : public MacroDialogTest {
protected:
    void SetUp() override {
        MacroDialogTest::SetUp();
        // The rest of the library: the profile tables the sections come from.
        fs::copy(sampleLibrary(), native("lib"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        names = sampleMacroNames();
        ASSERT_FALSE(names.empty());
    }

    bool open(DlgMacro& dlg, const std::string& name) {
        dlg.macro = sampleMacro(name);
        if (!dlg.createModeless(nullptr)) return false;
        dlg.setVisible(true);
        return true;
    }

    std::vector<std::string> names;
};

// The text a template control shows, as the page would store it.
std::string shown(DlgMacroPage& page, int ctrlId) {
    Kry_String value;
    EXPECT_TRUE(page.pageTemplate().getCtrlValue(ctrlId, value)) << "control " << ctrlId;
    return value.str();
}

std::string gridCell(DlgMacroPage& page, int col, int row) {
    Kry_String text;
    EXPECT_TRUE(page.grid().getCellText(col, row, text, 0)) << "grid " << col << ", " << row;
    return text.str();
}

// Where a value with control reference `ctrl` shows: a template control
// (positive), the grid's column `col` (negative row), or nowhere (0).
std::string shownAt(DlgMacroPage& page, int ctrl, int col) {
    if (ctrl > 0) return shown(page, ctrl);
    if (ctrl < 0) return gridCell(page, col, -ctrl);
    ADD_FAILURE() << "the value has no control";
    return "<nowhere>";
}

// The profile advanced dialog shows every placement value of `p`.
void expectPlacementShown(DlgMacroProfAdvanced& d, const MacroProfData& p) {
    using Adv = DlgMacroProfAdvanced;
    auto checked = [&](int id) {
        auto* b = ui::testing::Driver::findAs<ui::Button>(d, id);
        return b && b->check() == ui::CheckState::checked;
    };
    auto combo = [&](int id) { return ui::testing::Driver::findAs<ui::ComboBox>(d, id); };
    EXPECT_EQ(combo(Adv::kOffset)->curSel(), p.getDlgOffsetType());
    char x[64];
    std::snprintf(x, sizeof x, "%.3f", p.xDisplacement);
    EXPECT_EQ(d.itemText(Adv::kX), x);
    std::snprintf(x, sizeof x, "%.3f", p.yDisplacement);
    EXPECT_EQ(d.itemText(Adv::kY), x);
    const int radios[] = {Adv::kRot0, Adv::kRot90, Adv::kRot180, Adv::kRot270};
    std::string angle = p.rotation.str();
    if (angle.size() > 1 && angle.back() == '\xB0') angle.pop_back();
    bool onRadio = false;
    for (int i = 0; i < 4; ++i)
        if (angle == std::to_string(90 * i)) {
            EXPECT_TRUE(checked(radios[i])) << p.rotation.str();
            onRadio = true;
        }
    if (!onRadio) {
        EXPECT_TRUE(checked(Adv::kRotFree)) << p.rotation.str();
        EXPECT_EQ(d.itemText(Adv::kAngle), angle);
    }
    EXPECT_EQ(checked(Adv::kOnSegment), p.onSegment);
    EXPECT_EQ(d.itemText(Adv::kSegment), std::to_string(p.segmentNumber));
    EXPECT_EQ(d.itemText(Adv::kGroup), p.group.str());
    EXPECT_EQ(combo(Adv::kSection)->text(), sectionDisplayName(p.section).str());
    for (int id : {Adv::kSecondSection, Adv::kMorph1, Adv::kMorph2, Adv::kMorphKind})
        EXPECT_EQ(ui::testing::Driver::find(d, id)->isVisible(), p.morph != 0) << id;
    if (p.morph != 0) {
        EXPECT_EQ(combo(Adv::kSecondSection)->text(), sectionDisplayName(p.secondSection).str());
        EXPECT_EQ(d.itemText(Adv::kMorph1), p.morphValue1.str());
        EXPECT_EQ(d.itemText(Adv::kMorph2), p.morphValue2.str());
        EXPECT_EQ(combo(Adv::kMorphKind)->curSel(), p.morphKind);
    }
}

TEST_F(SampleMacrosTest, EveryValueOfEverySampleHasAControlThatShowsIt) {
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DlgMacro dlg;
        ASSERT_TRUE(open(dlg, name));
        ASSERT_EQ(dlg.pageCount(), dlg.macro.tabs.length());
        for (int i = 0; i < dlg.pageCount(); ++i) {
            const MacroTabData& tab = dlg.macro.tabs[i];
            SCOPED_TRACE(tab.caption.str());
            DlgMacroPage* page = dlg.page(i);
            ASSERT_NE(page, nullptr) << "tab kind " << tab.kind << " has no page";
            ASSERT_TRUE(driver.choose(control<ui::TabControl>(dlg, DlgMacro::kTabs), i));
            // The template reads whole, and each of its controls finds its value.
            if (!tab.templateFile.isEmpty()) {
                Kry_DlgDesignerData file;
                ASSERT_TRUE(file.readFromFile(tab.templateFile, false)) << tab.templateFile.str();
                EXPECT_GT(file.getNrControls(), 0);
                EXPECT_EQ(page->pageTemplate().getNrControls(), file.getNrControls())
                    << "a control of the template names no value of the tab";
            }
            for (const MacroCell& c : tab.cells) {
                SCOPED_TRACE(c.label.str());
                EXPECT_EQ(shownAt(*page, c.ctrlId, 3), c.value.str());
            }
            for (const MacroPatternProps& p : tab.patterns) {
                SCOPED_TRACE(p.name.str());
                EXPECT_EQ(shownAt(*page, p.valueCtrl, 3), p.value.str());
                ASSERT_GE(p.getCount(), 0) << "count " << p.count.str();
                EXPECT_EQ(shownAt(*page, p.countCtrl, 4), p.count.str());
            }
            if (tab.kind == 1) {
                // The fixed selectors are the only place of assembly and
                // diameter on a bolt tab: they win over any template control.
                EXPECT_EQ(page->itemText(DlgMacroPatternPage::kAssembly), tab.bolt.assembly().str());
                EXPECT_EQ(page->itemText(DlgMacroPatternPage::kDiameter), tab.bolt.diameter().str());
                EXPECT_LE(tab.bolt.fieldCtrls[0], 0) << "the template shows the assembly a second time";
                EXPECT_LE(tab.bolt.fieldCtrls[1], 0) << "the template shows the diameter a second time";
                for (size_t f = 2; f < tab.bolt.fields.size(); ++f) {
                    if (tab.bolt.fields[f].isEmpty()) continue;
                    EXPECT_EQ(shownAt(*page, tab.bolt.fieldCtrls[f], 3), tab.bolt.fields[f].str());
                }
            }
            for (const DynArrayData& a : tab.arrays) {
                SCOPED_TRACE(a.name.str());
                EXPECT_EQ(shownAt(*page, a.valueCtrls[0], 3), a.values[0].str());
                // The other values show in their own controls or in the
                // array's dialog behind its advanced button.
                for (size_t v = 1; v < a.values.size(); ++v) {
                    if (a.valueCtrls[v] > 0) {
                        EXPECT_EQ(shown(*page, a.valueCtrls[v]), a.values[v].str());
                    } else if (!a.values[v].isEmpty()) {
                        EXPECT_NE(a.advancedCtrl, 0) << "value " << v + 1;
                    }
                }
            }
            for (const MacroCutData& c : tab.cuts) {
                SCOPED_TRACE(c.name.str());
                ASSERT_GT(c.ctrlId, 0) << "a cut shows only in a template control";
                EXPECT_EQ(std::atoi(shown(*page, c.ctrlId).c_str()), c.type);
            }
            if (tab.kind == 2) {
                Kry_StringArray groups;
                tab.getProfGroups(groups);
                for (int g = 0; g < groups.length(); ++g) {
                    SCOPED_TRACE(groups[g].str());
                    MacroProfData merged;
                    ASSERT_TRUE(tab.getMergedPropsOfGroup(groups[g], merged));
                    ASSERT_TRUE(driver.choose(control<ui::ComboBox>(*page, DlgMacroProfPage::kGroup), g));
                    // The section list offers the section's table, and the
                    // section is its selected entry.
                    auto& section = control<ui::ComboBox>(*page, DlgMacroProfPage::kSection);
                    EXPECT_GT(section.count(), 1) << "the list offers no profile of the section's table";
                    ASSERT_GE(section.curSel(), 0) << "the section " << merged.section.str() << " is not offered";
                    EXPECT_EQ(section.itemText(section.curSel()), sectionDisplayName(merged.section).str());
                    EXPECT_NE(section.itemText(section.curSel()), dialString(695).str());
                    // The placement shows in the advanced dialog, and OK
                    // there without a change gives it back unchanged.
                    const MacroTabData tabBefore = tab;
                    bool advanced = false;
                    driver.onDialog(DlgMacroProfAdvanced::kTemplateId, [&](ui::Window& w) {
                        advanced = true;
                        expectPlacementShown(static_cast<DlgMacroProfAdvanced&>(w), merged);
                        EXPECT_TRUE(driver.click(w, ui::id::ok));
                    });
                    ASSERT_TRUE(driver.click(control<ui::Button>(*page, DlgMacroProfPage::kAdvanced)));
                    EXPECT_TRUE(advanced);
                    EXPECT_EQ(dlg.macro.tabs[i], tabBefore) << "the advanced dialog changed what it only showed";
                }
            }
        }
        // Storing what the pages show gives the values back unchanged.
        const MacroData before = dlg.macro;
        for (int i = 0; i < dlg.pageCount(); ++i) dlg.page(i)->store();
        EXPECT_EQ(dlg.macro, before) << "a value the dialog shows differently from what it holds";
        dlg.destroy();
    }
}

// --- Layout --------------------------------------------------------------------

// Pixels a caption needs beside what its control draws around it.
int textWidth(const ui::Window& w) {
    ui::DeviceContext dc(ui::Size{1, 1});
    return dc.textExtent(w.text(), w.font()).width;
}

bool isGroupBox(const ui::Window& w) {
    const auto* b = dynamic_cast<const ui::Button*>(&w);
    return b && b->kind() == ui::style::button::groupBox;
}

bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The visible children of `parent`: each inside it, none over another (a
// group box holds the controls that lie wholly inside it), every caption
// whole, every grid row in view.
void expectLaidOut(ui::Window& parent) {
    std::vector<ui::Window*> shownChildren;
    for (ui::Window* c : parent.children())
        if (c->isVisible()) shownChildren.push_back(c);
    const ui::Rect client = parent.clientRect();
    for (size_t i = 0; i < shownChildren.size(); ++i) {
        const ui::Window& a = *shownChildren[i];
        SCOPED_TRACE(a.id());
        EXPECT_TRUE(inside(a.rect(), client)) << "outside its page";
        for (size_t j = i + 1; j < shownChildren.size(); ++j) {
            const ui::Window& b = *shownChildren[j];
            const bool held = (isGroupBox(a) && !isGroupBox(b) && inside(b.rect(), a.rect())) ||
                              (isGroupBox(b) && !isGroupBox(a) && inside(a.rect(), b.rect()));
            EXPECT_TRUE(held || a.rect().intersect(b.rect()).isEmpty()) << "over control " << b.id();
        }
        if (a.className() == "Static" && !a.text().empty()) {
            EXPECT_LE(textWidth(a), a.rect().width()) << "caption \"" << a.text() << "\" is clipped";
        }
        if (const auto* b = dynamic_cast<const ui::Button*>(&a); b && b->isPushButton() && b->icon().isNull()) {
            // The face's edges take 3 pixels on either side.
            EXPECT_LE(textWidth(a), a.rect().width() - 6) << "caption \"" << a.text() << "\" is clipped";
        }
        if (isGroupBox(a)) {
            EXPECT_LE(textWidth(a), a.rect().width() - 16) << "caption \"" << a.text() << "\"";
        }
        if (const auto* grid = dynamic_cast<const spread::GridWindow*>(&a)) {
            const int rows = grid->sheet().maxRows();
            EXPECT_GE(grid->visibleRows(), rows) << "rows of the grid out of view";
            for (int r = 1; r <= rows; ++r) EXPECT_FALSE(grid->cellRect(3, r).isEmpty()) << "grid row " << r;
        }
    }
}

TEST_F(SampleMacrosTest, EveryPageOfEverySampleLaysOutWithoutOverlapOrClipping) {
    const fs::path pictures = fs::path(ARDOVAN_BINARY_DIR) / "sample_macros";
    fs::create_directories(pictures);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DlgMacro dlg;
        ASSERT_TRUE(open(dlg, name));
        auto& tabs = control<ui::TabControl>(dlg, DlgMacro::kTabs);
        for (int i = 0; i < tabs.count(); ++i) {
            SCOPED_TRACE(tabs.itemText(i));
            ASSERT_TRUE(driver.choose(tabs, i));
            DlgMacroPage* page = dlg.page(dlg.currentPage());
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->isVisible());
            const fs::path png = pictures / (name + " - " + tabs.itemText(i) + ".png");
            EXPECT_TRUE(ui::saveWindowPng(dlg, files::toSystem(png.string())));
            expectLaidOut(*page);
        }
        expectLaidOut(dlg);
        dlg.destroy();
    }
}

}  // namespace
