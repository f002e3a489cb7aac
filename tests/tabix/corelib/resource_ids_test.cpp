// Every resource the module registers is found by number through one search
// order, so an id defined twice within a type (two dialogs 8131, two icons
// 232) means one of them silently never shows. This checks every script the
// module's parts register, including those added later.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/resources.h"

namespace {

struct Script {
    std::string name;
    std::string text;
};

// One line per id defined more than once within its type, naming every
// script that defines it; empty when each id is defined once. Scripts that
// do not parse are reported as such.
std::vector<std::string> duplicateIds(const std::vector<Script>& scripts) {
    std::map<std::pair<std::string, int>, std::vector<std::string>> seen;
    std::vector<std::string> problems;
    for (const Script& s : scripts) {
        ui::ResourceScript parsed;
        std::string error;
        if (!ui::parseResourceScript(s.text, parsed, &error)) {
            problems.push_back(s.name + ": " + error);
            continue;
        }
        for (const ui::DialogTemplate& d : parsed.dialogs) seen[{"DIALOG", d.id}].push_back(s.name);
        for (const ui::ImageResource& i : parsed.images)
            seen[{i.kind == ui::ImageKind::icon ? "ICON" : "BITMAP", i.id}].push_back(s.name);
    }
    for (const auto& [key, where] : seen) {
        if (where.size() < 2) continue;
        std::string line = key.first + " " + std::to_string(key.second) + " in";
        for (const std::string& w : where) line += " " + w;
        problems.push_back(line);
    }
    return problems;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The scripts the parts register: the SCRIPT of each ui_add_resources in the
// module's part folders, named relative to the source tree.
std::vector<Script> moduleScripts() {
    const std::filesystem::path root = ARDOVAN_SOURCE_DIR;
    const std::regex call(R"(ui_add_resources\([^)]*SCRIPT\s+\$\{(CMAKE_SOURCE_DIR|CMAKE_CURRENT_SOURCE_DIR)\}/([^\s)]+))");
    std::vector<Script> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(root / "tabix")) {
        const std::filesystem::path list = entry.path() / "CMakeLists.txt";
        if (!entry.is_directory() || !std::filesystem::exists(list)) continue;
        const std::string text = readFile(list);
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const bool fromRoot = (*it)[1].str() == "CMAKE_SOURCE_DIR";
            const std::filesystem::path relative =
                fromRoot ? std::filesystem::path((*it)[2].str())
                         : std::filesystem::relative(entry.path(), root) / (*it)[2].str();
            scripts.push_back({relative.generic_string(), readFile(root / relative)});
        }
    }
    return scripts;
}

// The check itself, on small scripts: what it must report and what not.
TEST(TabixResourceIds, CheckReportsAnIdTwiceWithinATypeOnly) {
    const std::string dialog500 = "DIALOG 500 0 0 10 10\nBEGIN\nEND\n";
    const std::string bitmap500 = "BITMAP 500 \"a.bmp\"\n";
    const std::string icon500 = "ICON 500 \"a.bmp\"\n";
    struct Case {
        const char* what;
        std::vector<Script> scripts;
        std::vector<std::string> expected;
    } cases[] = {
        // A dialog, a bitmap and an icon may share a number: they are looked
        // up separately.
        {"one id in three types", {{"a.rc", dialog500 + bitmap500}, {"b.rc", icon500}}, {}},
        {"a bitmap in two scripts", {{"a.rc", bitmap500}, {"b.rc", bitmap500}}, {"BITMAP 500 in a.rc b.rc"}},
        {"a dialog in three scripts",
         {{"a.rc", dialog500}, {"b.rc", dialog500}, {"c.rc", dialog500}},
         {"DIALOG 500 in a.rc b.rc c.rc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(duplicateIds(c.scripts), c.expected) << c.what;

    // A script that does not parse is a problem of its own; the parser also
    // refuses an id repeated within one script.
    for (const std::string& bad : {std::string("DIALOG x\n"), icon500 + icon500}) {
        const std::vector<std::string> broken = duplicateIds({{"bad.rc", bad}, {"good.rc", bitmap500}});
        ASSERT_EQ(broken.size(), 1u) << bad;
        EXPECT_EQ(broken[0].rfind("bad.rc: line ", 0), 0u) << broken[0];
    }
}

TEST(TabixResourceIds, EveryIdIsDefinedOnceAcrossTheModulesScripts) {
    const std::vector<Script> scripts = moduleScripts();
    // Guards against finding nothing and passing: these are always there.
    std::vector<std::string> names;
    for (const Script& s : scripts) names.push_back(s.name);
    for (const char* known : {"tabix/resources/tabix.rc", "tabix/resources/grid.rc", "tabix/resources/corelib.rc"})
        EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
    for (const Script& s : scripts) EXPECT_FALSE(s.text.empty()) << s.name << " is missing or empty";

    const std::vector<std::string> problems = duplicateIds(scripts);
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << "defined more than once:" << all;
}

}  // namespace
