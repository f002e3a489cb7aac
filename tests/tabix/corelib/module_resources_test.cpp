// The module's resource scope, linked without the frame, as every part's
// tests link it: it must know the module's name on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabix/corelib/module_resources.h"
#include "ui/resources.h"

namespace {

// Dialog 9700 is defined by a part of the module and by an unrelated module
// registered after it, so only the scope decides which one answers.
TEST(TabixModuleResources, ScopeWithoutTheFramePutsTheModulesPartsFirst) {
    const std::string part = "DIALOG 9700 0 0 10 10\nCAPTION \"part\"\nBEGIN\nEND\n";
    const std::string other = "DIALOG 9700 0 0 10 10\nCAPTION \"other\"\nBEGIN\nEND\n";
    ASSERT_TRUE(ui::registerResourceModule("tabix_scopeprobe", part, {}));
    ASSERT_TRUE(ui::registerResourceModule("scopeprobe_other", other, {}));
    ui::ResourceScope otherFirst("scopeprobe_other");

    EXPECT_EQ(tabix::moduleInstance(), "tabix");
    EXPECT_EQ(tabix::resourceOverride().defaultResource(), "tabix") << "saved before its first use";
    std::string from;
    ASSERT_NE(ui::findDialogTemplate(9700, &from), nullptr);
    EXPECT_EQ(from, "scopeprobe_other");
    const std::vector<std::string> before = ui::resourceSearchOrder();
    {
        ModuleResourceScope scope;
        EXPECT_EQ(tabix::resourceOverride().depth(), 1);
        ASSERT_NE(ui::findDialogTemplate(9700, &from), nullptr);
        EXPECT_EQ(from, "tabix_scopeprobe");
        {
            ModuleResourceScope nested;
            EXPECT_EQ(tabix::resourceOverride().depth(), 2);
        }
        EXPECT_EQ(tabix::resourceOverride().depth(), 1);
    }
    EXPECT_EQ(tabix::resourceOverride().depth(), 0);
    EXPECT_EQ(ui::resourceSearchOrder(), before);
    ASSERT_NE(ui::findDialogTemplate(9700, &from), nullptr);
    EXPECT_EQ(from, "scopeprobe_other") << "the scope is released on the way out";
}

}  // namespace
