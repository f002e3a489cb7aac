// The host program with the suite loaded on a library folder of its own:
// the sample library's profile tables and profile features, copied into a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/host/host_runner.h"

namespace drawing_test {

using host_test::after;
using host_test::HostRun;
using host_test::TempFolder;

class DrawingHost : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path source = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library";
        for (const char* part : {"prof", "Profile Features"}) {
            std::filesystem::create_directories(folder.native(std::string("lib/") + part));
            std::filesystem::copy(source / part, folder.native(std::string("lib/") + part),
                                  std::filesystem::copy_options::recursive);
        }
        folder.write("kryv6.cfg", "krylib=" + folder.system("lib") + "\\\nworkLanguage=EN\n");
        ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ARDOVAN_KRY_CFG"); }

    HostRun run(const std::string& script) { return host_test::runScript(folder, script); }

    // The text of the printed lines between the line starting `from` and the
    // next one starting `to` (to the end without one).
    static std::string between(const std::string& output, const std::string& from, const std::string& to) {
        const std::string tail = after(output, from);
        const size_t end = to.empty() ? std::string::npos : tail.find(to, from.size());
        return tail.substr(0, end);
    }
    static bool has(const std::string& output, const std::string& text) {
        return output.find(text) != std::string::npos;
    }
    // A PNG of the rendered dialog, checked by its signature and a size that
    // only a picture with content reaches.
    void expectPicture(const std::string& name) const {
        std::ifstream png(folder.native("pictures/" + name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 3000u) << name;
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    }
    std::string render() const { return "RENDER \"" + folder.system("pictures") + "\\\"\n"; }

    TempFolder folder;
};

}  // namespace drawing_test
