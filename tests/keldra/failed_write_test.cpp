// The core library's writers when the disk fills up half way through: each
// gives its failure, the file keeps its old content, and the temporary file
// made beside it is gone again.
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"

#include "temp_drive.h"
#include "tests/support/failing_write.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using FailedWrite = TempDrive;

TEST_F(FailedWrite, WritersKeepTheOldFileAndLeaveNoTemporaryFile) {
    // Each content is far larger than the 100 bytes the disk takes.
    const std::string longText(2000, 'x');
    Kry_PropertiesList list;
    list.setProperty("text", Kry_String(longText));
    Kry_Array<Kry_StringArray> rows;
    rows.append(new Kry_StringArray{Kry_String(longText), Kry_String("b")});
    const Kry_StringArray lines{Kry_String(longText), Kry_String("second")};
    const struct {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"properties list", [&] { return list.writeToFile("C:\\a.txt") == Acad::eFileAccessErr; }},
        {"row file", [&] { return !writeFile(Kry_String("C:\\a.txt"), rows); }},
        {"row file with a name", [&] { return !writeFile(Kry_String("C:\\a.txt"), Kry_String("a"), rows); }},
        {"line file", [&] { return !ObjectExportWriteFile("C:\\a.txt", lines); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("a.txt", "old content\r\n");
        const auto run = test_support::writeUnderSizeLimit(root + "/c", 100, c.write);
        ASSERT_TRUE(run.setUp);
        EXPECT_TRUE(run.result) << "the writer reports the failure";
        ASSERT_EQ(run.created.size(), 1u) << "one temporary file was made";
        EXPECT_EQ(run.created.count("a.txt"), 0u);
        EXPECT_EQ(run.removed, run.created) << "and removed again";
        EXPECT_EQ(slurp("a.txt"), "old content\r\n");
        EXPECT_EQ(run.namesAfter, run.namesBefore);
    }
}

}  // namespace
