// The readers of the suite's files hold their peak heap within a small
// multiple of the file's size: inputs of 160 KB and 1.6 MB made at run time
// (the 16 MB size runs in bench/keldra/readers_bench.cpp). Judged by the
// bytes the readers ask for, never by the time they take.
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "platform/files/files.h"
#include "spread/sheet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../support/reader_memory.h"

namespace fs = std::filesystem;

namespace {

struct Reader {
    const char* name;
    std::string (*text)(std::size_t bytes);
    // The most heap a byte of the file may take, above a fixed 1 MiB.
    double perByte;
    // Reads the file and tells whether it read it whole.
    std::function<bool(const std::string& systemPath)> read;
};

const Reader kReaders[] = {
    {"property list (template)", reader_memory::propertiesText, 3.5,
     [](const std::string& path) {
         Kry_PropertiesList list;
         return list.readFromFile(Kry_String(path)) == Acad::eOk && list.length() > 1000;
     }},
    {"property list (shortest lines)", reader_memory::shortPropertiesText, 4.5,
     [](const std::string& path) {
         Kry_PropertiesList list;
         return list.readFromFile(Kry_String(path)) == Acad::eOk && list.length() > 1000;
     }},
    // Lines that hold no entry must not make room for entries.
    {"property list (empty lines)",
     [](std::size_t bytes) { return "KRYPROPS 1\r\n" + std::string(bytes, '\n') + "i a=1\r\n"; }, 1.5,
     [](const std::string& path) {
         Kry_PropertiesList list;
         return list.readFromFile(Kry_String(path)) == Acad::eOk && list.length() == 1;
     }},
    {"row file (profile table)", reader_memory::rowsText, 10.5,
     [](const std::string& path) {
         Kry_String name;
         Kry_Array<Kry_StringArray> rows;
         return readFile(Kry_String(path), name, rows) && rows.length() > 1000;
     }},
    {"grid file", reader_memory::gridText, 5.5,
     [](const std::string& path) {
         spread::Sheet sheet;
         return sheet.loadFromFile(path) && sheet.maxRows() > 100;
     }},
};

class ReaderMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "reader_memory_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
};

TEST_F(ReaderMemoryTest, PeakHeapIsASmallMultipleOfTheFileSize) {
    for (const Reader& reader : kReaders) {
        double ratios[2] = {};
        int at = 0;
        for (std::size_t size : {std::size_t{160} << 10, std::size_t{1600} << 10}) {
            SCOPED_TRACE(std::string(reader.name) + ", " + std::to_string(size) + " bytes");
            std::string native = root + "/input.txt";
            {
                std::string text = reader.text(size);
                std::ofstream(native, std::ios::binary) << text;
                size = text.size();
            }
            bool ok = false;
            long long peak = reader_memory::peakOf([&] { ok = reader.read(files::toSystem(native)); });
            EXPECT_TRUE(ok);
            double ratio = static_cast<double>(peak) / static_cast<double>(size);
            std::printf("%-32s %9zu bytes: peak %11lld bytes, %.2f x\n", reader.name, size, peak, ratio);
            EXPECT_LE(static_cast<double>(peak), reader.perByte * static_cast<double>(size) + (1 << 20));
            ratios[at++] = ratio;
        }
        // Ten times the file takes no more than ten times the heap.
        EXPECT_LE(ratios[1], ratios[0] * 1.1) << reader.name;
    }
}

}  // namespace

namespace {

// A list whose texts are set again and again holds about what its current
// texts take, not every text it was ever given.
TEST(ListMemory, ReplacedTextsDoNotPileUp) {
    long long peak = reader_memory::peakOf([] {
        Kry_PropertiesList list;
        for (int round = 0; round < 2000; ++round)
            for (int k = 0; k < 50; ++k)
                list.setProperty(Kry_String("text" + std::to_string(k)),
                                 Kry_String(std::string(static_cast<size_t>(100 + round % 400), 'x')));
        int held = 0;
        for (int k = 0; k < 50; ++k) {
            Kry_String value;
            if (list.getProperty(Kry_String("text" + std::to_string(k)), value) == Acad::eOk) held += value.length();
        }
        EXPECT_EQ(held, 50 * (100 + 1999 % 400));
    });
    // 50 texts of at most 500 bytes are 25 KB; 2000 rounds of them 50 MB.
    EXPECT_LE(peak, 256 << 10);
}

}  // namespace
