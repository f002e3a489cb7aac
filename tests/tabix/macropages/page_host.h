// A library folder in a temporary place, a placed macro in the host's
// drawing, and a small macro dialog that holds the real value pages.
//
// PageHost does what the macro dialog does for its pages (tab entries, focus
// memory, close, live update through the core library's UpdateModule, the
// prompt re-issued), so the pages run exactly as they run there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/adui.h"
#include "platform/cad/drawing.h"
#include "keldra/journal.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"
#include "tabix/macrodlg/dlg_macro_page.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"
#include "tests/support/scripted_input.h"
#include "tests/support/temp_drive.h"
#include "tests/tabix/designer/designer_library.h"

class PageHost : public CAcUiDialog, public MacroPageOwner {
public:
    PageHost() : CAcUiDialog(0, nullptr) {}

    bool open() {
        ui::DialogTemplate t;
        t.caption = "Macro";
        t.rect = {0, 0, 330, 300};
        t.style = ui::style::caption | ui::style::visible;
        return createModeless(t);
    }
    bool onInitDialog() override {
        for (int i = 0; i < macro.tabs.length(); ++i) {
            std::unique_ptr<DlgMacroPage> page = createMacroPage(macro.tabs[i].kind);
            if (page) {
                page->setPageIndex(i);
                if (handOver && macro.tabs[i].kind == 2)
                    static_cast<DlgMacroProfPage*>(page.get())->setHandedOverId(*handOver);
                page->createPage(this);
                page->placePage(clientRect());
                page->showPage(i == 0);
            }
            pages.push_back(std::move(page));
        }
        if (!pages.empty() && pages[0]) pages[0]->firstShow();
        return false;
    }

    MacroTabData* tabEntry(int index) override { return macro.tabs.isValid(index) ? &macro.tabs[index] : nullptr; }
    MacroData& macroData() override { return macro; }
    MacroPageFocus& pageFocus() override { return focus; }
    AcArray<AcDbObjectId> objectIds() const override { return macro.objectIds; }
    void closeMacroDialog() override { ++closeRequests; }
    void liveUpdate(ui::Window*, const Kry_String& moduleName, const MacroTabData& before,
                    const MacroTabData& after) override {
        Kry_StringArray names;
        AcArray<int> a, b;
        before.differences(after, names, a, b);
        if (a.isEmpty()) return;
        changedNames.push_back(names);
        UpdateModule(moduleName, macro, a, b);
        for (auto& p : pages)
            if (p) p->refresh();
        acedPostCommandPrompt();
    }

    DlgMacroPage* page(int i) const { return pages[size_t(i)].get(); }

    MacroData macro;
    MacroPageFocus focus;
    std::vector<std::unique_ptr<DlgMacroPage>> pages;
    std::vector<Kry_StringArray> changedNames;
    int closeRequests = 0;
    const AcDbObjectId* handOver = nullptr;
};

inline MacroCell cell(const char* label, const char* value, int type = 2, bool readOnly = false) {
    MacroCell c;
    c.label = label;
    c.value = value;
    c.type = type;
    c.readOnly = readOnly;
    return c;
}

class PagesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        temp = test_support::makeDesignerLibrary("macropages_test");
        ASSERT_FALSE(temp.empty());
        root = getDesignerRootFolder().str();
        // The sample library's bolt lists: assemblies and their diameters.
        std::filesystem::copy(ARDOVAN_SOURCE_DIR "/examples/library/Bolts", temp + "/drives/c/lib/Bolts");
        // The installation's pictures, which the bolt dialogs show.
        std::filesystem::create_directories(temp + "/drives/c/kry");
        std::filesystem::copy(ARDOVAN_SOURCE_DIR "/examples/installation/icons", temp + "/drives/c/kry/icons");
        cad::drawing().clear();
        clearJournal();
        cad::clearTranscript();
        instance = cad::drawing().create("macro");
        host_.emplace();
    }
    // A fresh dialog for the next case of a table.
    void resetHost() {
        ui::desktop().reset();
        host_.emplace();
    }
    PageHost& host() { return *host_; }
    void TearDown() override {
        ui::desktop().reset();
        host_.reset();
        test_support::removeDesignerLibrary(temp);
    }

    using FileControl = test_support::FileControl;
    // A template file and its picture (white, `width` by `height`) under the
    // designer root; answers the template's system path.
    std::string putTemplate(const std::string& name, const std::vector<FileControl>& list, int width = 400,
                            int height = 200) {
        const std::string path = root + name + ".txt";
        EXPECT_EQ(test_support::writeTemplateFile(path, list), Acad::eOk);
        // White with a dark red block in the top-left corner, so that a
        // rendering shows where the picture lies.
        ui::Bitmap picture(width, height, ui::Color::fromRgb(0xFFFFFF));
        for (int y = 0; y < 20 && y < height; ++y)
            for (int x = 0; x < 20 && x < width; ++x) picture.setPixel(x, y, ui::Color::fromRgb(0xC00000));
        EXPECT_TRUE(ui::saveBitmapFile(picture, root + name + ".bmp"));
        return path;
    }
    void putFile(const std::string& systemPath, const std::string& bytes) {
        test_support::writeFile(files::toNative(systemPath), bytes);
    }

    // A macro with one instance in the drawing and `tabs`.
    void openHost(std::vector<MacroTabData> tabs) {
        host().macro.objectIds.append(instance);
        host().macro.macroName = "End plate";
        for (auto& t : tabs) host().macro.tabs.append(t);
        ASSERT_TRUE(host().open());
    }
    MacroTabData& tab(int i = 0) { return host().macro.tabs[i]; }
    DlgMacroPage& page(int i = 0) { return *host().page(i); }
    template <class T>
    T* control(int id, int pageIndex = 0) {
        return dynamic_cast<T*>(page(pageIndex).findDescendant(id));
    }
    std::string property(const std::string& key) const {
        const auto* o = cad::drawing().find(instance);
        auto it = o->properties.find(key);
        return it == o->properties.end() ? std::string("<unset>") : it->second;
    }

    std::string temp;
    std::string root;
    AcDbObjectId instance;
    std::optional<PageHost> host_;
};
