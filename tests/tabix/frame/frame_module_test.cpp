// The frame's module-wide pieces in this process: the box pictures the
// entry point loads, the resource scope, and the core library's resource
// override underneath it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "keldra/resource_override.h"
#include "tabix/frame/module_state.h"
#include "ui/resources.h"

// Declared by hand with C linkage so that the tests can send the module its messages directly,
// without a host. The signature must stay the same as the definition's.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace {

const ui::Color kBlack = ui::Color::fromRgb(0x000000);
const ui::Color kWhite = ui::Color::fromRgb(0xFFFFFF);

// With inside set, the outermost ring of pixels is left out, so the frame of a box does not count:
// for 13 by 13 both loops run from 1 to 11, which is 121 pixels. A bitmap less than 3 pixels wide
// or high then gives 0.
int countPixels(const ui::Bitmap& b, ui::Color c, bool inside) {
    int n = 0;
    for (int y = inside ? 1 : 0; y < (inside ? b.height() - 1 : b.height()); ++y)
        for (int x = inside ? 1 : 0; x < (inside ? b.width() - 1 : b.width()); ++x)
            if (b.pixel(x, y) == c) ++n;
    return n;
}

// Nothing is attached here: the test expects the module to be attached already when it starts.
TEST(TabixFrameModule, AttachRegistersTheModuleResources) {
    EXPECT_TRUE(tabix::attached());
    EXPECT_TRUE(cad::isExtensionModuleRegistered(tabix::moduleInstance()));
}

TEST(TabixFrameModule, InitMessageLoadsTheTickedAndTheEmptyBox) {
    ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    const ui::Bitmap& ticked = tabix::checkedBoxPicture();
    const ui::Bitmap& empty = tabix::uncheckedBoxPicture();
    // These must hold before the pixels are read: (6, 6) is the centre of a 13 by 13 picture.
    ASSERT_EQ(ticked.size(), (ui::Size{13, 13}));
    ASSERT_EQ(empty.size(), (ui::Size{13, 13}));
    // Both are framed squares; only the ticked one has ink inside.
    EXPECT_EQ(countPixels(empty, kBlack, true), 0);
    EXPECT_GT(countPixels(ticked, kBlack, true), 5);
    EXPECT_EQ(empty.pixel(0, 0), kBlack);
    EXPECT_EQ(empty.pixel(6, 6), kWhite);
    // Unload and quit are sent last, after the final use of the two picture references obtained
    // above.
    EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_EQ(acrxEntryPoint(AcRx::kQuitMsg, nullptr), AcRx::kRetOK);
}

TEST(TabixFrameModule, ResourceScopePutsTheModuleFirstUntilItEnds) {
    const std::vector<std::string> before = ui::resourceSearchOrder();
    {
        ModuleResourceScope scope;
        const std::vector<std::string> inside = ui::resourceSearchOrder();
        // Has to stop the test when it fails, because front() on an empty vector is undefined.
        ASSERT_FALSE(inside.empty());
        EXPECT_EQ(inside.front(), "tabix");
        std::string from;
        ASSERT_NE(ui::findDialogTemplate(8715, &from), nullptr);
        EXPECT_EQ(from, "tabix");
        {
            // Both scopes count on the same override object: the depth goes to 2, back to 1 while
            // the outer scope still holds, and to 0 at the end, when the search order must equal
            // the one saved in before.
            ModuleResourceScope nested;
            EXPECT_EQ(tabix::resourceOverride().depth(), 2);
        }
        EXPECT_EQ(tabix::resourceOverride().depth(), 1);
    }
    EXPECT_EQ(tabix::resourceOverride().depth(), 0);
    EXPECT_EQ(ui::resourceSearchOrder(), before);
}

// A module's parts may register their resource scripts separately; the
// override finds them by the module's name and puts the module's own first.
TEST(TabixFrameModule, OverrideCoversTheModulesPartsAndRefusesWhatItCannotFind) {
    // Dialog 500 is in both scripts and 501 only in the part's. Finding 500 therefore tests which
    // of the two comes first, and finding 501 tests that the part is searched at all.
    const std::string own = "DIALOG 500 0 0 10 10\nCAPTION \"own\"\nBEGIN\nEND\n";
    const std::string part = "DIALOG 500 0 0 10 10\nCAPTION \"part\"\nBEGIN\nEND\nDIALOG 501 0 0 10 10\nBEGIN\nEND\n";
    ASSERT_TRUE(ui::registerResourceModule("overridetest", own, {}));
    ASSERT_TRUE(ui::registerResourceModule("overridetest_part", part, {}));
    // Begins with the same name but has no underscore after it, and offers the same dialogs, so it
    // competes with the real part for the second place in the order.
    ASSERT_TRUE(ui::registerResourceModule("overridetestother", part, {}));

    VhTempResourceOverride override;
    // The order of calls matters: SetDefaultResource fails until SaveDefaultResource has named a
    // module, and RestoreOriginalResource fails while no override is in force.
    EXPECT_FALSE(override.SetDefaultResource()) << "nothing saved yet";
    EXPECT_FALSE(override.RestoreOriginalResource()) << "nothing to undo";
    override.SaveDefaultResource("overridetest");
    ASSERT_TRUE(override.SetDefaultResource());
    const std::vector<std::string> order = ui::resourceSearchOrder();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "overridetest");
    EXPECT_EQ(order[1], "overridetest_part");
    std::string from;
    ASSERT_NE(ui::findDialogTemplate(500, &from), nullptr);
    EXPECT_EQ(from, "overridetest");
    ASSERT_NE(ui::findDialogTemplate(501, &from), nullptr);
    EXPECT_EQ(from, "overridetest_part");
    EXPECT_TRUE(override.RestoreOriginalResource());
    // One successful SetDefaultResource allows one restore; the second finds nothing left to undo.
    EXPECT_FALSE(override.RestoreOriginalResource());

    VhTempResourceOverride unknown;
    unknown.SaveDefaultResource("no_such_module");
    EXPECT_FALSE(unknown.SetDefaultResource());
    // The refused call leaves the depth at 0, so no restore is owed for it.
    EXPECT_EQ(unknown.depth(), 0);
}

}  // namespace
