#include "platform/files/files.h"
#include "tests/support/failing_write.h"

#include "platform/files/cp1252.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh native folder per test that also serves as the drive root, so that
// "C:\\x" lands in <folder>/c/x.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "files_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        files::setDriveRoot(root);
        fs::create_directories(root + "/c");
    }
    void TearDown() override {
        files::setDriveRoot("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void put(const std::string& native, const std::string& bytes) {
        fs::create_directories(fs::path(native).parent_path());
        std::ofstream(native, std::ios::binary) << bytes;
    }
    std::string slurp(const std::string& native) {
        std::ifstream in(native, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string root;
};

// Mapping from system to native paths, for paths that do not exist (so no case
// resolution happens). "@" stands for the drive root.
struct MapCase {
    const char* system;
    const char* native;
};

std::string expand(const std::string& text, const std::string& root) {
    std::string out;
    for (char c : text) {
        if (c == '@') out += root; else out += c;
    }
    return out;
}

TEST_F(FilesTest, SystemPathsMapToNativePathsByTheOneRule) {
    const MapCase cases[] = {
        {"Z:\\usr\\x", "/usr/x"},                  // drive Z is the native root
        {"z:\\usr\\x\\", "/usr/x/"},               // lower-case drive letter, folder
        {"Z:\\", "/"},
        {"Z:/usr/x", "/usr/x"},                    // "/" accepted as separator
        {"C:\\lib\\a.txt", "@/c/lib/a.txt"},      // other drives live below the root
        {"d:\\Lib\\", "@/d/Lib/"},                // letter lower-cased, name kept
        {"C:", "@/c/"},
        {"C:lib\\a", "@/c/lib/a"},                // drive-relative taken from the drive's root
        {"\\lib\\a.txt", "@/c/lib/a.txt"},        // rooted path is on drive C
        {"lib\\sub\\a.txt", "lib/sub/a.txt"},     // relative stays relative
        {"lib\\\\a", "lib/a"},                    // doubled separator collapses
        {"\\\\server\\share\\a", ""},             // UNC refused
        {"//server/share", ""},                   // UNC with slashes refused
        {"", ""},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(files::toNative(c.system), expand(c.native, root)) << "system path: " << c.system;
}

TEST_F(FilesTest, NativePathsMapBackToSystemPaths) {
    const MapCase cases[] = {
        {"Z:\\usr\\x", "/usr/x"},
        {"Z:\\", "/"},
        {"C:\\lib\\a.txt", "@/c/lib/a.txt"},
        {"C:\\", "@/c"},                          // the drive folder itself
        {"D:\\Lib\\", "@/d/Lib/"},
        {"#", "@"},                               // the root itself is no drive
        {"#\\", "@/"},
        {"#\\cc\\x", "@/cc/x"},                   // nor a folder of a longer name
        {"lib\\a.txt", "lib/a.txt"},
    };
    // "#" stands for the drive root written as a path of drive Z.
    std::string zRoot = "Z:";
    for (char c : root) zRoot += c == '/' ? '\\' : c;
    for (const MapCase& c : cases) {
        std::string expected;
        for (char ch : std::string(c.system)) {
            if (ch == '#') expected += zRoot; else expected += ch;
        }
        EXPECT_EQ(files::toSystem(expand(c.native, root)), expected) << "native path: " << c.native;
    }
}

TEST_F(FilesTest, NulByteInAPathIsRefused) {
    EXPECT_EQ(files::toNative(std::string_view("C:\\a\0b", 6)), "");
    std::string bytes;
    EXPECT_FALSE(files::readFile(std::string_view("C:\\a\0b", 6), bytes));
}

TEST_F(FilesTest, CaseOfExistingPartsIsResolved) {
    put(root + "/c/Lib/Prof/IPE.pr", "x");
    put(root + "/c/lib2/exact.txt", "x");
    put(root + "/c/lib2/EXACT.txt", "y");
    struct { const char* system; const char* native; } cases[] = {
        {"C:\\LIB\\prof\\ipe.PR", "@/c/Lib/Prof/IPE.pr"},   // every part resolved
        {"C:\\lib\\PROF\\", "@/c/Lib/Prof/"},               // folder with separator
        {"C:\\LIB\\prof\\new.pr", "@/c/Lib/Prof/new.pr"},   // new name keeps its spelling
        {"C:\\LIB\\NoSuch\\New.pr", "@/c/Lib/NoSuch/New.pr"},
        {"C:\\lib2\\EXACT.txt", "@/c/lib2/EXACT.txt"},      // exact case wins
        {"C:\\lib2\\exact.txt", "@/c/lib2/exact.txt"},
        {"C:\\lib2\\Exact.TXT", "@/c/lib2/EXACT.txt"},      // first in byte order
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::toNative(c.system), expand(c.native, root)) << c.system;
    std::string bytes;
    ASSERT_TRUE(files::readFile("C:\\LIB\\PROF\\ipe.pr", bytes));
    EXPECT_EQ(bytes, "x");
}

TEST_F(FilesTest, CaseOfWindows1252LettersIsResolvedAsTheSystemFoldsIt) {
    // On disk the names are UTF-8: "\xC4ra" is "\xC3\x84ra", "\xE9t\xE9" is "\xC3\xA9t\xC3\xA9".
    put(root + "/c/lib/\xC3\x84ra.dat", "upper");
    put(root + "/c/lib/\xC3\xA9t\xC3\xA9.txt", "lower");
    struct { const char* system; const char* native; } cases[] = {
        {"C:\\lib\\\xE4RA.dat", "@/c/lib/\xC3\x84ra.dat"},
        {"C:\\LIB\\\xC9T\xC9.TXT", "@/c/lib/\xC3\xA9t\xC3\xA9.txt"},
        {"C:\\lib\\\xF7ra.dat", "@/c/lib/\xC3\xB7ra.dat"},  // a sign, not a letter: a new name
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::toNative(c.system), expand(c.native, root)) << c.system;
    // Listing sorts the folded names together.
    put(root + "/c/lib/\xC3\xA4rb.dat", "x");
    const std::vector<std::string> found = files::findFiles("C:\\lib\\", "*.dat", false);
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\lib\\\xC4ra.dat", "C:\\lib\\\xE4rb.dat"}));
    EXPECT_TRUE(cp1252::equalFolded("\xC4RA", "\xE4ra"));
    EXPECT_FALSE(cp1252::equalFolded("\xC4RA", "\xE4r"));
}

TEST_F(FilesTest, WriteThenReadGivesTheBytesBack) {
    std::string bytes("line\r\n\0\xBF\xFF end", 13);
    ASSERT_TRUE(files::writeFile("C:\\a.bin", bytes));
    std::string back;
    ASSERT_TRUE(files::readFile("C:\\a.bin", back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(slurp(root + "/c/a.bin"), bytes);
    // An empty file is a file, read as empty.
    ASSERT_TRUE(files::writeFile("C:\\empty", ""));
    back = "old";
    ASSERT_TRUE(files::readFile("C:\\empty", back));
    EXPECT_EQ(back, "");
}

TEST_F(FilesTest, WriteReplacesByRenameAndLeavesNoTemporaryFile) {
    put(root + "/c/a.txt", "old content");
    // A reader holding the old file keeps seeing the old bytes: the new content
    // is a new file renamed over the name, not an overwrite in place.
    std::ifstream before(root + "/c/a.txt", std::ios::binary);
    struct stat oldStat;
    ASSERT_EQ(::stat((root + "/c/a.txt").c_str(), &oldStat), 0);
    ASSERT_TRUE(files::writeFile("C:\\a.txt", "new"));
    std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "old content");
    struct stat newStat;
    ASSERT_EQ(::stat((root + "/c/a.txt").c_str(), &newStat), 0);
    EXPECT_NE(oldStat.st_ino, newStat.st_ino);
    EXPECT_EQ(slurp(root + "/c/a.txt"), "new");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root + "/c")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
}

TEST_F(FilesTest, WriteFailuresLeaveTheTargetAlone) {
    fs::create_directories(root + "/c/folder");
    EXPECT_FALSE(files::writeFile("C:\\folder", "x"));           // a folder is no file
    EXPECT_FALSE(files::writeFile("C:\\missing\\a.txt", "x"));   // parent must exist
    EXPECT_FALSE(files::writeFile("C:\\folder\\", "x"));
    EXPECT_FALSE(files::writeFile("\\\\srv\\share\\a.txt", "x"));
    EXPECT_TRUE(fs::is_directory(root + "/c/folder"));
    EXPECT_TRUE(fs::is_empty(root + "/c/folder"));
}

// The disk fills up after the temporary file was made, for a write and for
// a copy: the old file keeps its content, and the one temporary file made
// beside it is gone again.
TEST_F(FilesTest, AWriteThatFailsHalfWayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string big(4096, 'n');
    put(root + "/c/source.txt", big);
    const struct {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"writeFile", [&] { return files::writeFile("C:\\a.txt", big); }},
        {"copyFile", [&] { return files::copyFile("C:\\source.txt", "C:\\a.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(root + "/c/a.txt", "old content");
        const auto run = test_support::writeUnderSizeLimit(root + "/c", 100, c.write);
        ASSERT_TRUE(run.setUp);
        EXPECT_FALSE(run.result);
        ASSERT_EQ(run.created.size(), 1u) << "one temporary file was made";
        EXPECT_EQ(run.created.count("a.txt"), 0u);
        EXPECT_EQ(run.removed, run.created) << "and removed again";
        EXPECT_EQ(slurp(root + "/c/a.txt"), "old content");
        EXPECT_EQ(run.namesAfter, run.namesBefore);
    }
}

TEST_F(FilesTest, OversizedAndNonFileReadsAreRefused) {
    put(root + "/c/ten.txt", "0123456789");
    std::string bytes = "unchanged";
    EXPECT_FALSE(files::readFile("C:\\ten.txt", bytes, 9));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_TRUE(files::readFile("C:\\ten.txt", bytes, 10));
    EXPECT_EQ(bytes, "0123456789");
    bytes = "unchanged";
    EXPECT_FALSE(files::readFile("C:\\", bytes));                // folder
    EXPECT_FALSE(files::readFile("C:\\nothing.txt", bytes));     // missing
    EXPECT_FALSE(files::readFile("\\\\srv\\share\\ten.txt", bytes));
    EXPECT_EQ(bytes, "unchanged");
}

// Entries that are no regular files are refused at once: a named pipe with
// no writer must not make a read wait, a device must not be read forever.
TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((root + "/c/pipe").c_str(), 0600), 0);
    std::string bytes = "unchanged";
    EXPECT_FALSE(files::readFile("C:\\pipe", bytes));
    EXPECT_FALSE(files::copyFile("C:\\pipe", "C:\\copy"));
    EXPECT_FALSE(files::isFile("C:\\pipe"));
    EXPECT_FALSE(files::readFile("Z:\\dev\\zero", bytes));
    EXPECT_FALSE(files::copyFile("Z:\\dev\\zero", "C:\\copy"));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_FALSE(files::exists("C:\\copy"));
    EXPECT_TRUE(files::findFiles("C:\\", "*", false).empty());  // a pipe is no file
}

TEST_F(FilesTest, EntriesFoldersCopiesAndTimes) {
    EXPECT_TRUE(files::createFolder("C:\\a\\b\\c\\"));
    EXPECT_TRUE(files::isFolder("C:\\a\\b\\c"));
    EXPECT_TRUE(files::createFolder("C:\\a\\b"));  // existing folder is fine
    EXPECT_FALSE(files::createFolder("\\\\srv\\x"));
    put(root + "/c/a/file.txt", "abc");
    EXPECT_FALSE(files::createFolder("C:\\a\\file.txt"));  // a file is in the way
    EXPECT_TRUE(files::isFile("C:\\A\\FILE.TXT"));
    EXPECT_FALSE(files::isFolder("C:\\a\\file.txt"));
    EXPECT_TRUE(files::exists("C:\\a\\"));
    EXPECT_FALSE(files::exists("C:\\a\\nothing"));

    ASSERT_TRUE(files::copyFile("C:\\a\\file.txt", "C:\\a\\b\\copy.txt"));
    EXPECT_EQ(slurp(root + "/c/a/b/copy.txt"), "abc");
    EXPECT_TRUE(files::copyFile("C:\\a\\file.txt", "C:\\a\\file.txt"));  // onto itself: kept
    EXPECT_EQ(slurp(root + "/c/a/file.txt"), "abc");
    EXPECT_FALSE(files::copyFile("C:\\a\\nothing", "C:\\a\\x"));
    EXPECT_FALSE(files::copyFile("C:\\a\\b", "C:\\a\\x"));                // folders are not copied
    EXPECT_FALSE(files::exists("C:\\a\\x"));

    int64_t seconds = 0;
    ::utimensat(AT_FDCWD, (root + "/c/a/file.txt").c_str(),
                std::array<timespec, 2>{timespec{1000000000, 0}, timespec{1000000000, 0}}.data(), 0);
    ASSERT_TRUE(files::modificationTime("C:\\a\\file.txt", seconds));
    EXPECT_EQ(seconds, 1000000000);
    seconds = 7;
    EXPECT_FALSE(files::modificationTime("C:\\a\\nothing", seconds));
    EXPECT_EQ(seconds, 7);

    EXPECT_TRUE(files::removeFile("C:\\a\\file.txt"));
    EXPECT_FALSE(files::removeFile("C:\\a\\file.txt"));
    EXPECT_FALSE(files::removeFile("C:\\a\\b"));  // never a folder
    EXPECT_TRUE(files::isFolder("C:\\a\\b"));
}

// Pattern cases: name, pattern, whether it matches.
// Every byte 0x20-0xFF but the two separators in a property file's name:
// the system name is Windows-1252, the file on the machine carries the same
// name in UTF-8, the listing names it by its system name again, and that
// name opens it. Contents are never converted.
TEST_F(FilesTest, FileNamesAreWindows1252InsideAndUtf8OnTheMachine) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == '\\' || b == '/') continue;
        SCOPED_TRACE(b);
        const std::string name = std::string("p") + char(b) + ".kpr";
        const std::string system = "C:\\props\\" + name;
        const std::string content = std::string("s title=") + char(b) + "\r\n";
        ASSERT_TRUE(files::createFolder("C:\\props\\"));
        ASSERT_TRUE(files::writeFile(system, content));
        const std::string native = root + "/c/props/p" + cp1252::toUtf8(std::string(1, char(b))) + ".kpr";
        EXPECT_EQ(files::toNative(system), native);
        EXPECT_EQ(slurp(native), content) << "the content is not converted";
        EXPECT_EQ(files::toSystem(native), system);
        EXPECT_EQ(files::findFiles("C:\\props", "*.kpr", false), std::vector<std::string>{system});
        std::string back;
        ASSERT_TRUE(files::readFile(system, back));
        EXPECT_EQ(back, content);
        ASSERT_TRUE(files::removeFile(system));
    }
}

// Names on the machine that are not valid UTF-8 (written by a program that
// used Latin-1), or hold a character the code page lacks, are read byte for
// byte: they are listed under that name and open by it. Case resolution
// works across converted names.
TEST_F(FilesTest, NativeNamesThatAreNoWindows1252TextStillOpen) {
    put(root + "/c/lib/L\xE4nge.txt", "latin");
    put(root + "/c/lib/\xCE\xA9.txt", "omega");
    put(root + "/c/lib/Gr\xC3\xBCn.kpr", "green");
    EXPECT_EQ(files::findFiles("C:\\lib\\", "*.*", false),
              (std::vector<std::string>{"C:\\lib\\Gr\xFCn.kpr", "C:\\lib\\L\xE4nge.txt", "C:\\lib\\\xCE\xA9.txt"}));
    struct Case {
        const char* system;
        const char* content;
    } cases[] = {
        {"C:\\lib\\L\xE4nge.txt", "latin"},   // the Latin-1 name, byte for byte
        {"C:\\LIB\\l\xE4NGE.TXT", "latin"},   // and in another ASCII case
        {"C:\\lib\\\xCE\xA9.txt", "omega"},  // U+03A9 has no Windows-1252 byte
        {"C:\\lib\\GR\xFCN.KPR", "green"},    // a converted name in another case
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_TRUE(files::readFile(c.system, bytes)) << c.system;
        EXPECT_EQ(bytes, c.content) << c.system;
    }
    EXPECT_EQ(files::toSystem(root + "/c/lib/L\xE4nge.txt"), "C:\\lib\\L\xE4nge.txt");
    EXPECT_EQ(files::toSystem(root + "/c/lib/Gr\xC3\xBCn.kpr"), "C:\\lib\\Gr\xFCn.kpr");
    // A name that exists in neither form is created in UTF-8.
    ASSERT_TRUE(files::writeFile("C:\\lib\\\xC4rger.txt", "new"));
    EXPECT_EQ(slurp(root + "/c/lib/\xC3\x84rger.txt"), "new");
}

TEST(FilesPattern, WildcardsMatchWithoutCase) {
    struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"Stock7.shp", "Stock*.shp", true},
        {"stock7.SHP", "Stock*.shp", true},     // letters without case
        {"Stock.shp", "Stock*.shp", true},      // "*" may be empty
        {"Stock7.shp.bak", "Stock*.shp", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"README", "*.*", true},                // "*.*" matches names without a dot
        {"abcabcabd", "*abc*abd", true},        // back-tracking
        {"abcabcabe", "*abc*abd", false},
        {"x", "", false},
        {"", "*", true},
        {"a\xBF" "b", "a?b", true},              // "?" is one byte
        {"\xC4ra.dat", "\xE4RA.*", true},        // Windows-1252 letters fold too
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},
        {"\xD7", "\xF7", false},                 // the two signs are no letters
        {"\xDF", "\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::matchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(FilesTest, FindFilesSortsAndRecursesAndKeepsTheFolderText) {
    put(root + "/c/lib/b.txt", "");
    put(root + "/c/lib/A.txt", "");
    put(root + "/c/lib/c.bmp", "");
    put(root + "/c/lib/sub/d.TXT", "");
    put(root + "/c/lib/sub/deeper/e.txt", "");
    fs::create_directories(root + "/c/lib/folder.txt");  // a folder never matches
    fs::create_symlink(root + "/c/lib", root + "/c/lib/sub/loop");  // not followed

    using V = std::vector<std::string>;
    EXPECT_EQ(files::findFiles("C:\\lib\\", "*.txt", false), (V{"C:\\lib\\A.txt", "C:\\lib\\b.txt"}));
    EXPECT_EQ(files::findFiles("C:\\lib", "*.txt", false), (V{"C:\\lib\\A.txt", "C:\\lib\\b.txt"}));
    EXPECT_EQ(files::findFiles("C:/lib/", "*.txt", false), (V{"C:\\lib\\A.txt", "C:\\lib\\b.txt"}));
    EXPECT_EQ(files::findFiles("C:\\LIB\\", "*.txt", true),
              (V{"C:\\LIB\\A.txt", "C:\\LIB\\b.txt", "C:\\LIB\\sub\\d.TXT", "C:\\LIB\\sub\\deeper\\e.txt"}));
    EXPECT_EQ(files::findFiles("C:\\lib\\", "*.*", false),
              (V{"C:\\lib\\A.txt", "C:\\lib\\b.txt", "C:\\lib\\c.bmp"}));
    EXPECT_TRUE(files::findFiles("C:\\nothing\\", "*", true).empty());
    EXPECT_TRUE(files::findFiles("\\\\srv\\share\\", "*", true).empty());
}

TEST_F(FilesTest, DefaultDriveRootComesFromTheEnvironment) {
    files::setDriveRoot("");
    const char* oldDrives = std::getenv("ARDOVAN_DRIVES");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedDrives = oldDrives ? oldDrives : "", savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";
    ::setenv("ARDOVAN_DRIVES", "/some/where/", 1);
    EXPECT_EQ(files::driveRoot(), "/some/where");
    EXPECT_EQ(files::toNative("D:\\x"), "/some/where/d/x");
    ::unsetenv("ARDOVAN_DRIVES");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(files::driveRoot(), "/xdg/ardovan/drives");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(files::driveRoot(), "/home/someone/.local/share/ardovan/drives");
    if (oldDrives) ::setenv("ARDOVAN_DRIVES", savedDrives.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    files::setDriveRoot(root);
}

TEST(FilesExecutable, RunningProgramIsFoundAsASystemPath) {
    std::string path = files::executablePath();
    EXPECT_EQ(path.rfind("Z:\\", 0), 0u);
    EXPECT_TRUE(files::isFile(path));
    EXPECT_NE(path.find("files_test"), std::string::npos);
}

}  // namespace

namespace {

// Links count where they lead: a folder or file link inside a folder that
// points out of it is outside; one that stays inside is inside.
TEST_F(FilesTest, InsideGoesByWhatAPathFinallyNames) {
    put(root + "/c/lib/in/a.txt", "a");
    put(root + "/c/outside/secret.txt", "s");
    fs::create_directory_symlink(root + "/c/outside", root + "/c/lib/in/away");
    fs::create_symlink(root + "/c/outside/secret.txt", root + "/c/lib/in/secret.txt");
    fs::create_symlink(root + "/c/lib/in/a.txt", root + "/c/lib/in/b.txt");
    fs::create_symlink(root + "/c/nothing", root + "/c/lib/in/dangling.txt");
    const std::string real = files::finalPath("C:\\");
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(files::finalPath("C:\\lib\\in\\away\\secret.txt"), real + "/outside/secret.txt");
    EXPECT_EQ(files::finalPath("C:\\lib\\in\\away\\new\\x.txt"), real + "/outside/new/x.txt");
    EXPECT_EQ(files::finalPath("C:\\lib\\in\\dangling.txt"), "");
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\lib\\in\\a.txt", true},
        {"C:\\LIB\\In\\A.TXT", true},             // names without case, as the system's are
        {"C:\\lib\\in\\b.txt", true},             // a link that stays inside
        {"C:\\lib\\in\\new\\n.txt", true},        // not there yet
        {"C:\\lib\\in\\away\\secret.txt", false}, // through a folder link
        {"C:\\lib\\in\\away\\new.txt", false},    // a new file through it
        {"C:\\lib\\in\\secret.txt", false},       // a file link
        {"C:\\lib\\in\\dangling.txt", false},
        {"C:\\lib\\in\\", false},                 // the folder itself
        {"C:\\lib\\inner.txt", false},            // a name that only starts alike
        {"C:\\lib\\in\\nothing\\..\\..\\x.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(files::isInside(c.path, "C:\\lib\\in\\"), c.inside) << c.path;
}

}  // namespace
